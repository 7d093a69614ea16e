/*
 * Checks the functions behind the floor view without opening a window: the state and player counts
 * of a table, the texts for times, the reading and placing of tables, and the switching of lights.
 * The database tests insert rows for one situation, call the functions with the table number and
 * compare the result, while the text tests need no database at all. Light commands end in a
 * TLichtprotokoll that is registered as the device and read afterwards. The device and the
 * automatic are global, so the tests that set them also set them back.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "testhilfe/testhilfe.h"

namespace {
// Keeps the switchings in call order, so a test can check that nothing else was switched in
// between.
class TLichtprotokoll : public TLichtgeraet
{
public:
    void licht_ein(int anschluss) override { schaltungen << QStringLiteral("ein %1").arg(anschluss); }
    void licht_aus(int anschluss) override { schaltungen << QStringLiteral("aus %1").arg(anschluss); }
    QStringList schaltungen;
};

// The start is fixed at 46000, so the stop time 46000.5 used below means stopped after twelve
// hours.
void spieler(const TTestumgebung& u, int tisch, int nr, double stopp, int kategorie = 1)
{
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Startzeit, Stopzeit, Kategorie) "
                         "VALUES (%1, %2, 'X', 46000, %3, %4)")
              .arg(tisch)
              .arg(nr)
              .arg(stopp, 0, 'f', 6)
              .arg(kategorie));
}

void artikel(const TTestumgebung& u, int tisch, int art, int menge)
{
    u.sql(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Menge) VALUES (%1, %2, %3)")
              .arg(tisch)
              .arg(art)
              .arg(menge));
}
}

class tst_tischdienste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zustand_data();
    void zustand();
    void ampm_data();
    void ampm();
    void uhrzeit_data();
    void uhrzeit();
    void laufzeit_data();
    void laufzeit();
    void startzeit_frei();
    void tische_mit_und_ohne_typ();
    void bildart_ausserhalb_data();
    void bildart_ausserhalb();
    void anzeige_meldet_aenderung();
    void licht_data();
    void licht();
    void licht_nach_spielern();
    void positionen();
};

void tst_tischdienste::zustand_data()
{
    // players: "o" playing, "s" stopped, "b" billed (Kategorie 5, still open stop time); articles: quantities
    QTest::addColumn<QString>("spieler");
    QTest::addColumn<QList<int>>("mengen");
    QTest::addColumn<int>("zustand");
    QTest::addColumn<int>("aktive");
    QTest::addColumn<bool>("gestoppte");
    QTest::newRow("frei") << "" << QList<int>{} << int(TTischzustand::frei) << 0 << false;
    QTest::newRow("spielt") << "o" << QList<int>{} << int(TTischzustand::spielend) << 1 << false;
    QTest::newRow("gestoppt") << "s" << QList<int>{} << int(TTischzustand::gestoppt) << 0 << true;
    // One player still at the table outweighs the stopped ones: the state stays "spielend",
    // although hat_gestoppte_spieler() is true.
    QTest::newRow("einer spielt, einer gestoppt") << "os" << QList<int>{} << int(TTischzustand::spielend) << 1 << true;
    QTest::newRow("nur Artikel") << "" << QList<int>{2} << int(TTischzustand::artikel) << 0 << false;
    // The quantities are summed, not the rows counted: 1 and -1 give 0, so the table is free
    // despite two rows.
    QTest::newRow("Artikel heben sich auf") << "" << QList<int>{1, -1} << int(TTischzustand::frei) << 0 << false;
    // Stopped players outweigh articles, so the full order is playing, stopped, articles, free.
    QTest::newRow("gestoppt mit Artikeln") << "s" << QList<int>{3} << int(TTischzustand::gestoppt) << 0 << true;
    // The stop time is still open here, so only the category keeps this player out of the count.
    QTest::newRow("abgerechnete zählen nicht") << "b" << QList<int>{} << int(TTischzustand::frei) << 0 << false;
    QTest::newRow("drei spielen") << "ooo" << QList<int>{1} << int(TTischzustand::spielend) << 3 << false;
}

void tst_tischdienste::zustand()
{
    QFETCH(QString, spieler);
    QFETCH(QList<int>, mengen);
    QFETCH(int, zustand);
    QFETCH(int, aktive);
    QFETCH(bool, gestoppte);
    TTestumgebung u;
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (4, 1)");
    int nr = 0;
    for (QChar c : spieler) {
        ++nr;
        // The fetched string named spieler hides the helper of the same name, so the helper has to
        // be called with a leading "::".
        if (c == 'o')
            ::spieler(u, 4, nr, offene_stoppzeit);
        else if (c == 's')
            ::spieler(u, 4, nr, 46000.5);
        else
            ::spieler(u, 4, nr, offene_stoppzeit, 5);
    }
    int art = 10;
    // The number is raised before use, so the articles become 20, 30 and so on. The cancelling
    // quantities therefore belong to two different articles and are summed over the whole table.
    for (int m : mengen)
        artikel(u, 4, art += 10, m);
    // another table's rows never count
    ::spieler(u, 5, 1, offene_stoppzeit);
    artikel(u, 5, 10, 4);

    // The separate functions and the combined tischanzeige_lesen() are held to the same expected
    // values, so they cannot drift apart unnoticed.
    QCOMPARE(int(tischfarbe_ermitteln(4)), zustand);
    QCOMPARE(anzahl_aktive_spieler(4), aktive);
    QCOMPARE(hat_aktive_spieler(4), aktive > 0);
    QCOMPARE(hat_gestoppte_spieler(4), gestoppte);
    const TTischanzeige a = tischanzeige_lesen(4);
    QVERIFY(a.vorhanden);
    QCOMPARE(int(a.zustand), zustand);
    QCOMPARE(a.spieler, aktive);
}

void tst_tischdienste::ampm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ampm");
    QTest::newRow("24 Stunden") << "04:48:00" << false;
    QTest::newRow("AM am Ende") << "4:48:00 AM" << true;
    QTest::newRow("am klein") << "4:48:00 am" << true;
    // The mark counts wherever it stands and in either case, since a time format may put it first.
    QTest::newRow("AM vorne") << "AM 4:48:00" << true;
    // Letters after the time are not enough, it has to be the AM mark itself.
    QTest::newRow("Zeitzone ohne AM") << "04:48:00 MEZ" << false;
    QTest::newRow("leer") << "" << false;
}

void tst_tischdienste::ampm()
{
    QFETCH(QString, text);
    QFETCH(bool, ampm);
    QCOMPARE(zeigt_ampm_in(text), ampm);
}

void tst_tischdienste::uhrzeit_data()
{
    QTest::addColumn<QTime>("zeit");
    QTest::addColumn<bool>("ampm");
    QTest::addColumn<QString>("text");
    QTest::newRow("14:05") << QTime(14, 5) << false << "14:05";
    QTest::newRow("14:05 am/pm") << QTime(14, 5) << true << "02:05p";
    QTest::newRow("09:30 am/pm") << QTime(9, 30) << true << "09:30a";
    // The 12-hour form has no hour 0: ten past midnight becomes 12:10a, and noon is 12:00p.
    QTest::newRow("Mitternacht am/pm") << QTime(0, 10) << true << "12:10a";
    QTest::newRow("Mittag am/pm") << QTime(12, 0) << true << "12:00p";
    // Seconds are cut off, not rounded, otherwise 08:59:59 would show as 09:00.
    QTest::newRow("Sekunden abgeschnitten") << QTime(8, 59, 59) << false << "08:59";
}

void tst_tischdienste::uhrzeit()
{
    QFETCH(QTime, zeit);
    QFETCH(bool, ampm);
    QFETCH(QString, text);
    QCOMPARE(uhrzeit_text(zu_tageszahl(QDateTime(QDate(2026, 12, 16), zeit)), ampm), text);
}

void tst_tischdienste::laufzeit_data()
{
    QTest::addColumn<int>("minuten");
    QTest::addColumn<QString>("text");
    QTest::newRow("eben gestartet") << 0 << "00:00";
    QTest::newRow("59 Minuten") << 59 << "00:59";
    QTest::newRow("2 h 5") << 125 << "02:05";
    // Whole days drop out of the display: 25 * 60 + 10 = 1510 minutes leave 1 hour 10 after one
    // full day.
    QTest::newRow("25 h 10 zeigt 01:10") << 25 * 60 + 10 << "01:10";
}

void tst_tischdienste::laufzeit()
{
    QFETCH(int, minuten);
    QFETCH(QString, text);
    const QDateTime start(QDate(2026, 12, 15), QTime(21, 37));
    const double s = zu_tageszahl(start);
    // The extra 30 seconds put the running time in the middle of a minute, so a tiny error in
    // subtracting two day numbers cannot tip it into the minute before.
    QCOMPARE(laufzeit_text(zu_tageszahl(start.addSecs(minuten * 60 + 30)), s), text);
}

void tst_tischdienste::startzeit_frei()
{
    // A free table shows "00:00" in both formats. Treated as a time, the start 0.0 would be
    // midnight and read 12:00a with am/pm.
    QCOMPARE(startzeit_text(0.0, false, false), QString("00:00"));
    QCOMPARE(startzeit_text(0.0, false, true), QString("00:00"));
    const double t = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(14, 5)));
    QCOMPARE(startzeit_text(t, true, true), QString("02:05p"));
    QCOMPARE(startzeit_text(t, true, false), QString("14:05"));
}

void tst_tischdienste::tische_mit_und_ohne_typ()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Winkel, XPosition, YPosition, Aktiv, Startzeit) "
          "VALUES (9, 2, 90, 300, 120, 1, 46372.25)");
    // No type 77 exists. The table must still be returned, marked with typ_gefunden = false,
    // instead of dropping out of the list.
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (3, 77)");
    const std::vector<TTischdaten> t = tische_lesen();
    QCOMPARE(t.size(), size_t(2));
    // Table 9 was inserted first, so this order shows that the list is sorted by table number.
    QCOMPARE(t[0].Tischnummer, 3);
    QVERIFY(!t[0].typ_gefunden);
    QCOMPARE(t[1].Tischnummer, 9);
    QVERIFY(t[1].typ_gefunden);
    QCOMPARE(t[1].Tischtyp, QString("Snooker"));
    QCOMPARE(t[1].Tischbild, 1);
    QCOMPARE(t[1].EinSpieler, 12.0);
    QCOMPARE(t[1].Winkel, 90);
    QCOMPARE(t[1].XPosition, 300);
    QCOMPARE(t[1].YPosition, 120);
    QVERIFY(t[1].Aktiv);
    QCOMPARE(t[1].Startzeit, 46372.25);
    QCOMPARE(tisch_lesen(9).Tischtyp, QString("Snooker"));
    // A table that does not exist comes back with number 0, and tischanzeige_lesen() reports it
    // through vorhanden.
    QCOMPARE(tisch_lesen(10).Tischnummer, 0);
    QVERIFY(!tischanzeige_lesen(10).vorhanden);
}

void tst_tischdienste::bildart_ausserhalb_data()
{
    QTest::addColumn<int>("bild");
    QTest::addColumn<int>("gezeichnet");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("7") << 7 << 1;
    QTest::newRow("-3") << -3 << 1;
    // The rows for 1 and 6 hold both ends of the valid range, so a limit that is off by one shows
    // up.
    QTest::newRow("6 stays 6") << 6 << 6;
    QTest::newRow("1 stays 1") << 1 << 1;
}

void tst_tischdienste::bildart_ausserhalb()
{
    // A type with a picture kind outside 1..6 draws the default table: its
    // tile stays on the floor, with its guests, billable.
    QFETCH(int, bild);
    QFETCH(int, gezeichnet);
    TTestumgebung u;
    u.sql(QStringLiteral("UPDATE Tischfarben SET Tischbild = %1 WHERE TypNr = 2").arg(bild));
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit) VALUES (9, 2, 1, 46372.25)");
    QCOMPARE(tisch_lesen(9).Tischbild, gezeichnet);
    // The list and the single read are both checked, because each has to replace an invalid
    // picture kind.
    QCOMPARE(tische_lesen().at(0).Tischbild, gezeichnet);
    QVERIFY(tisch_lesen(9).typ_gefunden);
}

// Needs no database: the call only has to emit one signal that carries the table number.
void tst_tischdienste::anzeige_meldet_aenderung()
{
    QSignalSpy spy(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    tischanzeige_aktualisieren(12);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 12);
}

void tst_tischdienste::licht_data()
{
    // The connection is text so that NULL can be put into the SQL as it stands, for a table
    // without a light.
    QTest::addColumn<QString>("anschluss");
    QTest::addColumn<int>("tisch");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("mit Anschluss") << "7" << 1 << QStringList{"ein 7", "aus 7"};
    QTest::newRow("ohne Anschluss") << "NULL" << 1 << QStringList{};
    // Only table 1 is inserted, so asking for table 2 must switch nothing.
    QTest::newRow("Tisch fehlt") << "7" << 2 << QStringList{};
}

void tst_tischdienste::licht()
{
    QFETCH(QString, anschluss);
    QFETCH(int, tisch);
    QFETCH(QStringList, erwartet);
    TTestumgebung u;
    TLichtprotokoll geraet;
    lichtgeraet_setzen(&geraet);
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Anschluss) VALUES (1, 1, %1)").arg(anschluss));
    licht_ein_tisch(tisch);
    licht_aus_tisch(tisch);
    // Removed before the comparison, because a failed QCOMPARE leaves the function at once and the
    // recorder is destroyed with it.
    lichtgeraet_setzen(nullptr);
    QCOMPARE(geraet.schaltungen, erwartet);
}

void tst_tischdienste::licht_nach_spielern()
{
    TTestumgebung u;
    TLichtprotokoll geraet;
    lichtgeraet_setzen(&geraet);
    // Connection 3 differs from table number 1, so the entries show that the connection is what
    // gets switched.
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Anschluss) VALUES (1, 1, 3)");
    lichtautomatik_setzen(false);
    ::licht_nach_spielern(1);
    QVERIFY(geraet.schaltungen.isEmpty());
    lichtautomatik_setzen(true);
    ::licht_nach_spielern(1);
    spieler(u, 1, 1, offene_stoppzeit);
    ::licht_nach_spielern(1);
    lichtautomatik_setzen(false);
    lichtgeraet_setzen(nullptr);
    // The first call, with the automatic off, leaves no entry. The second finds no player and
    // switches off, the third finds one and switches on.
    QCOMPARE(geraet.schaltungen, (QStringList{"aus 3", "ein 3"}));
}

void tst_tischdienste::positionen()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (1, 1)");
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (2, 1)");
    positionen_schreiben({{1, 10, 20}, {2, 300, 400}});
    // Both coordinates are joined into one text, so a single query checks them together and in the
    // right order.
    QCOMPARE(u.wert("SELECT XPosition || ',' || YPosition FROM Tische WHERE Tischnummer = 1").toString(), QString("10,20"));
    QCOMPARE(u.wert("SELECT XPosition || ',' || YPosition FROM Tische WHERE Tischnummer = 2").toString(), QString("300,400"));
}

// No widgets are used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_tischdienste)
#include "tst_tischdienste.moc"
