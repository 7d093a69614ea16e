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
#include "fuenfjahre.h"

namespace {
using namespace fuenfjahre;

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
