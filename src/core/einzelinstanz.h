#pragma once
// Refuses a second running copy for the same user. The lock is the system's
// lock on a file, held while the copy runs: whatever way a copy ends, even
// killed or crashed, the system releases it, so nothing stale can block the
// next start.
#include <QString>

class TEinzelinstanz
{
public:
    explicit TEinzelinstanz(const QString& sperrdatei = standardpfad());
    ~TEinzelinstanz();
    TEinzelinstanz(const TEinzelinstanz&) = delete;
    TEinzelinstanz& operator=(const TEinzelinstanz&) = delete;

    // true when this process now holds the lock
    bool sperren();
    static QString standardpfad();

private:
    QString m_datei;
    int m_fd = -1;
};

inline const QString meldung_laeuft_bereits =
    QStringLiteral("Program already started !\nProgramm läuft bereits !");
