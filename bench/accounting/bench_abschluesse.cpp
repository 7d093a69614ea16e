// The accounting queries on the database of a hall that never deletes
// anything: five years of bills (about 100,000 with their player and article
// details, one closing a day) and a year of unsettled rows for the day
// closing. Every figure is measured twice: on the database as the program
// opens it (with its indexes) and on a copy without the indexes of these
// tables, so the effect of each index shows.
//
//   bench_abschluesse [--benchmark_filter=...]
//   CUEBRIX_BENCH_ORDNER=<folder> keeps the generated databases there.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "accounting/abschluesse.h"
#include "accounting/abschlussberichte.h"
#include "accounting/tagesabschluss.h"
#include "core/datenbank.h"
#include "core/datum.h"
#include "core/uhr.h"

namespace {
constexpr int tage = 5 * 365;         // one closing a day
constexpr int rechnungen_pro_tag = 55; // about 100,000 bills in five years
constexpr int offene_tage = 365;      // a year nobody closed the till
constexpr int offene_pro_tag = 55;
const QDate erster_tag(2021, 1, 1);

const QString mit_name = QStringLiteral("mit_index");
const QString ohne_name = QStringLiteral("ohne_index");

void sql(QSqlDatabase& db, const QString& text, const QVariantList& werte = {})
{
    QSqlQuery q = abfrage(text, db);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

// Five years of closed days, then a year of open bills, in one transaction.
void erzeugen(QSqlDatabase db)
{
    QRandomGenerator zufall(14);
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
    const QStringList namen{"Cola", "Bier", "Wasser", "Chips", "Kaffee", "Nüsse"};
    const QStringList gruppen{"Getränke", "Getränke", "Getränke", "Snacks", "Getränke", "Snacks"};

    auto tag_schreiben = [&](int tag, int anzahl, int folge) {
        const double morgen = zu_tageszahl(erster_tag.addDays(tag));
        const double abschluss = folge ? morgen + 23.5 / 24 : 0.0;
        for (int i = 0; i < anzahl; ++i) {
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
            const int detail = rechnung.lastInsertId().toInt();
            for (int s = 1; s <= 2; ++s) {
                for (const QVariant& w : QVariantList{detail, s, QStringLiteral("Gast %1").arg(s), start, stop,
                                                      betrag / 2, int((stop - start) * 1440), stop})
                    spieler.addBindValue(w);
                ausfuehren(spieler);
            }
            for (const QVariant& w : QVariantList{detail, namen[a], gruppen[a], menge, preis, stop})
                artikel.addBindValue(w);
            ausfuehren(artikel);
        }
        for (int g = 1; g <= 2; ++g) {
            for (const QVariant& w : QVariantList{g * 10, 40.0 * g, folge ? folge : -17, abschluss})
                gruppe.addBindValue(w);
            ausfuehren(gruppe);
        }
    };
    for (int tag = 0; tag < tage; ++tag)
        tag_schreiben(tag, rechnungen_pro_tag, tag + 1);
    for (int tag = tage; tag < tage + offene_tage; ++tag)
        tag_schreiben(tag, offene_pro_tag, 0);
    t.bestaetigen();
}

// The indexes of the four tables besides their keys.
void indizes_entfernen(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
                          "('Tischabrechnung', 'Detailsspieler', 'Detailartikel', 'Artikelgruppensumme')"));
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
    TFesteUhr uhr{QDateTime(erster_tag.addDays(tage + offene_tage), QTime(23, 45))};

    TBankpaar()
    {
        ordner = qEnvironmentVariable("CUEBRIX_BENCH_ORDNER", tmp.path());
        QDir().mkpath(ordner + QStringLiteral("/") + mit_name);
        QDir().mkpath(ordner + QStringLiteral("/") + ohne_name);
        uhr_setzen(&uhr);
        const QString datei = ordner + QStringLiteral("/") + mit_name + QStringLiteral("/Rudovavo/") + datenbankdatei;
        if (!QFile::exists(datei)) {
            std::fprintf(stderr, "generating five years of bills in %s ...\n", qPrintable(ordner));
            QSqlDatabase db = datenbank_oeffnen(ordner + QStringLiteral("/") + mit_name, mit_name);
            erzeugen(db);
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            datenbank_schliessen(mit_name);
            const QString ziel = ordner + QStringLiteral("/") + ohne_name + QStringLiteral("/Rudovavo");
            QDir().mkpath(ziel);
            QFile::remove(ziel + QStringLiteral("/") + datenbankdatei);
            QFile::copy(datei, ziel + QStringLiteral("/") + datenbankdatei);
        }
        datenbank_oeffnen(ordner + QStringLiteral("/") + mit_name, mit_name);
        QSqlDatabase ohne = datenbank_oeffnen(ordner + QStringLiteral("/") + ohne_name, ohne_name);
        indizes_entfernen(ohne);
        for (const QString& n : {mit_name, ohne_name}) {
            QSqlDatabase db = QSqlDatabase::database(n);
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        }
    }
};

TBankpaar& banken()
{
    static TBankpaar b;
    return b;
}

QSqlDatabase bank(const benchmark::State& state)
{
    banken();
    return QSqlDatabase::database(state.range(0) ? mit_name : ohne_name);
}

void beschriften(benchmark::State& state)
{
    state.SetLabel(state.range(0) ? "with indexes" : "without indexes");
}

// The day closing over a year of unsettled rows (about 20,000): both updates
// in one transaction. Between runs the rows are opened again (not timed).
void BM_tagesabschluss_ein_jahr(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    const int nummer = naechste_abrechnungsfolge(db);
    for (auto _ : state) {
        TTagesabschluss a;
        const TErgebnis e = tagesabschluss_machen(a, db);
        state.PauseTiming();
        if (!e.ok() || a.nummer != nummer || a.zeilen != offene_tage * offene_pro_tag)
            state.SkipWithError("closing failed");
        sql(db, QStringLiteral("UPDATE Tischabrechnung SET Abgerechnet = 0, Abrechnungsfolge = 0, Abrechnungsdatum = 0 "
                               "WHERE Abrechnungsfolge = ?"),
            {nummer});
        sql(db, QStringLiteral("UPDATE Artikelgruppensumme SET Abrechnungsfolge = -17, Abrechnungsdatum = 0 "
                               "WHERE Abrechnungsfolge = ?"),
            {nummer});
        state.ResumeTiming();
    }
    beschriften(state);
}

// Opening the closings window: the list of closings, the newest closing's bills and sums.
void BM_abschluesse_oeffnen(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    for (auto _ : state) {
        const QList<TAbschluss> liste = abschluesse_lesen(db);
        const QList<TAbrechnungszeile> r = abschluss_zeilen(liste.first().Abrechnungsfolge, db);
        benchmark::DoNotOptimize(summen_bilden(r));
        if (liste.size() != tage)
            state.SkipWithError("wrong number of closings");
    }
    beschriften(state);
}

// Moving to another closing: its bills and sums.
void BM_abschluss_wechseln(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    int folge = 1;
    for (auto _ : state) {
        folge = folge % tage + 1;
        const QList<TAbrechnungszeile> r = abschluss_zeilen(folge, db);
        benchmark::DoNotOptimize(summen_bilden(r));
    }
    beschriften(state);
}

// The overview over all five years: one line per closing with its sums.
void BM_uebersicht_fuenf_jahre(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    const TDatumsbereich alles{erster_tag, erster_tag.addDays(tage)};
    for (auto _ : state) {
        const QList<TUebersichtszeile> r = uebersicht_lesen(alles, db);
        benchmark::DoNotOptimize(uebersicht_summen(r));
        if (r.size() != tage)
            state.SkipWithError("wrong number of closings");
    }
    beschriften(state);
}

// The rows of the report the day closing prints: one closing by number and moment.
void BM_bericht_eines_abschlusses(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    int tag = 0;
    for (auto _ : state) {
        tag = (tag + 97) % tage;
        const double moment = zu_tageszahl(erster_tag.addDays(tag)) + 23.5 / 24;
        benchmark::DoNotOptimize(abschlussbericht_zeilen_fuer(tag + 1, moment, db));
    }
    beschriften(state);
}

// The article report of one closing (details joined by Detailfolge).
void BM_artikelbericht_eines_abschlusses(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    int folge = 1;
    for (auto _ : state) {
        folge = (folge + 97) % tage + 1;
        benchmark::DoNotOptimize(artikelbericht_abschluss(folge, db));
    }
    beschriften(state);
}

// The details of one bill (double click on a bill).
void BM_details_einer_rechnung(benchmark::State& state)
{
    QSqlDatabase db = bank(state);
    int folge = 1;
    for (auto _ : state) {
        folge = (folge + 7919) % (tage * rechnungen_pro_tag) + 1;
        benchmark::DoNotOptimize(details_lesen(folge, db));
    }
    beschriften(state);
}
}

BENCHMARK(BM_tagesabschluss_ein_jahr)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_abschluesse_oeffnen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_abschluss_wechseln)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_uebersicht_fuenf_jahre)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bericht_eines_abschlusses)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_artikelbericht_eines_abschlusses)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_details_einer_rechnung)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
