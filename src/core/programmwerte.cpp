/*
 * Holds the shared program values in one object and forwards currency and options to the per-user
 * values.
 */
#include "core/programmwerte.h"
#include "core/benutzerwerte.h"
#include "core/registrysperre.h"
#include "core/ruecksetzen.h"

TProgrammwerte& programmwerte()
{
    static TProgrammwerte werte;
    // Runs once, on the first call; the comma expression turns the void registration into an
    // initialiser. The reset assigns into the same object, so references handed out earlier stay
    // valid.
    static const bool angemeldet = (ruecksetzer_anmelden([] { werte = TProgrammwerte{}; }), true);
    Q_UNUSED(angemeldet);
    return werte;
}

std::unique_ptr<QSettings> registry()
{
    auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVANTIX"),
                                         QStringLiteral("Cuebrix"));
    // a lock left by a killed process would make the next write wait 30 s
    verwaiste_sperre_entfernen(s->fileName());
    return s;
}

QString fenstergruppe(const QString& fenstername)
{
    return QStringLiteral("Fenster/") + fenstername;
}

QString waehrung_lesen()
{
    return benutzerwerte().waehrung();
}

void waehrung_schreiben(const QString& text)
{
    benutzerwerte().waehrung_setzen(text);
}

TOptionen optionen_lesen(const TOptionen& vorgabe)
{
    return benutzerwerte().optionen(vorgabe);
}

void optionen_schreiben(const TOptionen& o)
{
    benutzerwerte().optionen_setzen(o);
}
