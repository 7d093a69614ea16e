// Pricing a whole table: 8 players who each stay 12 hours, once with one
// database query per sampled minute, once with the table's player rows read
// once per computation, and once as a billing run that reads the tariff once
// for the table. All runs must give the same amounts.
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

void BM_tisch_rechner(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tisch_abrechnen_rechner());
    state.counters["spieler"] = spielerzahl;
}
BENCHMARK(BM_tisch_rechner)->Unit(benchmark::kMillisecond);

// Prints the two times side by side with their ratio after the usual table.
class TVerhaeltnisbericht : public benchmark::ConsoleReporter
{
public:
    TVerhaeltnisbericht() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                m_zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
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
        const double je_aufruf = zeit("BM_tisch_belegung_je_aufruf");
        const double rechner = zeit("BM_tisch_rechner");
        if (je_probe > 0 && je_aufruf > 0 && rechner > 0)
            std::printf("8 Spieler x 12 h (Echtzeit): Abfrage je Probe %.3f ms; Belegung einmal je Aufruf %.3f ms "
                        "(Verhaeltnis %.1f); ein Rechner fuer den Tisch %.3f ms (Verhaeltnis %.1f)\n",
                        je_probe, je_aufruf, je_probe / je_aufruf, rechner, je_probe / rechner);
    }

private:
    std::map<std::string, double> m_zeiten;
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    datenbank_oeffnen(ordner.path());
    der_tisch() = tisch_aufbauen();

    const double alt = tisch_abrechnen(TSpielerzaehlung::abfrage_je_probe);
    const double neu = tisch_abrechnen(TSpielerzaehlung::belegung);
    const double rechner = tisch_abrechnen_rechner();
    std::printf("Tischmiete aller Spieler: %.2f (je Probe) / %.2f (Belegung) / %.2f (Rechner)\n", alt, neu, rechner);
    if (alt != neu || alt != rechner) {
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
