#pragma once
// Member records: reading, numbering, the rules of saving (subscription
// members have no other discount, Austritt is never empty), deleting with
// the member's played minutes, the exact search, the colours by Austritt,
// the photo's path and the export of the member list.
//
// This module owns the table Mitglieder (and Mitgliedertemp, the work table
// of the label print); other subsystems read members through their own
// queries but never write them.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/datenbank.h"
#include "core/ergebnis.h"
#include "core/tabellenexport.h"

struct TMitgliedDaten
{
    int Mitgliedsnummer = 0;
    QString Nachname;
    QString Vorname;
    QString Strasse;
    QString Hausnummer;
    QString PLZ;
    QString Ort;
    QString Telefon;
    double Geburtsdatum = 0; // day counts, 0: empty
    double Eintritt = 0;
    double Austritt = 0;
    double Rabatt = 0;
    QString Monatsrabattjanein = QStringLiteral("Nein");
    bool ABOaktiv = false;
    double ABOpreisprostunde = 0;
    double Umsatz1 = 0;
    double Rabatt1 = 0;
    double Umsatz2 = 0;
    double Rabatt2 = 0;
    QString Sonstiges;
    QString Bildpfad;
    bool operator==(const TMitgliedDaten&) const = default;
};

// Limits of the fields (the member window is the only one that edits them).
inline constexpr int mitgliedsnummer_hoechst = 9999999; // seven digits
inline constexpr double prozent_hoechst = 100.0;
inline constexpr double betrag_hoechst = 9999999.99; // what the fields can hold
inline constexpr int laenge_name = 30;      // Nachname, Vorname, Strasse, PLZ, Ort
inline constexpr int laenge_hausnummer = 15;
inline constexpr int laenge_telefon = 20;
inline constexpr int laenge_sonstiges = 100;
inline constexpr int laenge_bildpfad = 200;
inline constexpr double austritt_vorgabe_tage = 36500; // "never": today + 100 years

// Reasons of refused saves and deletes.
enum : int {
    grund_abo_rabatt = 1,       // subscription member with a discount or the monthly discount
    grund_nummer_vergeben = 2,  // daten: the number
    grund_nummer_ungueltig = 3, // daten: the number as entered
    grund_wert_ungueltig = 4,   // daten: the field name, the value as entered
    grund_nummer_verwendet = 5, // renumbering a member referenced elsewhere; daten: old number
    grund_mitglied_spielt = 6,  // deleting a member at a table or on the waiting list; daten: number
    grund_nicht_gefunden = 7,   // daten: number
};

// The highest Mitgliedsnummer + 1; 1 for an empty table.
int neue_mitgliedsnummer(QSqlDatabase db = rudovavo());
// A new record: Eintritt today, Austritt today + 36500 days, the number
// when automatic numbering is on (else 0, to be entered).
TMitgliedDaten neues_mitglied(double heute, bool nummer_automatisch, QSqlDatabase db = rudovavo());

// The search of the member window: every filled field must match the whole
// field value exactly; empty fields do not restrict.
struct TMitgliedersuche
{
    QString nummer, vorname, nachname, plz, ort;
    bool leer() const
    {
        return nummer.isEmpty() && vorname.isEmpty() && nachname.isEmpty() && plz.isEmpty() && ort.isEmpty();
    }
};

enum class TMitgliederordnung7 { mitgliedsnummer, nachname, nachname_vorname };

// Members matching the search, in the order asked.
std::vector<TMitgliedDaten> mitglieder_lesen(const TMitgliedersuche& suche = {},
                                             TMitgliederordnung7 ordnung = TMitgliederordnung7::mitgliedsnummer,
                                             QSqlDatabase db = rudovavo());
// Members whose Nachname is exactly this text, by surname.
std::vector<TMitgliedDaten> mitglieder_mit_nachname(const QString& nachname, QSqlDatabase db = rudovavo());
std::optional<TMitgliedDaten> mitglied_lesen(int nummer, QSqlDatabase db = rudovavo());

// The checks and the completion done before every save: the subscription
// rule, the limits of every field, and an empty Austritt set to today +
// 36500 days. The record is changed only by that completion.
TErgebnis mitglied_pruefen(TMitgliedDaten& m, double heute);

// Saves a member: a new one (alte_nummer none) or a change of the member
// with alte_nummer. Runs mitglied_pruefen first; a refused save changes
// nothing. Returns the record as saved in `gespeichert` when given.
TErgebnis mitglied_speichern(const TMitgliedDaten& m, std::optional<int> alte_nummer, double heute,
                             TMitgliedDaten* gespeichert = nullptr, QSqlDatabase db = rudovavo());

// Deletes the member and every Monatsrabatt row of it in one transaction.
// Refused while the member plays at a table or waits on the waiting list.
TErgebnis mitglied_loeschen(int nummer, QSqlDatabase db = rudovavo());

// Sets only the photo of a member (after a capture).
TErgebnis mitglied_bild_setzen(int nummer, const QString& bildpfad, QSqlDatabase db = rudovavo());

// The four-line message of the subscription rule, German for language 0.
QString abo_meldung(int sprache);

// The grid colour of a member by Austritt: red before today, yellow from
// today up to 6 days later.
enum class TAustrittsfarbe { normal, gelb, rot };
TAustrittsfarbe austrittsfarbe(double austritt, double heute);

// The Bildpfad stored for a chosen file: the name alone when the file lies
// directly in the pictures folder, else the full path.
QString bildpfad_fuer(const QString& datei, const QString& bilderordner);
// The file a Bildpfad names (a bare name lies in the pictures folder).
QString bildpfad_aufloesen(const QString& bildpfad, const QString& bilderordner);
// The program's "Pictures" folder.
QString bilderordner();
// The name of a captured photo: surname + first name + ".png", without the
// characters a file name cannot hold (path separators included).
QString fotodateiname(const QString& nachname, const QString& vorname);

// The member list as a spreadsheet table with these column titles (the
// grid's, in its order): Mitgliedsnummer, Nachname, Vorname, Ort, PLZ,
// Strasse, Hausnummer, Telefon, Eintritt, Austritt, Geburtsdatum,
// Monatsrabattjanein, Rabatt, Sonstiges, ABOaktiv, ABOpreisprostunde,
// Rabatt1, Rabatt2, Umsatz1, Umsatz2.
TTabelle mitglieder_tabelle(const std::vector<TMitgliedDaten>& mitglieder, const QStringList& titel);

// ---- work table of the label print ----
// Empties Mitgliedertemp and copies these members into it in this order,
// in one transaction; returns them as read back from Mitgliedertemp.
std::vector<TMitgliedDaten> etikettenliste_fuellen(const std::vector<int>& nummern, QSqlDatabase db = rudovavo());
