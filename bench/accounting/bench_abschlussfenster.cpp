// The accounting windows on five years of bills: opening the closings window
// (list of every closing, the newest closing's bills and sums, the pickers),
// moving from closing to closing, the overview over five years with its
// chart, and opening the daily accounting window over a year of unsettled
// rows. Each with the program's indexes and on the copy without them.
//
//   QT_QPA_PLATFORM=offscreen bench_abschlussfenster [--benchmark_filter=...]
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "accounting/frm_abschluesse.h"
#include "accounting/frm_tagesabrechnung.h"
#include "core/dialoge.h"
#include "fuenfjahre.h"

namespace {
using namespace fuenfjahre;

// Opens the kept database of the benchmark as the program's connection.
void als_programmdatenbank(const benchmark::State& state)
{
    static int offen = -1;
    const int gewuenscht = int(state.range(0));
    TBankpaar& b = banken();
    if (offen == gewuenscht)
        return;
    datenbank_schliessen();
    datenbank_oeffnen(b.ordner + QStringLiteral("/") + (gewuenscht ? mit_name : ohne_name));
    if (!gewuenscht)
        indizes_entfernen(rudovavo());
    offen = gewuenscht;
}

void beschriften(benchmark::State& state)
{
    state.SetLabel(state.range(0) ? "with indexes" : "without indexes");
}

void BM_abschluesse_fenster_oeffnen(benchmark::State& state)
{
    als_programmdatenbank(state);
    Tfrm_abschluesse f;
    for (auto _ : state) {
        f.show();
        state.PauseTiming();
        if (f.abschluesse().size() != tage)
            state.SkipWithError("wrong number of closings");
        f.hide();
        state.ResumeTiming();
    }
    beschriften(state);
}

void BM_abschluesse_fenster_blaettern(benchmark::State& state)
{
    als_programmdatenbank(state);
    Tfrm_abschluesse f;
    f.show();
    int zeile = 0;
    for (auto _ : state) {
        zeile = (zeile + 1) % tage;
        f.gehe_zu(zeile);
    }
    f.hide();
    beschriften(state);
}

void BM_abschluesse_uebersicht_fuenf_jahre(benchmark::State& state)
{
    als_programmdatenbank(state);
    Tfrm_abschluesse f;
    f.show();
    f.dt_von_uebersicht->setDate(erster_tag);
    f.dt_bis_uebersicht->setDate(erster_tag.addDays(tage));
    for (auto _ : state) {
        f.uebersicht_starten();
        if (f.uebersicht().size() != tage)
            state.SkipWithError("wrong number of closings");
    }
    f.hide();
    beschriften(state);
}

void BM_tagesabrechnung_fenster_ein_jahr_offen(benchmark::State& state)
{
    als_programmdatenbank(state);
    Tfrm_Tagesabrechnung f;
    for (auto _ : state) {
        f.show();
        state.PauseTiming();
        if (f.zeilen().size() != offene_tage * offene_pro_tag)
            state.SkipWithError("wrong number of open rows");
        f.hide();
        state.ResumeTiming();
    }
    beschriften(state);
}
}

BENCHMARK(BM_abschluesse_fenster_oeffnen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_abschluesse_fenster_blaettern)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_abschluesse_uebersicht_fuenf_jahre)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tagesabrechnung_fenster_ein_jahr_offen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
