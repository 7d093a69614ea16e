/*
 * Tests what happens when a member card goes into a simulated card terminal while the window for
 * adding players is open on table 3. init() builds a new test database with two members, installs
 * the simulated terminal and switches the reader on; cleanup() takes this down after each data
 * row. karte() runs once per row of karte_data(), inserts that card and reads the result from the
 * recorded messages and the database. The last test opens the same window with the reader switched
 * off for members.
 */
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "core/dienste.h"
#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"
#include "core/programmwerte.h"
#include "floor/frm_spielerhinzufuegen.h"
#include "testhilfe/testhilfe.h"

// A member card put into the terminal while the player window is open.
class tst_spielerkarte : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void karte_data();
    void karte();
    void ohne_kartenleser_nicht_aktiv();

private:
    std::unique_ptr<TTestumgebung> u;
    std::unique_ptr<TSimuliertesKartenterminal> t;
};

void tst_spielerkarte::init()
{
    u = std::make_unique<TTestumgebung>(QDateTime(QDate(2026, 12, 16), QTime(18, 30)));
    t = std::make_unique<TSimuliertesKartenterminal>();
    kartenterminal_setzen(t.get());
    programmwerte().kartenleser_aktiv = true;
    programmwerte().kartenleser_fuermitglieder = true;
    sprache_schreiben(0); // German messages
    u->sql("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Anschluss) VALUES (3, 1, 0, 3)");
    // Anna leaves in a year, Bert left today
    u->sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Rabatt) VALUES "
           "(42, 'Müller', 'Anna', 46737, 10), (43, 'Bert', 'Ben', 46372, 0)");
}

void tst_spielerkarte::cleanup()
{
    // The terminal was registered as a raw pointer while t owns it, so it is unhooked before t
    // frees it; the other order would leave a dangling pointer behind.
    kartenterminal_setzen(nullptr);
    t.reset();
    u.reset();
}

void tst_spielerkarte::karte_data()
{
    QTest::addColumn<QByteArray>("karte");
    QTest::addColumn<QString>("meldung"); // empty: the member is added
    const QString anna = QString::fromUtf8("Müller");
    QTest::newRow("Anna") << mitgliedskarte_bauen(42, anna, "Anna") << QString();
    QTest::newRow("other case") << mitgliedskarte_bauen(42, QString::fromUtf8("MÜLLER"), "Anna")
                                << "Mitgliedsname stimmt nicht mit Kartenmitgliedsname überein!";
    // Bert's Austritt 46372 is the test day itself, so the leaving day already counts as left.
    QTest::newRow("left today") << mitgliedskarte_bauen(43, "Bert", "Ben")
                                << "Mitglied wurde nicht gefunden oder ausgeschieden!";
    QTest::newRow("unknown") << mitgliedskarte_bauen(99, "X", "Y") << "Mitglied wurde nicht gefunden oder ausgeschieden!";
    QTest::newRow("erased card") << QByteArray(256, char(0xFF)) << "Keine gültige Mitgliedsnummer auf Karte!";
    // Blanks at the end of either name must not spoil the match with the stored "Müller" and
    // "Anna", whereas a difference in case does, as the row "other case" shows.
    const QByteArray leerzeichen = mitgliedskarte_kennung + "0000000042" + kartentext_feld(anna + "   ", 30)
                                   + kartentext_feld("Anna ", 30);
    QTest::newRow("trailing blanks on the card") << leerzeichen << QString();
}

void tst_spielerkarte::karte()
{
    QFETCH(QByteArray, karte);
    QFETCH(QString, meldung);
    programmwerte().aufrufmodus = aufrufmodus::boden;
    Tfrm_spielerhinzufuegen f;
    f.sprache_anwenden(0);
    f.tisch_oeffnen(3);
    f.show();
    QVERIFY(f.lbl_status->isVisible());
    QVERIFY(t->aktiv());
    t->karte_einstecken(karte);
    if (meldung.isEmpty()) {
        QVERIFY2(u->dialoge.meldungen.isEmpty(), qPrintable(u->dialoge.meldungen.join('|')));
        QCOMPARE(u->wert("SELECT Mitgliedsnummer FROM Tischspieler WHERE Tisch = 3").toInt(), 42);
        // The 10 percent are Anna's Rabatt from the Mitglieder row, carried over to the player.
        QCOMPARE(u->wert("SELECT Prozente FROM Tischspieler WHERE Tisch = 3").toDouble(), 10.0);
        QCOMPARE(u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toInt(), 1);
    } else {
        QCOMPARE(u->dialoge.meldungen, QStringList{meldung});
        QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 0);
    }
    // value(0) gives an empty string when no command was sent, so this fails cleanly instead of
    // reading past the end.
    QCOMPARE(t->befehle.value(0), QStringLiteral("Card,MemRead,20,70"));
    f.reject();
    QVERIFY(!t->aktiv());
    // a card after closing does nothing
    t->aktiv_setzen(true);
    // The terminal is switched on again by hand, so a still connected window would react; the
    // command count staying at 1 proves it does not.
    t->karte_einstecken(karte);
    QCOMPARE(t->befehle.size(), 1);
}

void tst_spielerkarte::ohne_kartenleser_nicht_aktiv()
{
    programmwerte().kartenleser_fuermitglieder = false;
    programmwerte().aufrufmodus = aufrufmodus::boden;
    Tfrm_spielerhinzufuegen f;
    f.tisch_oeffnen(3);
    f.show();
    QVERIFY(!f.lbl_status->isVisible());
    QVERIFY(!t->aktiv());
}

QTEST_MAIN(tst_spielerkarte)
#include "tst_spielerkarte.moc"
