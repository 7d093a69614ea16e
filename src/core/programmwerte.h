#pragma once
// Values the whole program shares: set at start-up and by the windows that
// own them, read everywhere. Also the per-user store ("registry").
#include <QSettings>
#include <memory>
#include <QString>

struct TOptionen
{
    // named after the option controls of the settings window
    bool cb_abonichtteilen = false;
    int rg_schnellstart = 1; // 2 when the stored value cannot be read
    bool cb_plzerfassen = false;
    bool cb_tarif_merken = false;
    bool cb_motivation = false;
    bool cb_nurabgerechnete = false;
    bool cb_KeinMitglRabattHappyH = false;
    bool cb_round5to10 = false;
    bool cb_printbegincard = false;
    bool cb_printendcard = false;
};

struct TProgrammwerte
{
    QString angemeldeter_benutzer = QStringLiteral("Administrator");
    bool anmeldung_erfolgreich = false;
    int rundungsfaktor = 100;
    bool zwei_nachkommastellen = false;
    QString waehrung = QStringLiteral("EUR");
    TOptionen optionen;
    bool kartenleser_aktiv = false;
    bool kartenleser_fuermitglieder = false;
    bool kartenleser_fuerangestellte = false;
    int lichtgeraetetyp = 0; // 0 USB cards, 4 network relay board
    int schaltwartezeit = 10;
    int aufrufmodus = 0;
};

TProgrammwerte& programmwerte();

// The per-user store: organisation "ORVANTIX", application "Cuebrix".
std::unique_ptr<QSettings> registry();

// Window positions and option controls live in one group per window.
QString fenstergruppe(const QString& fenstername);

inline const QString reg_sprache = QStringLiteral("Sprache");
inline const QString reg_waehrung = QStringLiteral("Währung");
inline const QString reg_basiseinstellungen_gezeigt = QStringLiteral("Basiseinstellungen_gezeigt");

// "Währung" as start-up reads it: "US$" when missing or empty.
QString waehrung_lesen();
void waehrung_schreiben(const QString& text);

// The option controls of the settings window as stored per user; any
// value that cannot be read keeps the default given.
TOptionen optionen_lesen(const TOptionen& vorgabe);
void optionen_schreiben(const TOptionen& optionen);
