#pragma once
// Refuses a second running copy for the same user. The lock file names the
// holding process, so a copy that crashed does not block the next start.
#include <QLockFile>
#include <QString>

class TEinzelinstanz
{
public:
    explicit TEinzelinstanz(const QString& sperrdatei = standardpfad());
    // true when this process now holds the lock
    bool sperren();
    static QString standardpfad();

private:
    QLockFile m_sperre;
};

inline const QString meldung_laeuft_bereits =
    QStringLiteral("Program already started !\nProgramm läuft bereits !");
