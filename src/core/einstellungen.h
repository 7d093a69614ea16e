#pragma once
// The settings row Kennzahlen, the first-start basic settings and the
// start-up reads that turn stored settings into program-wide values.
#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"

struct TKennzahlen
{
    double MWST_A = 0, MWST_B = 0, MWST_C = 0;
    int Nachkommastellen = 2;
    bool Zweidigits = false;
    bool Essennichtarchivieren = false;
    int Genauigkeit = 1;
    int Nichtigkeitszeit = 0;
    bool Lichtschaltung = false;
    int ComPort = 0;
    int Wartezeit = 10;
};

// nullopt when the table has no row
std::optional<TKennzahlen> kennzahlen_lesen(QSqlDatabase db = rudovavo());
// Writes every field of the one row (adds it when the table is empty).
void kennzahlen_schreiben(const TKennzahlen& k, QSqlDatabase db = rudovavo());

// Sets rundungsfaktor and zwei_nachkommastellen from the settings row.
void geldgenauigkeit_uebernehmen(QSqlDatabase db = rudovavo());
// Copies the three card terminal flags of the first Kartenleser row.
void kartenleser_flags_uebernehmen(QSqlDatabase db = rudovavo());
// true when the administrator row asks for a login at start.
bool administrator_login_noetig(QSqlDatabase db = rudovavo());

// --- first-start basic settings ---

// The language items in their order, and the numbers stored for them.
const QStringList& basis_sprachen();
int basis_sprachnummer(int index); // -1 (none chosen) gives 99

struct TBasiseingabe
{
    int sprachindex = 0;
    QString pool = QStringLiteral("8,00");
    QString snooker = QStringLiteral("12,00");
    QString carambol = QStringLiteral("10,00");
    QString waehrung = QStringLiteral("EUR");
};

enum class TBasisfeld { keins, pool, snooker, carambol, waehrung };

struct TBasispruefung
{
    TBasisfeld feld = TBasisfeld::keins; // the first field in error
    QString meldung;
    QString vorgabe; // the text put back into that field
};

// A price as typed: the system's number format, or a decimal comma or point.
std::optional<double> preis_lesen(const QString& text, const QLocale& locale = QLocale());
TBasispruefung basiseinstellungen_pruefen(const TBasiseingabe& e);
// Stores language, prices of types 1-3 and currency; errors are ignored.
void basiseinstellungen_speichern(const TBasiseingabe& e, QSqlDatabase db = rudovavo());
