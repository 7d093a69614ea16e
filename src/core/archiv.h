#pragma once
// Backups of the database as ZIP archives, and restoring them.
//
// A backup holds one consistent snapshot of the live database (taken inside
// one read transaction, so writes running at the same time never tear it),
// stored under the database's own file name. A restore checks the whole
// archive before anything is written: safe entry names, a database that
// opens, passes the integrity check and carries a schema this program knows.
// Only then is the database put beside the live one; the next start moves it
// into place in one step. The live database is never written by a restore.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "core/datenbank.h"
#include "core/ergebnis.h"

// Reasons of refused archive operations; each is the line of the window's
// message list that tells it.
enum TArchivgrund : int {
    archiv_datenbank_fehlt = 100,     // "cannot find database !"
    archiv_pfad_fehlt = 101,          // "Directory does not exist !"
    archiv_fehler_sichern = 102,      // "Error on saving !" (daten: the cause)
    archiv_datei_fehlt = 103,         // "Databasefile not exist !"
    archiv_keine_sicherung = 104,     // "Not a legal Restorefile !" (daten: the cause)
    archiv_datenbankpfad_fehlt = 105, // "cannot find databasepath !"
    archiv_fehler_entpacken = 106,    // "Error in Extract ..." (daten: the cause)
    archiv_loeschen_fehlgeschlagen = 107,
    archiv_datei_existiert_nicht = 109,
};
// The message line of a reason above.
inline int archiv_meldungszeile(int grund)
{
    return grund - 100;
}

// Events of a running save or restore, for progress bars; any may be empty.
struct TArchivfortschritt
{
    // a file begins (its name in the archive and its size in bytes)
    std::function<void(const QString& datei, qint64 groesse)> datei_beginnt;
    // another block of the file is done
    std::function<void()> schritt;
};
// The block size of one `schritt`.
inline constexpr qint64 archiv_blockgroesse = 32768;

// "Rudovavo" + YYYYMMDD
QString archiv_standardname(const QDate& datum);
// folder + separator (unless it ends with one) + name + ".zip"
QString archiv_dateiname(const QString& ordner, const QString& name);
// true for ".zip" in any case
bool ist_zipdatei(const QString& datei);

// The database folder below the program folder, and the default backup folder.
QString archiv_datenbankordner(const QString& programmordner);
QString archiv_sicherungsordner(const QString& programmordner);

// Writes a snapshot of the open database `db` into the archive `zipdatei`
// (deflate, level 9), replacing an archive of that name only once the new
// one is complete. Checks the database folder and the target folder first.
TErgebnis datenbank_sichern(const QString& programmordner, const QString& zipdatei,
                            const TArchivfortschritt& fortschritt = {}, QSqlDatabase db = rudovavo());

// Checks `zipdatei` and, when it holds a sound backup, puts its database
// beside the live one to be taken at the next start.
TErgebnis datenbank_wiederherstellen(const QString& programmordner, const QString& zipdatei,
                                     const TArchivfortschritt& fortschritt = {});

// The checks of a restore without writing anything (the first steps of
// datenbank_wiederherstellen), for the window to refuse before it asks.
TErgebnis wiederherstellung_vorpruefen(const QString& programmordner, const QString& zipdatei);

// Whether a restored database waits for the next start.
bool wiederherstellung_wartet(const QString& programmordner);
// At start, before the database is opened: moves a waiting restored database
// over the live one. false (and the reason in fehler) when it could not; the
// live database then stays as it was.
bool wiederherstellung_anwenden(const QString& programmordner, QString* fehler = nullptr);

// Deletes a backup file.
TErgebnis sicherung_loeschen(const QString& datei);
