#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <random>

#include "core/datenstand.h"
#include "core/programmwerte.h"
#include "pricing/monatsrabatt.h"
#include "pricing/tarife.h"
#include "pricing/tischmiete.h"
#include "preisfixture.h"
#include "testhilfe/testhilfe.h"

using namespace preisfixture;

// The engine keeps what it read between computations: the tariff until the
// database changes, the table's players and members for one calculator, the
// profile slot for an hour. None of it may ever give another amount than
// reading everything afresh.
class tst_tarifspeicher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { programmwerte() = TProgrammwerte{}; }
    void stand_bewegt_sich_data();
    void stand_bewegt_sich();
    void neuer_preis_gilt_sofort_data();
    void neuer_preis_gilt_sofort();
    void wieder_geoeffnet_liest_neu();
    void mitglied_zweimal_am_tisch();
    void stopp_mit_eigenem_fenster();
    void profillauf_wie_einzeln_data();
    void profillauf_wie_einzeln();
};

namespace {
const QDate tag(2026, 12, 18); // a Friday
double tz(int h, int m, int s = 0)
{
    return zu_tageszahl(QDateTime(tag, QTime(h, m, s)));
}

TTischmieteOptionen optionen_ohne_schreiben()
{
    TTischmieteOptionen o;
    o.monatsrabatt_schreiben = false;
    return o;
}

// A second connection on the same file, as the cash sale has one.
struct TZweiteVerbindung
{
    explicit TZweiteVerbindung(const QSqlDatabase& erste)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(erste.databaseName());
        QVERIFY(db.open());
    }
    ~TZweiteVerbindung() { QSqlDatabase::removeDatabase(name); }
    QSqlDatabase db() const { return QSqlDatabase::database(name); }
    static inline const QString name = QStringLiteral("zweite");
};
}

void tst_tarifspeicher::stand_bewegt_sich_data()
{
    QTest::addColumn<bool>("andere_verbindung");
    QTest::addColumn<bool>("bewegt");
    QTest::newRow("eigenes Schreiben") << false << true;
    QTest::newRow("Schreiben einer anderen Verbindung") << true << true;
}

void tst_tarifspeicher::stand_bewegt_sich()
{
    QFETCH(bool, andere_verbindung);
    QFETCH(bool, bewegt);
    TTestumgebung u;
    TZweiteVerbindung zweite(u.db());
    const TDatenstand vorher = datenstand(u.db());
    QCOMPARE(datenstand(u.db()), vorher); // reading moves nothing
    QSqlQuery q(andere_verbindung ? zweite.db() : u.db());
    QVERIFY(q.exec("UPDATE Kennzahlen SET Wartezeit = 20"));
    QCOMPARE(!(datenstand(u.db()) == vorher), bewegt);
    // each connection counts as its own
    QVERIFY(datenstand(zweite.db()).verbindung != vorher.verbindung);
}

void tst_tarifspeicher::neuer_preis_gilt_sofort_data()
{
    QTest::addColumn<bool>("andere_verbindung");
    QTest::newRow("dieselbe Verbindung") << false;
    QTest::newRow("andere Verbindung") << true;
}

void tst_tarifspeicher::neuer_preis_gilt_sofort()
{
    QFETCH(bool, andere_verbindung);
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    const TSpielerzeile z = spieler_anlegen(1, tz(20, 0));
    QCOMPARE(tischmiete_berechnen(u.db(), z, tischnr, 0, tz(21, 0), optionen_ohne_schreiben()).betrag, 6.0);
    // the price window, the SQL console or the cash sale's connection change the tariff
    TZweiteVerbindung zweite(u.db());
    QSqlQuery q(andere_verbindung ? zweite.db() : u.db());
    QVERIFY(q.exec(QStringLiteral("UPDATE Tischfarben SET EinSpieler = 9 WHERE TypNr = %1").arg(typnr)));
    QCOMPARE(tischmiete_berechnen(u.db(), z, tischnr, 0, tz(21, 0), optionen_ohne_schreiben()).betrag, 9.0);
    QVERIFY(q.exec("UPDATE Kennzahlen SET Genauigkeit = 60, Nichtigkeitszeit = 0"));
    QCOMPARE(tischmiete_berechnen(u.db(), z, tischnr, 0, tz(20, 30), optionen_ohne_schreiben()).betrag, 9.0);
    QVERIFY(q.exec(QStringLiteral("UPDATE Tische SET TypNr = 99 WHERE Tischnummer = %1").arg(tischnr)));
    QVERIFY(!tischmiete_berechnen(u.db(), z, tischnr, 0, tz(21, 0), optionen_ohne_schreiben()).typ_vorhanden);
}

void tst_tarifspeicher::wieder_geoeffnet_liest_neu()
{
    // A database put in place by a restore is opened again under the same
    // name and file: its counters start afresh and must not meet the old ones.
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    const TSpielerzeile z = spieler_anlegen(1, tz(20, 0));
    QCOMPARE(tischmiete_berechnen(u.db(), z, tischnr, 0, tz(21, 0), optionen_ohne_schreiben()).betrag, 6.0);
    const QString datei = u.db().databaseName();
    datenbank_schliessen();
    {
        QSqlDatabase anders = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wiederherstellung"));
        anders.setDatabaseName(datei);
        QVERIFY(anders.open());
        QSqlQuery q(anders);
        QVERIFY(q.exec(QStringLiteral("UPDATE Tischfarben SET EinSpieler = 12 WHERE TypNr = %1").arg(typnr)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wiederherstellung"));
    datenbank_oeffnen(u.ordner());
    QCOMPARE(tischmiete_berechnen(u.db(), z, tischnr, 0, tz(21, 0), optionen_ohne_schreiben()).betrag, 12.0);
}

void tst_tarifspeicher::mitglied_zweimal_am_tisch()
{
    // Thresholds 1 h / 2 h / 3 h: the first stay of 90 minutes is recorded,
    // and the same member's second row at the table then has 150 minutes.
    TTestumgebung u;
    typ_anlegen(6, 12, 18, 24);
    genauigkeit_setzen(1, 0);
    spielsatz_setzen(1, 2, 3, 10, 20, 30);
    mitglied_anlegen(5, "Huber", "Anna", true);
    spielzeit_eintragen(5, 60, tz(12, 0));
    const TSpielerzeile a = spieler_anlegen(1, tz(19, 30), offene_stoppzeit, 5);
    const TSpielerzeile b = spieler_anlegen(2, tz(19, 30), offene_stoppzeit, 5);
    const double bis = tz(21, 0);
    TTischmieteOptionen o;
    const TTischmieteRechner rechner(u.db(), tischnr);
    const TTischmiete erste = rechner.berechnen(a, 0, bis, o);
    const TTischmiete zweite = rechner.berechnen(b, 0, bis, o);
    QCOMPARE(erste.monatsrabatt, 0.0);   // 60 minutes: not above one hour
    QCOMPARE(zweite.monatsrabatt, 20.0); // 60 + 90 minutes: above two hours
    // each as a fresh computation would have found it
    QSqlQuery q(u.db());
    QVERIFY(q.exec("DELETE FROM Monatsrabatt WHERE Spielzeit = 90"));
    QCOMPARE(tischmiete_berechnen(u.db(), b, tischnr, 0, bis, o).monatsrabatt, 0.0);
}

void tst_tarifspeicher::stopp_mit_eigenem_fenster()
{
    // a stopped player's discount looks back 30 days from its stop, not from the bill
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    genauigkeit_setzen(1, 0);
    spielsatz_setzen(1, 2, 3, 10, 20, 30);
    mitglied_anlegen(5, "Huber", "Anna", true);
    mitglied_anlegen(6, "Maier", "Max", true);
    spielzeit_eintragen(6, 200, tz(20, 30)); // counts only for a look-back ending after 20:30
    const TSpielerzeile laeuft = spieler_anlegen(1, tz(19, 0), offene_stoppzeit, 5);
    const TSpielerzeile gestoppt = spieler_anlegen(2, tz(19, 0), tz(20, 0), 6);
    const TTischmieteRechner rechner(u.db(), tischnr);
    const double bis = tz(21, 0);
    QCOMPARE(rechner.berechnen(laeuft, 0, bis, optionen_ohne_schreiben()).monatsrabatt, 0.0);
    QCOMPARE(rechner.berechnen(gestoppt, 0, bis, optionen_ohne_schreiben()).monatsrabatt, 0.0);
    const TSpielerzeile spaet = spieler_anlegen(3, tz(19, 0), tz(20, 45), 6);
    QCOMPARE(TTischmieteRechner(u.db(), tischnr).berechnen(spaet, 0, bis, optionen_ohne_schreiben()).monatsrabatt, 30.0);
}

void tst_tarifspeicher::profillauf_wie_einzeln_data()
{
    QTest::addColumn<double>("beginn");
    QTest::addColumn<double>("schritt");
    QTest::newRow("Minuten ab einer vollen Stunde") << tz(0, 0) << eine_minute;
    QTest::newRow("Minuten 86 ms vor der Stunde") << tz(17, 59, 59) + 0.9136 / 86400 << eine_minute;
    QTest::newRow("Millisekunden um die Stunde") << tz(18, 59, 59) << 0.0005 / 86400;
    QTest::newRow("über Mitternacht") << tz(23, 58) << 7.0 / 86400;
    QTest::newRow("eine Woche in Sekundenschritten") << tz(0, 0) << 1.0 / 86400;
}

void tst_tarifspeicher::profillauf_wie_einzeln()
{
    QFETCH(double, beginn);
    QFETCH(double, schritt);
    TPreisprofil profil{};
    for (size_t i = 0; i < profil.size(); ++i)
        profil[i] = double(i) / 10.0;
    TProfillauf lauf(profil);
    double t = beginn;
    const int schritte = schritt < 1.0 / 86400 ? 20000 : 7 * 1440 * (schritt < eine_minute ? 60 : 1) + 10;
    for (int i = 0; i < schritte; ++i) {
        if (lauf.wert(t) != preisprofil_wert(profil, t))
            QFAIL(qPrintable(QStringLiteral("Schritt %1, Moment %2").arg(i).arg(t, 0, 'f', 12)));
        t += schritt;
    }
    // moments may also go back
    std::mt19937 zufall(7);
    for (int i = 0; i < 5000; ++i) {
        const double m = beginn + double(zufall() % 1000000) / 100000.0;
        QCOMPARE(lauf.wert(m), preisprofil_wert(profil, m));
    }
}

QTEST_GUILESS_MAIN(tst_tarifspeicher)
#include "tst_tarifspeicher.moc"
