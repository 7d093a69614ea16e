#pragma once
// Member discounts: subscriptions ("ABO"), the monthly discount earned by
// the minutes played in the last 30 days, and the record of played minutes.
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "core/datenbank.h"
#include "pricing/tarife.h"

// ABOaktiv of the member; false for an unknown member (guests are -1).
bool abo_aktiv(QSqlDatabase db, int mitglied);
// ABOpreisprostunde of the member; 0 for an unknown member.
double abo_stundenpreis(QSqlDatabase db, int mitglied);

// Percent earned by the member's minutes with Spieldatum in [d - 30 days, d]:
// Rabatt3 above Stundensatz3 hours, else Rabatt2 above Stundensatz2, else
// Rabatt1 above Stundensatz1 (strictly above), else 0. 0 when the member is
// unknown, not enabled (Monatsrabattjanein other than exactly "Ja") or
// when there are no thresholds.
double monatsrabatt_prozent(QSqlDatabase db, int mitglied, double d);
// Minutes that count for the discount at moment d.
int monatsrabatt_minuten(QSqlDatabase db, int mitglied, double d);
// The percent the thresholds give for that many minutes (0 below Stundensatz1 hours).
double monatsrabatt_stufe(const TSpielsatz& satz, int minuten);

// Records one priced stay.
void monatsrabatt_eintragen(QSqlDatabase db, int mitglied, int minuten, double d);
// Deletes every record of the member (the member is being deleted).
void monatsrabatt_mitglied_loeschen(QSqlDatabase db, int mitglied);

// --- overview of the played hours per member ---

enum class TMonatsrabattSortierung { mitgliedsnummer = 0, nachname = 1, spieldauer = 2 };

struct TMonatsrabattZeile
{
    int Mitgliedsnummer = 0;
    QString Nachname;
    QString Vorname;
    double Spielzeit = 0;    // hours since the look-back date
    double Monatsrabatt = 0; // percent at the moment of the overview (always the 30-day window)
};

struct TMonatsrabattDetail
{
    double Spielzeit = 0; // hours
    double Spieldatum = 0;
};

// Members (existing in Mitglieder) with play records since `seit`, sorted as
// asked, in one query however many members there are.
std::vector<TMonatsrabattZeile> monatsrabatt_uebersicht(QSqlDatabase db, double seit, TMonatsrabattSortierung sortierung,
                                                        double jetzt);
// The member's records since `seit`, newest first.
std::vector<TMonatsrabattDetail> monatsrabatt_details(QSqlDatabase db, int mitglied, double seit);
