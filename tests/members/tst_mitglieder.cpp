/*
 * Exercises the member functions against a database: defaults, saving, searching, deleting,
 * exporting and filling the label list, plus the helpers for colours, picture paths and photo
 * names. Each database test creates its own TTestumgebung first, since the row counts and the next
 * free number hold only when the tables start empty. Records come from neues_mitglied, go through
 * mitglied_speichern and are read back with the reading functions or with plain SQL. Several
 * refusals are checked both by reason code and by what stayed in the tables.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/datum.h"
#include "members/mitglieder.h"
#include "testhilfe/testhilfe.h"

// Member records: numbering, the saving rules, the exact search, deleting
// with the played minutes, colours and the photo's path.
class tst_mitglieder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nummerierung_data();
    void nummerierung();
    void neues_mitglied_vorgaben();
    void abo_regel_data();
    void abo_regel();
    void austritt_nie_leer();
    void grenzen_data();
    void grenzen();
    void nummer_doppelt_und_umnummerieren();
    void suche_exakt_data();
    void suche_exakt();
    void loeschen_mit_monatsrabatt();
    void loeschen_abgelehnt_am_tisch();
    void farben_data();
    void farben();
    void bildpfad_data();
    void bildpfad();
    void fotodatei_data();
    void fotodatei();
    void export_tabelle();
    void etikettenliste();

private:
    // A fixed day number instead of the clock, so expectations such as entry plus 36500 stay the
    // same whenever the tests run.
    static double heute() { return zu_tageszahl(QDate(2026, 12, 16)); }
    // Saves a new member: std::nullopt as the second argument means there is no earlier number. On
    // failure QVERIFY2 returns from this helper only; the calling test is marked failed but runs
    // on.
    static void anlegen(int nr, const QString& nachname, const QString& vorname = QStringLiteral("V"),
                        const QString& plz = QString(), const QString& ort = QString())
    {
        TMitgliedDaten m = neues_mitglied(heute(), false);
        m.Mitgliedsnummer = nr;
        m.Nachname = nachname;
        m.Vorname = vorname;
        m.PLZ = plz;
        m.Ort = ort;
        const TErgebnis e = mitglied_speichern(m, std::nullopt, heute());
        QVERIFY2(e.ok(), qPrintable(e.daten.join(',')));
    }
};

void tst_mitglieder::nummerierung_data()
{
    QTest::addColumn<QList<int>>("vorhanden");
    QTest::addColumn<int>("neu");
    QTest::newRow("empty table") << QList<int>{} << 1;
    // The new number is the highest plus one, so the gap from 3 to 9 is not filled.
    QTest::newRow("1, 2 and 10") << QList<int>{1, 2, 10} << 11;
    QTest::newRow("gap at the start") << QList<int>{5} << 6;
}

void tst_mitglieder::nummerierung()
{
    QFETCH(QList<int>, vorhanden);
    QFETCH(int, neu);
    TTestumgebung u;
    for (int nr : vorhanden)
        anlegen(nr, QStringLiteral("N%1").arg(nr));
    QCOMPARE(neue_mitgliedsnummer(), neu);
    QCOMPARE(neues_mitglied(heute(), true).Mitgliedsnummer, neu);
    // With false no number is handed out and the field stays 0, which is not a valid number for
    // saving.
    QCOMPARE(neues_mitglied(heute(), false).Mitgliedsnummer, 0);
}

void tst_mitglieder::neues_mitglied_vorgaben()
{
    TTestumgebung u;
    // 0.75 is six in the evening. Entry drops the time of day, and exit lies 36500 days after that
    // whole day.
    const TMitgliedDaten m = neues_mitglied(heute() + 0.75, true);
    QCOMPARE(m.Eintritt, heute());
    QCOMPARE(m.Austritt, heute() + 36500);
    QCOMPARE(m.Monatsrabattjanein, QStringLiteral("Nein"));
}

void tst_mitglieder::abo_regel_data()
{
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<QString>("monatsrabatt");
    QTest::addColumn<bool>("gespeichert");
    // Either discount by itself blocks a subscription; both have to be off before the record is
    // saved.
    QTest::newRow("ABO with discount 5") << 5.0 << "Nein" << false;
    QTest::newRow("ABO with monthly discount") << 0.0 << "Ja" << false;
    QTest::newRow("ABO without discounts") << 0.0 << "Nein" << true;
}

void tst_mitglieder::abo_regel()
{
    QFETCH(double, rabatt);
    QFETCH(QString, monatsrabatt);
    QFETCH(bool, gespeichert);
    TTestumgebung u;
    TMitgliedDaten m = neues_mitglied(heute(), true);
    m.Nachname = QStringLiteral("Abo");
    m.ABOaktiv = true;
    m.ABOpreisprostunde = 6;
    m.Rabatt = rabatt;
    m.Monatsrabattjanein = monatsrabatt;
    const TErgebnis e = mitglied_speichern(m, std::nullopt, heute());
    QCOMPARE(e.ok(), gespeichert);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Mitglieder").toInt(), gespeichert ? 1 : 0);
    if (!gespeichert)
        QCOMPARE(e.grund, int(grund_abo_rabatt));
    QCOMPARE(abo_meldung(0).split('\n').size(), 4);
    QCOMPARE(abo_meldung(1).split('\n').last(), QStringLiteral("give a discount of 0.00"));
}

void tst_mitglieder::austritt_nie_leer()
{
    TTestumgebung u;
    anlegen(1, QStringLiteral("Leer"));
    TMitgliedDaten m = *mitglied_lesen(1);
    m.Austritt = 0; // cleared in the window
    TMitgliedDaten gespeichert;
    // The second argument is the number under which the record is stored now. The half day added
    // to the date must not reach the new exit date, and the record handed back must match the
    // stored one.
    QVERIFY(mitglied_speichern(m, 1, heute() + 0.5, &gespeichert).ok());
    QCOMPARE(gespeichert.Austritt, heute() + 36500);
    QCOMPARE(mitglied_lesen(1)->Austritt, heute() + 36500);
}

void tst_mitglieder::grenzen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("ok");
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a plain test for below 0 or above 100 would let it
    // pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("Rabatt 100") << "Rabatt" << 100.0 << true;
    QTest::newRow("Rabatt 100.01") << "Rabatt" << 100.01 << false;
    QTest::newRow("Rabatt negative") << "Rabatt" << -1.0 << false;
    QTest::newRow("Rabatt1 nan") << "Rabatt1" << nan << false;
    QTest::newRow("Umsatz2 inf") << "Umsatz2" << inf << false;
    QTest::newRow("ABO price 12.5") << "ABOpreisprostunde" << 12.5 << true;
    QTest::newRow("number 0") << "Mitgliedsnummer" << 0.0 << false;
    // Seven digits are the most a member number may have; 10000000 is the first one too long.
    QTest::newRow("number 9999999") << "Mitgliedsnummer" << 9999999.0 << true;
    QTest::newRow("number 10000000") << "Mitgliedsnummer" << 10000000.0 << false;
}

void tst_mitglieder::grenzen()
{
    QFETCH(QString, feld);
    QFETCH(double, wert);
    QFETCH(bool, ok);
    TTestumgebung u;
    TMitgliedDaten m = neues_mitglied(heute(), true);
    // The row's field name picks the member to change. A name without a line here would leave the
    // record valid, and a row expecting true would pass without testing anything.
    if (feld == "Rabatt") m.Rabatt = wert;
    if (feld == "Rabatt1") m.Rabatt1 = wert;
    if (feld == "Umsatz2") m.Umsatz2 = wert;
    if (feld == "ABOpreisprostunde") m.ABOpreisprostunde = wert;
    if (feld == "Mitgliedsnummer") m.Mitgliedsnummer = int(wert);
    QCOMPARE(mitglied_speichern(m, std::nullopt, heute()).ok(), ok);
}

void tst_mitglieder::nummer_doppelt_und_umnummerieren()
{
    TTestumgebung u;
    anlegen(1, QStringLiteral("Eins"));
    anlegen(2, QStringLiteral("Zwei"));
    TMitgliedDaten m = neues_mitglied(heute(), false);
    m.Mitgliedsnummer = 2;
    QCOMPARE(mitglied_speichern(m, std::nullopt, heute()).grund, int(grund_nummer_vergeben));
    // renumbering a member nobody refers to is allowed
    TMitgliedDaten eins = *mitglied_lesen(1);
    eins.Mitgliedsnummer = 5;
    QVERIFY(mitglied_speichern(eins, 1, heute()).ok());
    QVERIFY(!mitglied_lesen(1));
    // with played minutes on record it is not: they would point at nobody
    u.sql("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (5, 60, 46000)");
    eins.Mitgliedsnummer = 6;
    // eins asks for 6 while the second argument still names the stored 5; the refusal has to leave
    // the member under 5.
    QCOMPARE(mitglied_speichern(eins, 5, heute()).grund, int(grund_nummer_verwendet));
    QVERIFY(mitglied_lesen(5));
    // other fields of that member may still change
    eins.Mitgliedsnummer = 5;
    eins.Ort = QStringLiteral("Graz");
    QVERIFY(mitglied_speichern(eins, 5, heute()).ok());
    QCOMPARE(mitglied_lesen(5)->Ort, QStringLiteral("Graz"));
}

void tst_mitglieder::suche_exakt_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("nachname");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QList<int>>("treffer");
    QTest::newRow("Meier exactly") << "" << "Meier" << "" << QList<int>{1, 4};
    QTest::newRow("no partial match") << "" << "Meie" << "" << QList<int>{};
    QTest::newRow("case counts") << "" << "meier" << "" << QList<int>{};
    // Filled fields are joined with AND: Meier alone finds 1 and 4, Wien leaves only 4.
    QTest::newRow("two fields") << "" << "Meier" << "Wien" << QList<int>{4};
    QTest::newRow("number") << "2" << "" << "" << QList<int>{2};
    // Text that is no number finds nobody; ignoring it would turn the search into the unfiltered
    // one below.
    QTest::newRow("number not a number") << "x" << "" << "" << QList<int>{};
    QTest::newRow("quote stays text") << "" << "O'Neil" << "" << QList<int>{3};
    QTest::newRow("injection is just text") << "" << "' OR '1'='1" << "" << QList<int>{};
    QTest::newRow("nothing filled: all") << "" << "" << "" << QList<int>{1, 2, 3, 4};
}

void tst_mitglieder::suche_exakt()
{
    QFETCH(QString, nummer);
    QFETCH(QString, nachname);
    QFETCH(QString, ort);
    QFETCH(QList<int>, treffer);
    TTestumgebung u;
    anlegen(1, "Meier", "Anna", "1010", "Graz");
    anlegen(2, "Meierhofer", "Ben", "1010", "Graz");
    anlegen(3, "O'Neil", "Cem", "8010", "Graz");
    anlegen(4, "Meier", "Dora", "1010", "Wien");
    TMitgliedersuche s;
    s.nummer = nummer;
    s.nachname = nachname;
    s.ort = ort;
    // Compared as a list, so the order counts as well: hits are expected by ascending number.
    QList<int> ist;
    for (const TMitgliedDaten& m : mitglieder_lesen(s))
        ist << m.Mitgliedsnummer;
    QCOMPARE(ist, treffer);
}

void tst_mitglieder::loeschen_mit_monatsrabatt()
{
    TTestumgebung u;
    anlegen(7, "Sieben");
    anlegen(8, "Acht");
    // Two rows belong to member 7 and one to 8, so a delete without a filter on the member would
    // show.
    u.sql("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (7, 60, 46000), (7, 30, 46001), (8, 45, 46001)");
    QVERIFY(mitglied_loeschen(7).ok());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Mitglieder WHERE Mitgliedsnummer = 7").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = 7").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = 8").toInt(), 1);
    // A second delete finds nothing and says so instead of reporting success.
    QCOMPARE(mitglied_loeschen(7).grund, int(grund_nicht_gefunden));
}

void tst_mitglieder::loeschen_abgelehnt_am_tisch()
{
    TTestumgebung u;
    anlegen(7, "Sieben");
    u.sql("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (7, 60, 46000)");
    // The row in Tischspieler with Kategorie 1 blocks the delete; once it is set to 5 the same
    // call goes through.
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Kategorie) VALUES (3, 1, 'Sieben', 7, 1)");
    QCOMPARE(mitglied_loeschen(7).grund, int(grund_mitglied_spielt));
    // nothing went: the member, the minutes, the player
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Mitglieder").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 1);
    u.sql("UPDATE Tischspieler SET Kategorie = 5");
    QVERIFY(mitglied_loeschen(7).ok()); // a billed row is history
}

void tst_mitglieder::farben_data()
{
    QTest::addColumn<double>("tage");
    QTest::addColumn<int>("farbe");
    QTest::newRow("yesterday: red") << -1.0 << int(TAustrittsfarbe::rot);
    // The warning covers today and the six days after it; day seven is already normal.
    QTest::newRow("today: yellow") << 0.0 << int(TAustrittsfarbe::gelb);
    QTest::newRow("in six days: yellow") << 6.0 << int(TAustrittsfarbe::gelb);
    QTest::newRow("in seven days: normal") << 7.0 << int(TAustrittsfarbe::normal);
    QTest::newRow("in eight days: normal") << 8.0 << int(TAustrittsfarbe::normal);
}

void tst_mitglieder::farben()
{
    QFETCH(double, tage);
    QFETCH(int, farbe);
    // The time of day must not count: an exit today minus now would be -0.6 and look past, yet
    // today is still yellow.
    QCOMPARE(int(austrittsfarbe(heute() + tage, heute() + 0.6)), farbe);
}

void tst_mitglieder::bildpfad_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<bool>("nur_name");
    QTest::newRow("in Pictures") << "Pictures/anna.jpg" << true;
    QTest::newRow("other folder") << "woanders/anna.jpg" << false;
    // Only files directly in the folder shrink to a bare name; one in a subfolder keeps its full
    // path.
    QTest::newRow("below Pictures") << "Pictures/alt/anna.jpg" << false;
}

void tst_mitglieder::bildpfad()
{
    QFETCH(QString, datei);
    QFETCH(bool, nur_name);
    TTestumgebung u;
    const QString ordner = bilderordner();
    QCOMPARE(ordner, QDir(u.ordner()).filePath("Pictures"));
    const QString voll = QDir(u.ordner()).filePath(datei);
    const QString pfad = bildpfad_fuer(voll, ordner);
    QCOMPARE(pfad, nur_name ? QStringLiteral("anna.jpg") : QDir::cleanPath(voll));
    // Both forms must lead back to the same file: anna.jpg is looked up in the folder, a full path
    // is taken as it is.
    QCOMPARE(QDir::cleanPath(bildpfad_aufloesen(pfad, ordner)), QDir::cleanPath(voll));
}

void tst_mitglieder::fotodatei_data()
{
    QTest::addColumn<QString>("nachname");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<QString>("datei");
    QTest::newRow("plain") << "Meier" << "Anna" << "MeierAnna.png";
    QTest::newRow("umlaut stays") << QString::fromUtf8("Müller") << "Eva" << QString::fromUtf8("MüllerEva.png");
    // Slash, backslash and colon are removed and nothing replaces them: ../etc/x gives ..etcx, and
    // a\b:c gives abc.
    QTest::newRow("separators left out") << "../etc/x" << "a\\b:c" << "..etcxabc.png";
    QTest::newRow("dots alone") << "." << "." << "...png";
}

void tst_mitglieder::fotodatei()
{
    QFETCH(QString, nachname);
    QFETCH(QString, vorname);
    QFETCH(QString, datei);
    QCOMPARE(fotodateiname(nachname, vorname), datei);
    QVERIFY(!fotodateiname(nachname, vorname).contains('/'));
}

void tst_mitglieder::export_tabelle()
{
    TTestumgebung u;
    anlegen(3, "Meier", "Anna");
    // The column order is fixed by position: index 0 is the number, 8 the entry date and 10 the
    // birthday, so titles and cells have to move together.
    const QStringList titel{"MitgliedsNr.", "Nachname", "Vorname", "Ort", "PLZ", "Strasse", "HausNr.",
                            "Telefon", "Eintritt", "Austritt", "Geburtsdatum", "Monatsrabatt", "Rabatt",
                            "Sonstiges", "ABO aktiv", "ABO Stundenpreis", "Rab1", "Rab2", "Umsatz1", "Umsatz2"};
    const TTabelle t = mitglieder_tabelle(mitglieder_lesen(), titel);
    QCOMPARE(t.titel.size(), 20);
    QCOMPARE(t.zeilen.size(), 1);
    QCOMPARE(t.zeilen[0].size(), 20);
    QCOMPARE(t.zeilen[0][0].toInt(), 3);
    QCOMPARE(t.zeilen[0][8].toDate(), QDate(2026, 12, 16));
    QVERIFY(t.zeilen[0][10].isNull()); // no birthday
}

void tst_mitglieder::etikettenliste()
{
    TTestumgebung u;
    anlegen(1, "A");
    anlegen(2, "B");
    anlegen(3, "C");
    // A leftover row from an earlier list. The final count of 2 shows that filling replaces the
    // contents instead of adding to them.
    u.sql("INSERT INTO Mitgliedertemp (Mitgliedsnummer, Nachname) VALUES (99, 'alt')");
    // Asks for 3 before 1: the list keeps the order given, not the order of the numbers.
    const auto liste = etikettenliste_fuellen({3, 1});
    QCOMPARE(liste.size(), size_t(2));
    QCOMPARE(liste[0].Nachname, QStringLiteral("C"));
    QCOMPARE(liste[1].Nachname, QStringLiteral("A"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Mitgliedertemp").toInt(), 2);
}

QTEST_GUILESS_MAIN(tst_mitglieder)
#include "tst_mitglieder.moc"
