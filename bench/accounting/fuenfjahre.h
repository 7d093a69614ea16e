/*
 * Builds two SQLite databases with the same rows on first use and keeps a connection to each open
 * under a fixed name. banken() constructs the one TBankpaar, whose constructor sets a fixed clock,
 * has erzeugen() fill the first file if it is missing, copies that file and strips the copy of its
 * indexes. Callers need banken() before they ask QSqlDatabase for mit_name or ohne_name, and the
 * application object before that. The benchmarks compute expected row counts and closing moments
 * from the same constants, so a change to the generated data has to be carried over to them.
 */
#pragma once
// A hall that never deletes anything, for the accounting benchmarks: five
// years of bills (about 100,000 with their player and article details, one
// closing a day) and a year of unsettled rows for the day closing. Made once
// and kept in CUEBRIX_BENCH_ORDNER when that is set; a copy without the
// indexes of the accounting tables sits beside it.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/uhr.h"

namespace fuenfjahre {
// Closing numbers run from 1 to tage without gaps, so a benchmark can step through them with folge
// % tage + 1. 1825 days of 55 bills make 100,375 closed bills.
constexpr int tage = 5 * 365;         // one closing a day
constexpr int rechnungen_pro_tag = 55; // about 100,000 bills in five years
constexpr int offene_tage = 365;      // a year nobody closed the till
// 365 days of 55 bills make 20,075 open rows, the count the benchmarks check after a day closing
// and in the accounting window.
constexpr int offene_pro_tag = 55;
const QDate erster_tag(2021, 1, 1);

// Both names serve twice: as the subfolder below ordner and as the name of the Qt connection.
const QString mit_name = QStringLiteral("mit_index");
const QString ohne_name = QStringLiteral("ohne_index");

inline void sql(QSqlDatabase& db, const QString& text, const QVariantList& werte = {})
{
    QSqlQuery q = abfrage(text, db);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

// Five years of closed days, then a year of open bills, in one transaction.
inline void erzeugen(QSqlDatabase db)
{
    // The seed is fixed, so a newly generated database gets the same amounts, times and articles.
    // An additional draw shifts all values drawn after it.
    QRandomGenerator zufall(14);
    // Some 486,000 inserts follow; outside a transaction SQLite would commit each of them
    // separately.
    TTransaktion t(db);
    QSqlQuery rechnung = abfrage(QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Betrag, "
                                                "DrinksundSnacks, Abgerechnet, Abrechnungsfolge, Abrechnungsdatum, "
                                                "Startzeit, Stopzeit) VALUES (?,?,?,?,?,?,?,?,?)"),
                                 db);
    QSqlQuery spieler = abfrage(QStringLiteral("INSERT INTO Detailsspieler (Detailfolge, Spieler, Name, Startzeit, "
                                               "Stopzeit, Prozente, Betrag, Laufzeit, Uebertrag, Monatsrabatt, "
                                               "Abrechnungsdatum) VALUES (?,?,?,?,?,0,?,?,0,0,?)"),
                                db);
    QSqlQuery artikel = abfrage(QStringLiteral("INSERT INTO Detailartikel (Detailfolge, Artikel, Gruppe, Menge, Betrag, "
                                               "Rabatt, Abrechnungsdatum) VALUES (?,?,?,?,?,0,?)"),
                                db);
    QSqlQuery gruppe = abfrage(QStringLiteral("INSERT INTO Artikelgruppensumme (Artikelgruppe, Betrag, "
                                              "Abrechnungsfolge, Abrechnungsdatum) VALUES (?,?,?,?)"),
                               db);
    // namen and gruppen are read with the same index a, so an article and its group must stand at
    // the same position.
    const QStringList namen{"Cola", "Bier", "Wasser", "Chips", "Kaffee", "Nüsse"};
    const QStringList gruppen{"Getränke", "Getränke", "Getränke", "Snacks", "Getränke", "Snacks"};

    // folge 0 means the day stays open: Abgerechnet becomes false and the closing moment 0. The
    // closing moment is otherwise 23:30, and the benchmark of the single closing's report computes
    // it again with the same expression.
    auto tag_schreiben = [&](int tag, int anzahl, int folge) {
        const double morgen = zu_tageszahl(erster_tag.addDays(tag));
        const double abschluss = folge ? morgen + 23.5 / 24 : 0.0;
        for (int i = 0; i < anzahl; ++i) {
            // Bills end evenly spread from 10:00 to about 22:46 (i = 54 of 55: 10 + 12.76 hours),
            // so all of them lie before the closing moment. Play lasts 30 to 179 minutes, and
            // amounts run from 3.00 to 32.99.
            const double stop = morgen + (10 + 13.0 * i / anzahl) / 24;
            const double start = stop - (30 + zufall.bounded(150)) / 1440.0;
            const double betrag = (300 + zufall.bounded(3000)) / 100.0;
            const int a = zufall.bounded(namen.size());
            const int menge = 1 + zufall.bounded(4);
            const double preis = 2.5;
            for (const QVariant& w : QVariantList{1 + zufall.bounded(20), stop, betrag, menge * preis, folge != 0,
                                                  folge, abschluss, start, stop})
                rechnung.addBindValue(w);
            ausfuehren(rechnung);
            // SQLite keeps the last row id per connection, so it has to be read before the player
            // and article inserts replace it.
            const int detail = rechnung.lastInsertId().toInt();
            for (int s = 1; s <= 2; ++s) {
                for (const QVariant& w : QVariantList{detail, s, QStringLiteral("Gast %1").arg(s), start, stop,
                                                      betrag / 2, int((stop - start) * 1440), stop})
                    spieler.addBindValue(w);
                ausfuehren(spieler);
            }
            // The detail row takes the price of one piece next to menge, while the bill holds the
            // product: 3 pieces give 2.5 here and 7.5 in DrinksundSnacks.
            for (const QVariant& w : QVariantList{detail, namen[a], gruppen[a], menge, preis, stop})
                artikel.addBindValue(w);
            ausfuehren(artikel);
        }
        // Open group sums carry -17 instead of a closing number, the value the day closing
        // benchmark writes back between its runs.
        for (int g = 1; g <= 2; ++g) {
            for (const QVariant& w : QVariantList{g * 10, 40.0 * g, folge ? folge : -17, abschluss})
                gruppe.addBindValue(w);
            ausfuehren(gruppe);
        }
    };
    // Closed days come first, so their bills get the lower row ids and the open ones follow.
    for (int tag = 0; tag < tage; ++tag)
        tag_schreiben(tag, rechnungen_pro_tag, tag + 1);
    for (int tag = tage; tag < tage + offene_tage; ++tag)
        tag_schreiben(tag, offene_pro_tag, 0);
    t.bestaetigen();
}

// The indexes of the four tables besides their keys.
inline void indizes_entfernen(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Indexes that SQLite makes for PRIMARY KEY and UNIQUE have no SQL text and cannot be dropped,
    // so they are left out here.
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
                          "('Tischabrechnung', 'Detailsspieler', 'Detailartikel', 'Artikelgruppensumme')"));
    // The names are collected first, because an index cannot be dropped while a query is still
    // reading the catalogue.
    QStringList namen;
    while (q.next())
        namen << q.value(0).toString();
    for (const QString& n : namen)
        // names from the database's own catalogue, quoted as identifiers
        sql(db, QStringLiteral("DROP INDEX \"%1\"").arg(QString(n).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
}

struct TBankpaar
{
    QTemporaryDir tmp;
    QString ordner;
    // The clock stands on the evening after the last generated day, so no row lies in the future.
    TFesteUhr uhr{QDateTime(erster_tag.addDays(tage + offene_tage), QTime(23, 45))};

    TBankpaar()
    {
        ordner = qEnvironmentVariable("CUEBRIX_BENCH_ORDNER", tmp.path());
        QDir().mkpath(ordner + QStringLiteral("/") + mit_name);
        QDir().mkpath(ordner + QStringLiteral("/") + ohne_name);
        uhr_setzen(&uhr);
        // This file alone decides whether anything is generated. After a change to erzeugen() a
        // kept folder needs it deleted, or the old rows are measured.
        const QString datei = ordner + QStringLiteral("/") + mit_name + QStringLiteral("/Rudovavo/") + datenbankdatei;
        if (!QFile::exists(datei)) {
            std::fprintf(stderr, "generating five years of bills in %s ...\n", qPrintable(ordner));
            QSqlDatabase db = datenbank_oeffnen(ordner + QStringLiteral("/") + mit_name, mit_name);
            erzeugen(db);
            // Moves what is still in the write-ahead log into the main file, since only that file
            // is copied below.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            datenbank_schliessen(mit_name);
            const QString ziel = ordner + QStringLiteral("/") + ohne_name + QStringLiteral("/Rudovavo");
            QDir().mkpath(ziel);
            // QFile::copy does not overwrite, so a copy left from an earlier generation has to go
            // first.
            QFile::remove(ziel + QStringLiteral("/") + datenbankdatei);
            QFile::copy(datei, ziel + QStringLiteral("/") + datenbankdatei);
        }
        datenbank_oeffnen(ordner + QStringLiteral("/") + mit_name, mit_name);
        QSqlDatabase ohne = datenbank_oeffnen(ordner + QStringLiteral("/") + ohne_name, ohne_name);
        // Opening puts the indexes back, so they are dropped after each opening and not just once
        // after the copy.
        indizes_entfernen(ohne);
        // Statistics are gathered after the drop, so the planner of each database works with
        // figures for the indexes it really has.
        for (const QString& n : {mit_name, ohne_name}) {
            QSqlDatabase db = QSqlDatabase::database(n);
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        }
    }
};

inline TBankpaar& banken()
{
    // Built on the first call and kept until the program ends. The benchmarks call it ahead of
    // their timing loop, so generating is not measured.
    static TBankpaar b;
    return b;
}

} // namespace fuenfjahre
