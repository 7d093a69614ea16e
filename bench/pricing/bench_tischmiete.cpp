// Pricing a whole table: 8 players who each stay 12 hours. The engine as
// billing uses it (one calculator for the table: the tariff kept while the
// database is unchanged, the table's players and members read in one query,
// the profile looked up once per hour) against the walk that asks the
// database for the player count at every sampled minute, measured both as it
// was (the statement prepared at each sample) and fairly (prepared once per
// player). All ways must give the same amounts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "core/datenbank.h"
#include "core/datum.h"
#include "pricing/tischmiete.h"

namespace {
constexpr int tisch = 1;
constexpr int spielerzahl = 8;

struct TTisch
{
    std::vector<TSpielerzeile> spieler;
    double bis = 0;
};

void ausfuehren_mit(const QString& sql, const QVariantList& werte)
{
    QSqlQuery q = abfrage(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

TTisch tisch_aufbauen()
{
    ausfuehren_mit("UPDATE Kennzahlen SET Genauigkeit = 15, Nichtigkeitszeit = 5", {});
    ausfuehren_mit("INSERT INTO Tischfarben (TypNr, Tischtyp, EinSpieler, ZweiSpieler, DreiSpieler, VierSpieler, "
                   "H19_Fr, H20_Fr) VALUES (10, 'Bench', 6.0, 8.4, 10.8, 12.0, 1.5, 1.5)",
                   {});
    ausfuehren_mit("INSERT INTO Tische (Tischnummer, TypNr, Aktiv) VALUES (?, 10, 1)", {tisch});
    ausfuehren_mit("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (100, 90, 85, 80)", {});
    TTisch t;
    const QDateTime beginn(QDate(2026, 12, 18), QTime(10, 0));
    for (int s = 1; s <= spielerzahl; ++s) {
        // staggered starts, each stays 12 hours
        const QDateTime start = beginn.addSecs(qint64(s - 1) * 7 * 60 + s * 13);
        const double stopp = zu_tageszahl(start.addSecs(12 * 3600));
        TSpielerzeile z;
        z.Tisch = tisch;
        z.Spieler = s;
        z.Startzeit = z.Urstartzeit = zu_tageszahl(start);
        z.Stopzeit = stopp;
        ausfuehren_mit("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, "
                       "Stopzeit, Kategorie) VALUES (?, ?, 'Gast', -1, ?, ?, ?, 1)",
                       {tisch, s, z.Startzeit, z.Startzeit, z.Stopzeit});
        t.spieler.push_back(z);
        t.bis = std::max(t.bis, stopp);
    }
    return t;
}

TTisch& der_tisch()
{
    static TTisch t;
    return t;
}

// Every player priced on its own: the tariff is read at each call.
double tisch_abrechnen(TSpielerzaehlung zaehlung)
{
    TTischmieteOptionen o;
    o.monatsrabatt_schreiben = false;
    o.zaehlung = zaehlung;
    double summe = 0;
    for (const TSpielerzeile& z : der_tisch().spieler)
        summe += tischmiete_berechnen(rudovavo(), z, tisch, 0, der_tisch().bis, o).betrag;
    return summe;
}

// A billing run of the whole table: the tariff read once, the player rows once per player.
double tisch_abrechnen_rechner()
{
    TTischmieteOptionen o;
    o.monatsrabatt_schreiben = false;
    const TTischmieteRechner rechner(rudovavo(), tisch);
    double summe = 0;
    for (const TSpielerzeile& z : der_tisch().spieler)
        summe += rechner.berechnen(z, 0, der_tisch().bis, o).betrag;
    return summe;
}

void BM_tisch_abfrage_je_probe(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tisch_abrechnen(TSpielerzaehlung::abfrage_je_probe));
    state.counters["spieler"] = spielerzahl;
}
BENCHMARK(BM_tisch_abfrage_je_probe)->Unit(benchmark::kMillisecond);

void BM_tisch_belegung_je_aufruf(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tisch_abrechnen(TSpielerzaehlung::belegung));
    state.counters["spieler"] = spielerzahl;
}
BENCHMARK(BM_tisch_belegung_je_aufruf)->Unit(benchmark::kMillisecond);

void BM_tisch_abfrage_vorbereitet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tisch_abrechnen(TSpielerzaehlung::abfrage_vorbereitet));
    state.counters["spieler"] = spielerzahl;
}
BENCHMARK(BM_tisch_abfrage_vorbereitet)->Unit(benchmark::kMillisecond);

void BM_tisch_rechner(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tisch_abrechnen_rechner());
    state.counters["spieler"] = spielerzahl;
}
BENCHMARK(BM_tisch_rechner)->Unit(benchmark::kMillisecond);

// The same right after a write (as after every bill): the tariff is read afresh.
void BM_tisch_rechner_nach_schreiben(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ausfuehren_mit("UPDATE Kennzahlen SET Wartezeit = Wartezeit", {});
        state.ResumeTiming();
        benchmark::DoNotOptimize(tisch_abrechnen_rechner());
    }
    state.counters["spieler"] = spielerzahl;
}
BENCHMARK(BM_tisch_rechner_nach_schreiben)->Unit(benchmark::kMillisecond);

// Prints the two times side by side with their ratio after the usual table.
class TVerhaeltnisbericht : public benchmark::ConsoleReporter
{
public:
    TVerhaeltnisbericht() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                m_zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
                m_cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto zeit = [&](const char* name) {
            const auto it = m_zeiten.find(name);
            return it == m_zeiten.end() ? 0.0 : it->second;
        };
        const double je_probe = zeit("BM_tisch_abfrage_je_probe");
        const double vorbereitet = zeit("BM_tisch_abfrage_vorbereitet");
        const double je_aufruf = zeit("BM_tisch_belegung_je_aufruf");
        const double rechner = zeit("BM_tisch_rechner");
        const double frisch = zeit("BM_tisch_rechner_nach_schreiben");
        if (je_probe > 0 && vorbereitet > 0 && je_aufruf > 0 && rechner > 0 && frisch > 0) {
            // processor time beside the wall clock: on a shared machine the clock also counts waiting
            const auto cpu = [&](const char* name) { return m_cpu[name]; };
            const double r_cpu = cpu("BM_tisch_rechner");
            std::printf("\n8 Spieler x 12 h                                 Echtzeit        CPU\n");
            std::printf("  Rechner fuer den Tisch (wie die Abrechnung)   %8.3f ms %8.3f ms\n", rechner, r_cpu);
            std::printf("  derselbe direkt nach einem Schreiben          %8.3f ms %8.3f ms\n", frisch,
                        cpu("BM_tisch_rechner_nach_schreiben"));
            std::printf("  jeder Spieler fuer sich (tischmiete_berechnen) %7.3f ms %8.3f ms\n", je_aufruf,
                        cpu("BM_tisch_belegung_je_aufruf"));
            std::printf("  Abfrage je Probe, je Probe vorbereitet        %8.3f ms %8.3f ms  = %.1fx / %.1fx der Rechner\n",
                        je_probe, cpu("BM_tisch_abfrage_je_probe"), je_probe / rechner,
                        cpu("BM_tisch_abfrage_je_probe") / r_cpu);
            std::printf("  Abfrage je Probe, einmal vorbereitet          %8.3f ms %8.3f ms  = %.1fx / %.1fx der Rechner\n",
                        vorbereitet, cpu("BM_tisch_abfrage_vorbereitet"), vorbereitet / rechner,
                        cpu("BM_tisch_abfrage_vorbereitet") / r_cpu);
        }
    }

private:
    std::map<std::string, double> m_zeiten, m_cpu;
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    datenbank_oeffnen(ordner.path());
    der_tisch() = tisch_aufbauen();

    const double alt = tisch_abrechnen(TSpielerzaehlung::abfrage_je_probe);
    const double vorbereitet = tisch_abrechnen(TSpielerzaehlung::abfrage_vorbereitet);
    const double neu = tisch_abrechnen(TSpielerzaehlung::belegung);
    const double rechner = tisch_abrechnen_rechner();
    std::printf("Tischmiete aller Spieler: %.2f (je Probe) / %.2f (vorbereitet) / %.2f (Belegung) / %.2f (Rechner)\n",
                alt, vorbereitet, neu, rechner);
    if (alt != neu || alt != rechner || alt != vorbereitet) {
        std::fprintf(stderr, "the two ways of counting players disagree\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    TVerhaeltnisbericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    benchmark::Shutdown();
    datenbank_schliessen();
    return 0;
}
