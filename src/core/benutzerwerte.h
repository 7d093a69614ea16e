#pragma once
// The values the whole program keeps per user, typed and in one place: the
// language, the currency, the option controls of the settings window and
// whether the basic settings were shown. The older free functions
// (sprache_lesen, waehrung_lesen, optionen_lesen, ...) read and write through
// here. A value written through here that differs from the stored one is
// announced once (geaendert), for anything that shows it.
#include <QObject>
#include <QString>
#include <optional>

#include "core/programmwerte.h"

class TBenutzerwerte : public QObject
{
    Q_OBJECT
public:
    enum class TWert { sprache, waehrung, optionen, basiseinstellungen_gezeigt };
    Q_ENUM(TWert)
    using QObject::QObject;

    // The stored language number, or nullopt when none is stored or it is
    // not a number; nothing is written.
    std::optional<int> gespeicherte_sprache() const;
    // The language as the program reads it: when none can be read, 99 (none
    // chosen) is stored and returned.
    int sprache();
    void sprache_setzen(int sprache);

    // "US$" when missing or empty.
    QString waehrung() const;
    void waehrung_setzen(const QString& text);

    // Any control that cannot be read keeps the value of vorgabe.
    TOptionen optionen(const TOptionen& vorgabe) const;
    void optionen_setzen(const TOptionen& optionen);

    bool basiseinstellungen_gezeigt() const;
    void basiseinstellungen_gezeigt_setzen();

Q_SIGNALS:
    void geaendert(TBenutzerwerte::TWert wert);
};

// The one object; a test's reset drops every connection made to it.
TBenutzerwerte& benutzerwerte();
