#pragma once
#include <QSqlDatabase>
#include <QStringList>

// The weekday suffixes of the profile fields H1_Mo .. H24_So, Monday first.
const QStringList& profil_wochentage();
// Field name of the profile reduction for hour 1..24 of weekday 0 (Mo) .. 6 (So).
QString profilfeld(int stunde, int wochentag);

// The statements that create the first schema version, table by table.
QStringList schema_anlegen_sql();
// Rows of a new installation: settings, table types, administrator, card reader, countries.
void grunddaten_einfuegen(QSqlDatabase& db);

// Indexes the queries need, as CREATE INDEX IF NOT EXISTS statements. They are
// applied at every open, so a new one reaches existing databases without a
// schema step. Each subsystem adds the indexes of its own queries here.
QStringList indizes_sql();
