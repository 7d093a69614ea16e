// One tick of the floor's refresh timer over 99 playing (red) tiles: the
// running time of each is formatted and shown. No database is open.
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "core/datum.h"
#include "core/uhr.h"
#include "floor/ttisch.h"

namespace {
// Measures laufzeiten_aktualisieren on 99 tiles in a shown window. Each benchmark builds its own
// floor before the timed loop; one moves the time on before each call, the other repeats the same
// time, so comparing them shows what changed labels cost.
struct TRoterBoden
{
    TRoterBoden()
    {
        boden.resize(1400, 1000);
        const double start = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        for (int n = 1; n <= 99; ++n) {
            auto* k = new ttisch(n % 3 ? TKachelart::horizontal : TKachelart::klein, n % 3 ? 1 : 4, n, &boden);
            // Nine columns: tile 10 goes to (152, 90), tile 99 to (0, 990).
            k->move((n % 9) * 152, (n / 9) * 90);
            k->zustand_setzen(TTischzustand::spielend);
            // Starts run from 9:01 to 10:39, all before the 12:00 at which the benchmarks begin,
            // so no running time is negative.
            k->startzeit_setzen(start + n * eine_minute, true, false);
            kacheln[size_t(n - 1)] = k;
        }
        boden.show();
    }
    // Parent of the tiles, which it deletes; kacheln only refers to them.
    QWidget boden;
    TKachelslots kacheln{};
};

void BM_takt_99_rote_kacheln(benchmark::State& state)
{
    TRoterBoden b;
    double jetzt = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    for (auto _ : state) {
        // a minute passes between ticks, so every label really changes
        jetzt += eine_minute;
        laufzeiten_aktualisieren(b.kacheln, jetzt);
    }
    state.SetItemsProcessed(state.iterations() * 99);
}
BENCHMARK(BM_takt_99_rote_kacheln)->Unit(benchmark::kMicrosecond);

void BM_takt_99_rote_kacheln_ohne_aenderung(benchmark::State& state)
{
    TRoterBoden b;
    const double jetzt = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    for (auto _ : state)
        laufzeiten_aktualisieren(b.kacheln, jetzt);
    state.SetItemsProcessed(state.iterations() * 99);
}
BENCHMARK(BM_takt_99_rote_kacheln_ohne_aenderung)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
