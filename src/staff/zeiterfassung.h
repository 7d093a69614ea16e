#pragma once
// The staff time clock: employees (Mitarbeiter), their shifts
// (MitarbeiterAbrechnung) with hours, wage and the takings booked during the
// shift, and the wage sums per period. This module is the one reader and
// writer of both tables.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"
#include "core/ergebnis.h"

namespace zeitgrund {
enum : int {
    kein_mitarbeiter = 1, // no employee chosen, or not in the table
    schon_angemeldet,     // daten(0): check-in of the open shift as a day count
    keine_anmeldung,      // no open shift to check out
    zahl_ungueltig,       // daten(0): the field whose number is out of range
    name_leer,
    name_doppelt,
    nicht_gefunden,
    kein_recht,
    zeit_ungueltig,       // a shift that ends before it starts
};
}

// Limits of the numbers typed into the windows (same in every window).
inline constexpr double satz_hoechstwert = 10000.0;     // Stundenlohn, Bonus, Manko per hour
inline constexpr double stunden_hoechstwert = 10000.0;  // hours of one shift
inline constexpr double betrag_hoechstwert = 1.0e9;     // wage and takings of one shift

struct TMitarbeiter
{
    QString Nachname;
    QString Vorname;
    double Stundenlohn = 0.0;
    double Bonus = 0.0;
    double Manko = 0.0;
    QString Nachricht;
    bool Nachricht_gelesen = false;

    // "Nachname  Vorname", as the check-in list shows it
    QString anzeigename() const { return Nachname + QStringLiteral("  ") + Vorname; }
};

struct TSchicht
{
    QString Nachname;
    QString Vorname;
    double Anmeldung = 0.0;
    double Abmeldung = 0.0;
    bool Abgemeldet = false;
    bool Nachricht = false;
    double Stundenlohn = 0.0;
    double Bonus = 0.0;
    double Manko = 0.0;
    double Stunden = 0.0;
    double Gehalt = 0.0;
    double Gesamtumsatz = 0.0;
    double Artikelumsatz = 0.0;

    // share of drinks and snacks in the takings, in percent (0 without takings)
    double Gesamt_zu_Artikel() const;
};

// A shift is identified by the employee and its check-in.
struct TSchichtschluessel
{
    QString Nachname;
    QString Vorname;
    double Anmeldung = 0.0;
};

struct TAbmeldung
{
    double Anmeldung = 0.0;
    double Abmeldung = 0.0;
    double Stunden = 0.0;
    QString dauer; // "05:45"
    double Bonus = 0.0;
    double Manko = 0.0;
    double Gehalt = 0.0;
    double Gesamtumsatz = 0.0;
    double Artikelumsatz = 0.0;
};

struct TLohnsumme
{
    QString Nachname;
    QString Vorname;
    double Stunden = 0.0;
    double Gehalt = 0.0;
    double Gesamtumsatz = 0.0;
    double Artikelumsatz = 0.0;
    double Gesamt_zu_Artikel() const;
};

// Hours between two day counts, to the cent: auf_cent_runden((ab - an) * 24).
double schichtstunden(double anmeldung, double abmeldung);
// The wage: auf_cent_runden((Bonus + Stundenlohn - Manko) * Stunden).
double schichtgehalt(double stundenlohn, double bonus, double manko, double stunden);
// "hh:mm": whole hours, then the whole minutes of the fraction.
QString dauer_text(double stunden);
// A number the windows accept for a field: finite and within 0..hoechstwert
// (-hoechstwert..hoechstwert when negativ_erlaubt).
bool zahl_gueltig(double wert, double hoechstwert, bool negativ_erlaubt = false);

// --- employees ---
// All employees, sorted by "Nachname  Vorname".
QList<TMitarbeiter> mitarbeiter_lesen(QSqlDatabase db = rudovavo());
// Employees with a shift that is not checked out.
QList<TMitarbeiter> angemeldete_mitarbeiter(QSqlDatabase db = rudovavo());
TErgebnis nachricht_gelesen_setzen(const QString& nachname, const QString& vorname, bool gelesen,
                                   QSqlDatabase db = rudovavo());
// Inserts (bisher nullopt) or changes an employee. A renamed employee keeps his shifts.
TErgebnis mitarbeiter_speichern(const std::optional<TMitarbeiter>& bisher, const TMitarbeiter& m,
                                QSqlDatabase db = rudovavo());
// Refused (schon_angemeldet) while the employee is checked in.
TErgebnis mitarbeiter_loeschen(const QString& nachname, const QString& vorname, QSqlDatabase db = rudovavo());

// --- check-in and check-out ---
// A new open shift with the employee's rates; refused while one is open.
// nachricht: an unread message was shown.
TErgebnis mitarbeiter_anmelden(const QString& nachname, const QString& vorname, bool nachricht,
                               QSqlDatabase db = rudovavo());
// Closes the newest open shift at now: hours, wage, the takings of the shift.
TErgebnis mitarbeiter_abmelden(const QString& nachname, const QString& vorname, TAbmeldung* abmeldung = nullptr,
                               QSqlDatabase db = rudovavo());

// --- wages ---
// Sums per employee over the checked-out shifts that began from `von` to the end of `bis`.
QList<TLohnsumme> lohnsummen(const QDate& von, const QDate& bis, QSqlDatabase db = rudovavo());
// That employee's checked-out shifts of the period, newest first.
QList<TSchicht> schichten_im_zeitraum(const QString& nachname, const QString& vorname, const QDate& von,
                                      const QDate& bis, QSqlDatabase db = rudovavo());
// Every shift, newest first.
QList<TSchicht> alle_schichten(QSqlDatabase db = rudovavo());
// Changes the shift identified by `bisher`, or inserts one (nullopt).
TErgebnis schicht_speichern(const std::optional<TSchichtschluessel>& bisher, const TSchicht& s,
                            QSqlDatabase db = rudovavo());
TErgebnis schicht_loeschen(const TSchichtschluessel& s, QSqlDatabase db = rudovavo());
// Deletes every shift that began before the date; daten(0): the number of rows.
TErgebnis schichten_loeschen_vor(const QDate& datum, QSqlDatabase db = rudovavo());
