// Check-in, check-out, wages and takings of a shift, wage sums, employee rows.
#include <QtTest>

#include "core/datum.h"
#include "core/rechte.h"
#include "staff/zeiterfassung.h"
#include "staffhilfe.h"
#include "testhilfe/testhilfe.h"

namespace {
// Tests the time recording behind the staff windows by calling its functions directly on a fresh
// database per test. The usual path is to create an employee, check in, move the test clock, check
// out, and compare the returned values with the stored shift. Refusals are compared by their
// reason code, mostly followed by a look at the tables to show that nothing was changed. Takings
// are inserted as rows with a time of their own, so it depends on the clock at check-in and
// check-out which of them a shift receives.
const QDateTime achtzehn(QDate(2026, 12, 16), QTime(18, 0));
// Gives the day number for a time in December 2026, by default on the 16th. Tests on other days
// have to pass the day, or their rows fall outside the shift they are meant for.
double um(int stunde, int minute, int tag = 16)
{
    return zu_tageszahl(QDateTime(QDate(2026, 12, tag), QTime(stunde, minute)));
}
}

class tst_zeiterfassung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void schicht_18_bis_2345();
    void dauer_data();
    void dauer();
    void zweite_anmeldung_ohne_abmeldung();
    void umsatz_mit_stornos_und_grenzen();
    void abmelden_ohne_anmeldung();
    void lohnsumme_ohne_offene_schicht();
    void angemeldete_und_nachricht();
    void mitarbeiter_pflegen_data();
    void mitarbeiter_pflegen();
    void umbenennen_nimmt_schichten_mit();
    void schichten_bearbeiten_und_loeschen();
};

// Checks the same shift twice: in the values handed back through the pointer, and in the row read
// from the database.
void tst_zeiterfassung::schicht_18_bis_2345()
{
    TTestumgebung u(achtzehn);
    mitarbeiter_anlegen("Huber", "Eva", 10, 1, 0.5);
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    u.uhr.setzen(QDateTime(QDate(2026, 12, 16), QTime(23, 45)));
    TAbmeldung a;
    QVERIFY(mitarbeiter_abmelden("Huber", "Eva", &a).ok());
    QCOMPARE(a.Stunden, 5.75);
    QCOMPARE(a.dauer, QString("05:45"));
    QCOMPARE(a.Gehalt, 60.38); // (1 + 10 - 0.5) * 5.75 = 60.375, halves to even
    QCOMPARE(a.Bonus, 1.0);
    QCOMPARE(a.Manko, 0.5);
    QCOMPARE(a.Anmeldung, um(18, 0));
    QCOMPARE(a.Abmeldung, um(23, 45));
    const auto s = alle_schichten();
    QCOMPARE(s.size(), 1);
    QVERIFY(s.at(0).Abgemeldet);
    QCOMPARE(s.at(0).Stunden, 5.75);
    QCOMPARE(s.at(0).Gehalt, 60.38);
    QCOMPARE(s.at(0).Stundenlohn, 10.0);
}

// Minutes are cut off, not rounded: 0.01 h is 0.6 minutes and gives 00:00, and 12.99 h is 12 h
// 59.4 min and gives 12:59. Hours run on past 24, so 100.25 becomes 100:15. Negative values and
// nan give 00:00.
void tst_zeiterfassung::dauer_data()
{
    QTest::addColumn<double>("stunden");
    QTest::addColumn<QString>("text");
    QTest::newRow("5.75") << 5.75 << "05:45";
    QTest::newRow("0") << 0.0 << "00:00";
    QTest::newRow("0.01") << 0.01 << "00:00";
    QTest::newRow("1.5") << 1.5 << "01:30";
    QTest::newRow("12.99") << 12.99 << "12:59";
    QTest::newRow("100.25") << 100.25 << "100:15";
    QTest::newRow("negativ") << -3.0 << "00:00";
    QTest::newRow("nan") << qQNaN() << "00:00";
}

void tst_zeiterfassung::dauer()
{
    QFETCH(double, stunden);
    QFETCH(QString, text);
    QCOMPARE(dauer_text(stunden), text);
}

void tst_zeiterfassung::zweite_anmeldung_ohne_abmeldung()
{
    TTestumgebung u(achtzehn);
    mitarbeiter_anlegen("Huber", "Eva", 10, 0, 0);
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", true).ok());
    u.uhr.vorstellen(3600);
    const TErgebnis e = mitarbeiter_anmelden("Huber", "Eva", false);
    QCOMPARE(e.grund, int(zeitgrund::schon_angemeldet));
    // The result carries the start of the open shift, 18:00, and not the time of the refused
    // attempt an hour later.
    QCOMPARE(e.datum(0).toDouble(), um(18, 0));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM MitarbeiterAbrechnung").toInt(), 1);
    // Still 1 from the first check-in; the refused call passed false and must not overwrite it.
    QCOMPARE(u.wert("SELECT Nachricht FROM MitarbeiterAbrechnung").toInt(), 1);
    QCOMPARE(mitarbeiter_anmelden("Niemand", "Nie", false).grund, int(zeitgrund::kein_mitarbeiter));
}

// Each row has two amounts: the second one alone makes up Artikelumsatz, and both together make up
// Gesamtumsatz. Rows exactly at check-in or check-out count, those a minute outside do not, and
// cancellations are subtracted.
void tst_zeiterfassung::umsatz_mit_stornos_und_grenzen()
{
    TTestumgebung u(achtzehn);
    mitarbeiter_anlegen("Huber", "Eva", 10, 0, 0);
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    tischabrechnung_anlegen(um(17, 59), 100, 100);  // before the shift
    tischabrechnung_anlegen(um(18, 0), 20, 5);      // at check-in: counts
    tischabrechnung_anlegen(um(20, 0), 30, 7.5);
    tischabrechnung_anlegen(um(21, 0), -12.5, -2.5); // a cancellation
    tischabrechnung_anlegen(um(22, 0), 0.004, 0.004); // at check-out: counts
    tischabrechnung_anlegen(um(22, 1), 50, 50);    // after check-out
    u.uhr.setzen(QDateTime(QDate(2026, 12, 16), QTime(22, 0)));
    TAbmeldung a;
    QVERIFY(mitarbeiter_abmelden("Huber", "Eva", &a).ok());
    // T = cents of 37.504 = 37.5, D = cents of 10.004 = 10
    QCOMPARE(a.Artikelumsatz, 10.0);
    // Each sum is rounded to cents before they are added: 37.5 + 10 = 47.5. Adding first would
    // give 47.508 and thus 47.51; the row with 0.004 is there to show this difference.
    QCOMPARE(a.Gesamtumsatz, 47.5);
    QCOMPARE(u.wert("SELECT Gesamtumsatz FROM MitarbeiterAbrechnung").toDouble(), 47.5);
    QCOMPARE(u.wert("SELECT Artikelumsatz FROM MitarbeiterAbrechnung").toDouble(), 10.0);
}

void tst_zeiterfassung::abmelden_ohne_anmeldung()
{
    TTestumgebung u(achtzehn);
    mitarbeiter_anlegen("Huber", "Eva", 10, 0, 0);
    QCOMPARE(mitarbeiter_abmelden("Huber", "Eva").grund, int(zeitgrund::keine_anmeldung));
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    u.uhr.vorstellen(60);
    QVERIFY(mitarbeiter_abmelden("Huber", "Eva").ok());
    // The shift is closed now, so a second check-out finds no open one and is refused just like
    // one without any check-in.
    QCOMPARE(mitarbeiter_abmelden("Huber", "Eva").grund, int(zeitgrund::keine_anmeldung));
}

// Huber has two closed shifts on two days and an open one, Abel only an open one. The sums may
// contain just the closed shifts, which leaves a single row for Huber.
void tst_zeiterfassung::lohnsumme_ohne_offene_schicht()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    mitarbeiter_anlegen("Huber", "Eva", 10, 0, 0);
    mitarbeiter_anlegen("Abel", "Tom", 12, 0, 0);
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    QVERIFY(mitarbeiter_anmelden("Abel", "Tom", false).ok());
    u.uhr.setzen(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    // Falls between 10:00 and 12:00 on the 15th, so Huber's first shift gets these takings and the
    // second has none.
    tischabrechnung_anlegen(um(11, 0, 15), 40, 10);
    QVERIFY(mitarbeiter_abmelden("Huber", "Eva").ok());
    u.uhr.setzen(QDateTime(QDate(2026, 12, 16), QTime(23, 0)));
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    u.uhr.setzen(QDateTime(QDate(2026, 12, 16), QTime(23, 30)));
    QVERIFY(mitarbeiter_abmelden("Huber", "Eva").ok());
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok()); // open: not counted
    // Tom's shift is still open: not counted at all
    const auto summen = lohnsummen(QDate(2026, 12, 15), QDate(2026, 12, 16));
    QCOMPARE(summen.size(), 1);
    QCOMPARE(summen.at(0).Nachname, QString("Huber"));
    // 10:00 to 12:00 and 23:00 to 23:30 make 2 + 0.5 hours; at a rate of 10 that is a wage of 25.
    QCOMPARE(summen.at(0).Stunden, 2.5);
    QCOMPARE(summen.at(0).Gehalt, 25.0);
    QCOMPARE(summen.at(0).Gesamtumsatz, 50.0);
    // The share of articles in percent: 10 of 40 + 10 = 50 is 20.
    QCOMPARE(summen.at(0).Gesamt_zu_Artikel(), 20.0);
    const auto schichten = schichten_im_zeitraum("Huber", "Eva", QDate(2026, 12, 15), QDate(2026, 12, 16));
    QCOMPARE(schichten.size(), 2);
    QVERIFY(schichten.at(0).Anmeldung > schichten.at(1).Anmeldung); // newest first
    QCOMPARE(schichten.at(0).Gesamt_zu_Artikel(), 0.0);             // no takings: 0, not nan
    // the last day counts to its end, the day before the first does not
    QCOMPARE(lohnsummen(QDate(2026, 12, 16), QDate(2026, 12, 16)).value(0).Stunden, 0.5);
    QVERIFY(lohnsummen(QDate(2026, 12, 10), QDate(2026, 12, 14)).isEmpty());
}

void tst_zeiterfassung::angemeldete_und_nachricht()
{
    TTestumgebung u(achtzehn);
    mitarbeiter_anlegen("Huber", "Eva", 10, 0, 0, "Bitte Kasse zählen");
    mitarbeiter_anlegen("Abel", "Tom", 12, 0, 0);
    // Sorted by last name, so Abel comes first although he was created second; the two names are
    // joined with two blanks.
    QCOMPARE(mitarbeiter_lesen().value(0).anzeigename(), QString("Abel  Tom"));
    QVERIFY(angemeldete_mitarbeiter().isEmpty());
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", true).ok());
    QCOMPARE(angemeldete_mitarbeiter().size(), 1);
    QCOMPARE(angemeldete_mitarbeiter().at(0).Vorname, QString("Eva"));
    QVERIFY(nachricht_gelesen_setzen("Huber", "Eva", true).ok());
    QCOMPARE(u.wert("SELECT Nachricht_gelesen FROM Mitarbeiter WHERE Vorname = 'Eva'").toInt(), 1);
    QVERIFY(nachricht_gelesen_setzen("Huber", "Eva", false).ok());
    QCOMPARE(u.wert("SELECT Nachricht_gelesen FROM Mitarbeiter WHERE Vorname = 'Eva'").toInt(), 0);
    // An unknown employee is reported, not passed over as an update that touched no row.
    QCOMPARE(nachricht_gelesen_setzen("Huber", "Nie", true).grund, int(zeitgrund::kein_mitarbeiter));
}

// The reason 0 means success. The limit satz_hoechstwert itself is still valid. The bad values are
// spread over all three columns, so leaving out the check of any one of them makes a row fail.
void tst_zeiterfassung::mitarbeiter_pflegen_data()
{
    QTest::addColumn<double>("lohn");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<double>("manko");
    QTest::addColumn<int>("grund");
    QTest::newRow("gueltig") << 12.5 << 1.0 << 0.0 << 0;
    QTest::newRow("grenze") << satz_hoechstwert << 0.0 << 0.0 << 0;
    QTest::newRow("zu hoch") << satz_hoechstwert + 1 << 0.0 << 0.0 << int(zeitgrund::zahl_ungueltig);
    QTest::newRow("negativ") << 10.0 << -1.0 << 0.0 << int(zeitgrund::zahl_ungueltig);
    QTest::newRow("inf") << qInf() << 0.0 << 0.0 << int(zeitgrund::zahl_ungueltig);
    QTest::newRow("nan") << 10.0 << 0.0 << qQNaN() << int(zeitgrund::zahl_ungueltig);
}

void tst_zeiterfassung::mitarbeiter_pflegen()
{
    QFETCH(double, lohn);
    QFETCH(double, bonus);
    QFETCH(double, manko);
    QFETCH(int, grund);
    TTestumgebung u(achtzehn);
    TMitarbeiter m{"Huber", "Eva", lohn, bonus, manko, "Hallo", false};
    // std::nullopt as the old record means a new employee; passing an existing record changes that
    // one.
    QCOMPARE(mitarbeiter_speichern(std::nullopt, m).grund, grund);
    // A refused record must not leave a row behind.
    QCOMPARE(mitarbeiter_lesen().size(), grund == 0 ? 1 : 0);
}

void tst_zeiterfassung::umbenennen_nimmt_schichten_mit()
{
    TTestumgebung u(achtzehn);
    TMitarbeiter m{"Huber", "Eva", 10, 0, 0, {}, false};
    QVERIFY(mitarbeiter_speichern(std::nullopt, m).ok());
    QCOMPARE(mitarbeiter_speichern(std::nullopt, m).grund, int(zeitgrund::name_doppelt));
    // A last name made only of blanks counts as empty.
    QCOMPARE(mitarbeiter_speichern(std::nullopt, TMitarbeiter{" ", "x", 0, 0, 0, {}, false}).grund,
             int(zeitgrund::name_leer));
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    TMitarbeiter neu = m;
    neu.Nachname = "Maier";
    // m says which employee is meant and neu what he becomes. The rename is made while the shift
    // is open; if the shift kept the old name, the check-out as "Maier" below would not find it.
    QVERIFY(mitarbeiter_speichern(m, neu).ok());
    QCOMPARE(u.wert("SELECT Nachname FROM MitarbeiterAbrechnung").toString(), QString("Maier"));
    // not deleted while checked in: the open shift could never be closed
    QCOMPARE(mitarbeiter_loeschen("Maier", "Eva").grund, int(zeitgrund::schon_angemeldet));
    QCOMPARE(mitarbeiter_lesen().size(), 1);
    u.uhr.vorstellen(3600);
    QVERIFY(mitarbeiter_abmelden("Maier", "Eva").ok());
    // without the right nothing changes
    aktuelle_rechte().administrator = false;
    // All rights but one are granted, so the refusals below can only come from the missing
    // Lohnkalkulation. The administrator flag is turned off as well, so that it cannot stand in
    // for the right.
    aktuelle_rechte().recht.fill(true);
    aktuelle_rechte().recht[size_t(TRecht::Lohnkalkulation)] = false;
    QCOMPARE(mitarbeiter_loeschen("Maier", "Eva").grund, int(zeitgrund::kein_recht));
    // The limit lies years after the shift, so without the check of the right it would be deleted
    // and the count below would be 0.
    QCOMPARE(schichten_loeschen_vor(QDate(2030, 1, 1)).grund, int(zeitgrund::kein_recht));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM MitarbeiterAbrechnung").toInt(), 1);
}

// Enters two shifts by hand, on the 1st and the 10th, then edits and deletes them. An existing
// shift is addressed by last name, first name and check-in time.
void tst_zeiterfassung::schichten_bearbeiten_und_loeschen()
{
    TTestumgebung u(achtzehn);
    mitarbeiter_anlegen("Huber", "Eva", 10, 0, 0);
    TSchicht s;
    s.Nachname = "Huber";
    s.Vorname = "Eva";
    s.Anmeldung = um(8, 0, 1);
    s.Abmeldung = um(12, 0, 1);
    s.Abgemeldet = true;
    s.Stunden = 4;
    s.Gehalt = 40;
    QVERIFY(schicht_speichern(std::nullopt, s).ok());
    s.Anmeldung = um(8, 0, 10);
    s.Abmeldung = um(12, 0, 10);
    QVERIFY(schicht_speichern(std::nullopt, s).ok());
    TSchicht falsch = s;
    // 07:00 is an hour before the check-in at 08:00.
    falsch.Abmeldung = um(7, 0, 10);
    QCOMPARE(schicht_speichern(TSchichtschluessel{"Huber", "Eva", s.Anmeldung}, falsch).grund,
             int(zeitgrund::zeit_ungueltig));
    falsch = s;
    falsch.Gehalt = qInf();
    QCOMPARE(schicht_speichern(TSchichtschluessel{"Huber", "Eva", s.Anmeldung}, falsch).grund,
             int(zeitgrund::zahl_ungueltig));
    TSchicht geaendert = s;
    geaendert.Gehalt = 44;
    QVERIFY(schicht_speichern(TSchichtschluessel{"Huber", "Eva", s.Anmeldung}, geaendert).ok());
    // The newest shift comes first, so this is the one of the 10th. Its wage stays at 44 as
    // entered, although 4 hours at 10 would be 40.
    QCOMPARE(alle_schichten().at(0).Gehalt, 44.0);
    // The limit day itself is kept: the shift of the 1st goes, the one of the 10th stays. The
    // result carries the number of deleted shifts as text.
    const TErgebnis e = schichten_loeschen_vor(QDate(2026, 12, 10));
    QVERIFY(e.ok());
    QCOMPARE(e.datum(0), QString("1"));
    QCOMPARE(alle_schichten().size(), 1);
    QVERIFY(schicht_loeschen(TSchichtschluessel{"Huber", "Eva", s.Anmeldung}).ok());
    // Deleting the same key again is reported as not found and does not pass as a success.
    QCOMPARE(schicht_loeschen(TSchichtschluessel{"Huber", "Eva", s.Anmeldung}).grund, int(zeitgrund::nicht_gefunden));
}

QTEST_GUILESS_MAIN(tst_zeiterfassung)
#include "tst_zeiterfassung.moc"
