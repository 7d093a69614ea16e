// The queries of a hall after five years, each beside its old form: the
// motivation gauge, the cash-sale period lists, totals and deletes, the
// member play-time overview and the start-up housekeeping. The database is
// written by the five-year generator; "ohne Indizes" is a copy of it without
// the indexes the new forms use, queried the old way.
//
//   bench_fuenfjahre [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/haushalt.h"
#include "floor/motivation.h"
#include "fuenfjahre.h"
#include "pricing/monatsrabatt.h"
#include "sales/barverkauf.h"

namespace {
// The generator, the queries and the housekeeping all take this moment as now, so the results do
// not depend on the day of the run.
const QDateTime t_jetzt(QDate(2026, 12, 16), QTime(12, 0));
const QString ohne = QStringLiteral("ohne_indizes");
// Dropped wherever the old state is measured. The drops use IF EXISTS, so a name that no longer
// matches the schema passes without an error and its index stays in the comparison.
const QStringList neue_indizes{"Monatsrabatt_spieldatum", "Tischstat_eintragungsdatum", "Tischspieler_startzeit",
                               "Warteliste_zeit", "Barverkaeufe_erfassung"};

// Now as a day number with the time of day as its fraction, so J() - 30 is the same hour thirty
// days earlier.
double J()
{
    return zu_tageszahl(t_jetzt);
}

// With false Qt only looks up the connection and does not try to open it; main must have opened it
// before a benchmark asks.
QSqlDatabase ohne_indizes()
{
    return QSqlDatabase::database(ohne, false);
}

// The statement is added to the error text, because main prints nothing but that text when it
// gives up.
void sql(QSqlDatabase db, const QString& text)
{
    QSqlQuery q(db);
    if (!q.exec(text))
        throw TDatenbankfehler(q.lastError().text() + QStringLiteral("\n") + text);
}

QSqlDatabase einfach_oeffnen(const QString& name, const QString& datei)
{
    // a plain connection: datenbank_oeffnen would put the indexes back
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(datei);
    if (!db.open())
        throw TDatenbankfehler(db.lastError().text());
    // Set explicitly so that commits wait for the disk; the delete times of the housekeeping
    // include this wait.
    sql(db, QStringLiteral("PRAGMA synchronous=FULL"));
    return db;
}

// ---- the old forms, as the program had them ---------------------------------

double motivation_alt(QSqlDatabase db)
{
    // NULL and 0 both count as open. NOT applied to the column is an expression that a plain index
    // on it cannot answer, so the whole table is read, however few bills are open.
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Betrag), SUM(DrinksundSnacks) FROM Tischabrechnung "
                                         "WHERE Abgerechnet IS NULL OR NOT Abgerechnet"),
                          db);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0;
}

// Seven days with both ends counted, hence -6. The old and new forms get the same selection, so
// they cover the same period.
TBarverkaufsauswahl letzte_woche()
{
    TBarverkaufsauswahl a;
    a.bis = t_jetzt.date();
    a.von = a.bis.addDays(-6);
    return a;
}

// BETWEEN includes its upper end, and the <> takes it out again: with the day after bis bound as
// :pbisdatum, a sale at exactly the following midnight does not count. The spaces at both ends let
// the text be joined between SELECT and ORDER BY.
const QString zeitraum_alt = QStringLiteral(" WHERE Erfassung BETWEEN :pvondatum AND :pbisdatum AND Erfassung <> :pbisdatum"
                                            " AND Kunde BETWEEN :pvonkunde AND :pbiskunde ");

// Binding by name fills both places where :pbisdatum occurs. The customer range from 0 to the
// largest 32-bit int stands for all customers, though a row whose Kunde is NULL fails the BETWEEN.
void zeitraum_alt_binden(QSqlQuery& q, const TBarverkaufsauswahl& a)
{
    q.bindValue(QStringLiteral(":pvondatum"), zu_tageszahl(a.von));
    q.bindValue(QStringLiteral(":pbisdatum"), zu_tageszahl(a.bis.addDays(1)));
    q.bindValue(QStringLiteral(":pvonkunde"), 0);
    q.bindValue(QStringLiteral(":pbiskunde"), 2147483647);
}

int barverkaeufe_alt(QSqlDatabase db)
{
    // DISTINCT folds rows that agree in all the selected columns into one, so several article rows
    // of a sale count once.
    QSqlQuery q = abfrage(QStringLiteral("SELECT DISTINCT Erfassung, Periode_bv, Barverkauf_nr, Kunde, Kundenname, "
                                         "Gesamtbetrag, MWSTABetrag, MWSTBBetrag, MWSTCBetrag FROM Barverkaeufe")
                              + zeitraum_alt + QStringLiteral("ORDER BY Erfassung DESC"),
                          db);
    zeitraum_alt_binden(q, letzte_woche());
    ausfuehren(q);
    int n = 0;
    // SQLite delivers rows only as they are asked for, so the query has to be stepped to its end
    // for its full cost to show.
    while (q.next())
        ++n;
    return n;
}

double periodensumme_alt(QSqlDatabase db)
{
    // Adds up the single article rows, so no DISTINCT here. A week without sales gives NULL and
    // thus 0.
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Menge * Preis) AS Gesamt FROM Barverkaeufe") + zeitraum_alt, db);
    zeitraum_alt_binden(q, letzte_woche());
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0;
}

// deleting sales older than a date before the first sale: nothing goes, so it can run again and again
int barverkauf_loeschen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Barverkaeufe WHERE Erfassung < :pdatum"), db);
    // 2190 days back, beyond the five years generated. Both benchmarks of the pair run this same
    // statement and differ only in the connection.
    q.bindValue(QStringLiteral(":pdatum"), J() - 6 * 365.0);
    ausfuehren(q);
    return q.numRowsAffected();
}

// three queries per member: the grouped hours, then the discount of each
std::vector<TMonatsrabattZeile> uebersicht_alt(QSqlDatabase db, double seit, double jetzt)
{
    // The cast keeps the division from being done in integers: 90 minutes give 1.5 hours, not 1.
    // The join drops members without play in the period as well as play rows without a member.
    QSqlQuery q = abfrage(QStringLiteral("SELECT m.Mitgliedsnummer, m.Nachname, m.Vorname, "
                                         "CAST(SUM(r.Spielzeit) AS FLOAT) / 60 AS Stunden "
                                         "FROM Monatsrabatt r, Mitglieder m "
                                         "WHERE r.Mitglied = m.Mitgliedsnummer AND r.Spieldatum >= :pseit "
                                         "GROUP BY m.Mitgliedsnummer, m.Nachname, m.Vorname "
                                         "ORDER BY m.Nachname, m.Vorname, m.Mitgliedsnummer"),
                          db);
    q.bindValue(QStringLiteral(":pseit"), seit);
    ausfuehren(q);
    std::vector<TMonatsrabattZeile> zeilen;
    while (q.next()) {
        TMonatsrabattZeile z;
        z.Mitgliedsnummer = q.value(0).toInt();
        z.Nachname = q.value(1).toString();
        z.Vorname = q.value(2).toString();
        z.Spielzeit = q.value(3).toDouble();
        zeilen.push_back(std::move(z));
    }
    // Closes the reading statement before the queries per member start on the same connection.
    q.finish();
    // The cost that grows with the hall: each member found causes further queries of its own.
    for (TMonatsrabattZeile& z : zeilen)
        z.Monatsrabatt = monatsrabatt_prozent(db, z.Mitgliedsnummer, jetzt);
    return zeilen;
}

// ---- benchmarks ---------------------------------------------------------------

void BM_anzeige_neu(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(umsaetze_lesen(true, {}, J(), rudovavo()).tische);
}
// The summary in TBericht finds its figures by the names BM_<pair>_neu and BM_<pair>_alt. Arg or
// Iterations would append a suffix to the name, and the pair would show zeros there.
BENCHMARK(BM_anzeige_neu)->Unit(benchmark::kMillisecond);

// New forms read through rudovavo(), the program's connection, old forms through the copy without
// indexes, so a pair shows the changed query and the missing indexes together.
void BM_anzeige_alt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(motivation_alt(ohne_indizes()));
}
BENCHMARK(BM_anzeige_alt)->Unit(benchmark::kMillisecond);

void BM_barliste_neu(benchmark::State& state)
{
    // The selection is built inside the loop here and in the old form, so its small cost falls on
    // both sides alike.
    for (auto _ : state)
        benchmark::DoNotOptimize(barverkaeufe_lesen(letzte_woche(), rudovavo()).size());
}
BENCHMARK(BM_barliste_neu)->Unit(benchmark::kMillisecond);

void BM_barliste_alt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barverkaeufe_alt(ohne_indizes()));
}
BENCHMARK(BM_barliste_alt)->Unit(benchmark::kMillisecond);

void BM_barsumme_neu(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barverkauf_periodensumme(letzte_woche(), rudovavo()));
}
BENCHMARK(BM_barsumme_neu)->Unit(benchmark::kMillisecond);

void BM_barsumme_alt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(periodensumme_alt(ohne_indizes()));
}
BENCHMARK(BM_barsumme_alt)->Unit(benchmark::kMillisecond);

void BM_barloeschen_neu(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barverkauf_loeschen(rudovavo()));
}
BENCHMARK(BM_barloeschen_neu)->Unit(benchmark::kMillisecond);

// Unlike the other pairs, the statement is the same on both sides, so the difference comes from
// the database alone.
void BM_barloeschen_alt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barverkauf_loeschen(ohne_indizes()));
}
BENCHMARK(BM_barloeschen_alt)->Unit(benchmark::kMillisecond);

void BM_spielzeit_neu(benchmark::State& state)
{
    // The number of members is shown as a counter; if it differs between the new and the old form,
    // the two did not do the same work.
    size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            n = monatsrabatt_uebersicht(rudovavo(), J() - 30, TMonatsrabattSortierung::nachname, J()).size());
    state.counters["mitglieder"] = double(n);
}
BENCHMARK(BM_spielzeit_neu)->Unit(benchmark::kMillisecond);

void BM_spielzeit_alt(benchmark::State& state)
{
    size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = uebersicht_alt(ohne_indizes(), J() - 30, J()).size());
    state.counters["mitglieder"] = double(n);
}
BENCHMARK(BM_spielzeit_alt)->Unit(benchmark::kMillisecond);

// ---- housekeeping: deletes run once per copy, so timed by hand -----------------

struct THaushaltszeiten
{
    // wall-clock and processor time in ms
    double erster_start = 0, erster_start_cpu = 0;   // the whole backlog of five years
    // haushalt_messen fills these fields by position, so their order must match its return
    // statement.
    double naechster_tag = 0, naechster_tag_cpu = 0; // one day later: one day's rows
};

// User and system time of the whole process, all threads included. The value counts from the start
// of the process, so only the difference of two readings means anything: 2 s and 500,000 µs read
// as 2500 ms.
double cpu_ms()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3
        + (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
}

// Deletes the backlog and then one more day's rows, three times, each on a fresh copy of vorlage
// because a delete leaves nothing for the next run. Returns medians, so a single disturbed run
// does not count.
THaushaltszeiten haushalt_messen(const QString& vorlage, bool indizes)
{
    std::vector<double> erst, danach, erst_cpu, danach_cpu;
    for (int lauf = 0; lauf < 3; ++lauf) {
        QTemporaryDir d;
        const QString datei = d.filePath(QStringLiteral("h.sqlite"));
        QFile::copy(vorlage, datei);
        const QString name = QStringLiteral("haushalt_bench");
        {
            QSqlDatabase db = einfach_oeffnen(name, datei);
            // The indexes go before the timer starts, so dropping them is not part of the measured
            // time.
            if (!indizes)
                for (const QString& i : neue_indizes)
                    sql(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(i));
            QElapsedTimer t;
            t.start();
            double c = cpu_ms();
            altdaten_loeschen(t_jetzt, 40, db);
            erst.push_back(double(t.nsecsElapsed()) / 1e6);
            erst_cpu.push_back(cpu_ms() - c);
            // Both clocks start anew for the second delete. It runs on the database the first has
            // already cleared, so only what fell due within one more day is left.
            t.restart();
            c = cpu_ms();
            altdaten_loeschen(t_jetzt.addDays(1), 40, db);
            danach.push_back(double(t.nsecsElapsed()) / 1e6);
            danach_cpu.push_back(cpu_ms() - c);
        }
        // The block above has ended by now and with it the handle db; Qt warns of a connection
        // still in use otherwise. Removing it also frees the name for the next run.
        QSqlDatabase::removeDatabase(name);
    }
    // Each series is sorted by itself, so the wall and processor medians can come from different
    // runs. Index 1 is the middle of three: 12, 15, 40 gives 15.
    for (auto* v : {&erst, &danach, &erst_cpu, &danach_cpu})
        std::sort(v->begin(), v->end());
    return {erst[1], erst_cpu[1], danach[1], danach_cpu[1]};
}

// The same backlog in steps, as the start runs it: the whole time, and the
// longest single step, which is the longest a write of the counter waits.
struct TSchrittzeiten
{
    // All figures come from one and the same run, so they can be set against each other.
    double gesamt = 0, gesamt_cpu = 0, laengster = 0, median = 0;
    int schritte = 0;
};

TSchrittzeiten schritte_messen(const QString& vorlage)
{
    std::vector<TSchrittzeiten> laeufe;
    for (int lauf = 0; lauf < 3; ++lauf) {
        QTemporaryDir d;
        const QString datei = d.filePath(QStringLiteral("s.sqlite"));
        QFile::copy(vorlage, datei);
        const QString name = QStringLiteral("schritte_bench");
        {
            QSqlDatabase db = einfach_oeffnen(name, datei);
            std::vector<double> dauer;
            QElapsedTimer gesamt, schritt;
            THaushaltsschritte schritte;
            // Called after each step. The time runs from the end of the previous step, so whatever
            // happens between two steps counts towards the later one. The lambda holds references
            // to dauer and schritt, which therefore have to outlive the deletion.
            schritte.nach_schritt = [&] {
                dauer.push_back(double(schritt.nsecsElapsed()) / 1e6);
                schritt.restart();
                return true;
            };
            gesamt.start();
            schritt.start();
            const double c = cpu_ms();
            const THaushaltErgebnis e = altdaten_schrittweise_loeschen(t_jetzt, 40, db, schritte);
            TSchrittzeiten z;
            z.gesamt = double(gesamt.nsecsElapsed()) / 1e6;
            z.gesamt_cpu = cpu_ms() - c;
            z.schritte = e.schritte;
            std::sort(dauer.begin(), dauer.end());
            // After sorting the last entry is the longest step. Without any step both figures are
            // 0; with an even number the upper of the two middle values is taken, the third of
            // four.
            z.laengster = dauer.empty() ? 0 : dauer.back();
            z.median = dauer.empty() ? 0 : dauer[dauer.size() / 2];
            laeufe.push_back(z);
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Whole runs are ordered by wall time and the middle one returned, so its longest step and
    // median belong to its total.
    std::sort(laeufe.begin(), laeufe.end(), [](const auto& a, const auto& b) { return a.gesamt < b.gesamt; });
    return laeufe[1];
}

// Prints the usual console output while the benchmarks run, notes their times on the side and sets
// old and new against each other at the end.
class TBericht : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as mean and median are passed over. If a benchmark is repeated, its last
        // repetition overwrites the earlier ones.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                // Adjusted times are per iteration in the unit of the benchmark; the summary's ms
                // heading holds because all of them are registered with kMillisecond.
                m_zeiten[r.benchmark_name()] = r.GetAdjustedRealTime();
                m_cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const struct
        {
            const char* name;
            const char* text;
        } paare[] = {{"anzeige", "Motivationsanzeige (offene Rechnungen)"},
                     {"barliste", "Barverkäufe einer Woche, alle Kunden"},
                     {"barsumme", "Summe der Barverkäufe einer Woche"},
                     {"barloeschen", "Barverkäufe löschen (nichts so alt)"},
                     {"spielzeit", "Spielzeit-Übersicht der Mitglieder (30 Tage)"}};
        // processor time first: on a shared machine the wall clock also counts waiting for the others
        std::printf("\n%-46s %11s %11s %8s   %11s %11s\n", "Fünf-Jahres-Halle (ms)", "neu CPU", "alt CPU", "alt/neu",
                    "neu Uhr", "alt Uhr");
        // A benchmark that the filter left out is missing from the maps, and operator[] then
        // supplies 0. The row is still printed, and the check for 0 avoids the division. With 0.5
        // ms new and 10 ms old the factor reads 20.0x.
        for (const auto& p : paare) {
            const std::string n = std::string("BM_") + p.name + "_neu", a = std::string("BM_") + p.name + "_alt";
            std::printf("%-46s %11.3f %11.3f %7.1fx   %11.3f %11.3f\n", p.text, m_cpu[n], m_cpu[a],
                        m_cpu[n] > 0 ? m_cpu[a] / m_cpu[n] : 0.0, m_zeiten[n], m_zeiten[a]);
        }
    }

private:
    std::map<std::string, double> m_zeiten, m_cpu;
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark options out of argv before anything is generated.
    benchmark::Initialize(&argc, argv);
    try {
        QTemporaryDir mit, ohne_ordner;
        const TFuenfjahreBericht b = fuenfjahre_erzeugen(mit.path(), t_jetzt);
        std::printf("Fünf-Jahres-Datenbank: %lld Zeilen in %lld ms\n", static_cast<long long>(b.zeilen),
                    static_cast<long long>(b.millisekunden));
        const QString vorlage = mit.filePath(QStringLiteral("Rudovavo/Rudovavo.sqlite"));
        const QString kopie = ohne_ordner.filePath(QStringLiteral("ohne.sqlite"));
        // Copied before anything is deleted or dropped, so both sides of the comparison start from
        // the same rows.
        QFile::copy(vorlage, kopie);

        // The housekeeping is not registered as a benchmark, so it runs whatever the filter says.
        // It comes before vorlage is opened as the program's database and works on copies, so the
        // queries below still find all rows.
        const THaushaltszeiten h_mit = haushalt_messen(vorlage, true);
        const THaushaltszeiten h_ohne = haushalt_messen(vorlage, false);
        const TSchrittzeiten h_schritte = schritte_messen(vorlage);

        // Opens the connection the new forms reach through rudovavo(); the benchmarks must not run
        // before it.
        datenbank_oeffnen(mit.path());
        QSqlDatabase o = einfach_oeffnen(ohne, kopie);
        for (const QString& i : neue_indizes)
            sql(o, QStringLiteral("DROP INDEX IF EXISTS %1").arg(i));

        TBericht bericht;
        // Finalize is called at the end of this run, so its table stands above the housekeeping
        // lines, which use the same column widths to continue it.
        benchmark::RunSpecifiedBenchmarks(&bericht);
        std::printf("%-46s %11.1f %11.1f %7.1fx   %11.1f %11.1f\n", "Start-Aufräumen, ganzer Rückstand (einmal)",
                    h_mit.erster_start_cpu, h_ohne.erster_start_cpu,
                    h_mit.erster_start_cpu > 0 ? h_ohne.erster_start_cpu / h_mit.erster_start_cpu : 0.0,
                    h_mit.erster_start, h_ohne.erster_start);
        std::printf("%-46s %11.1f %11.1f %7.1fx   %11.1f %11.1f\n", "Start-Aufräumen am nächsten Tag",
                    h_mit.naechster_tag_cpu, h_ohne.naechster_tag_cpu,
                    h_mit.naechster_tag_cpu > 0 ? h_ohne.naechster_tag_cpu / h_mit.naechster_tag_cpu : 0.0,
                    h_mit.naechster_tag, h_ohne.naechster_tag);
        // Sets the longest single step against the time of the same backlog deleted in one go,
        // which is the first start measured with indexes.
        std::printf("\nStart-Aufräumen in Schritten (wie beim Start): %d Schritte, %.1f ms CPU, %.1f ms Uhr;\n"
                    "  ein Schritt sperrt Schreiber höchstens %.1f ms (Median %.1f ms), in einem Zug %.1f ms\n",
                    h_schritte.schritte, h_schritte.gesamt_cpu, h_schritte.gesamt, h_schritte.laengster,
                    h_schritte.median, h_mit.erster_start);
    } catch (const TDatenbankfehler& f) {
        // Database errors from generating, copying or measuring end here with their text and exit
        // code 1.
        std::fprintf(stderr, "%s\n", qPrintable(f.text()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
