#pragma once
// Which light connection each table has (Tische.Anschluss), the names of
// the connections (Schaltplan) and the light settings: the relay board's
// address and Kennzahlen.Lichtschaltung.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "core/datenbank.h"
#include "core/ergebnis.h"

struct TTischanschluss
{
    int Tischnummer = 0;
    std::optional<int> Anschluss; // none: the table has no light
};

// reasons of the outcomes below
inline constexpr int grund_anschluss_bereich = 1; // not 1..40
inline constexpr int grund_tisch_fehlt = 2;

// Every table in key order.
std::vector<TTischanschluss> tischanschluesse_lesen(QSqlDatabase db = rudovavo());
std::optional<int> tischanschluss_lesen(int tisch, QSqlDatabase db = rudovavo());
// Gives a table its connection 1..40, or none.
TErgebnis anschluss_setzen(int tisch, std::optional<int> anschluss, QSqlDatabase db = rudovavo());
// The first 40 tables in key order get the connections 1, 2, 3 ...; the
// others keep theirs. Returns how many tables were numbered.
int anschluesse_automatisch_vergeben(QSqlDatabase db = rudovavo());

// The names of the connections 1..40 that have a Schaltplan row.
QHash<int, QString> schaltplan_lesen(QSqlDatabase db = rudovavo());

// The relay board's address as the light-control window keeps it between
// runs; a private LAN address until one is stored.
inline const QString standard_relaisadresse = QStringLiteral("192.168.0.200");
QString relaisadresse_lesen();
void relaisadresse_schreiben(const QString& adresse);

// Kennzahlen.Lichtschaltung (false without a settings row).
bool lichtschaltung_lesen(QSqlDatabase db = rudovavo());
// Stores Lichtschaltung and takes the stored Wartezeit as the switching delay.
void lichteinstellungen_uebernehmen(bool lichtschaltung, QSqlDatabase db = rudovavo());
