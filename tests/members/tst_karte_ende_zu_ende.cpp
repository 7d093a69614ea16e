/*
 * Writes a member card through the PC/SC service to a virtual reader and then lets the player
 * window read that card. Because the card's memory survives between the two windows, the second
 * one depends on exactly what the first one wrote. The reader environment is started once for the
 * class, while the database and the terminal are new for each test. Status changes arrive with a
 * delay, so the tests wait for them with a time limit; a second test pulls the card in the middle
 * of writing.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "core/dienste.h"
#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"
#include "core/programmwerte.h"
#include "floor/frm_spielerhinzufuegen.h"
#include "members/frm_kartenleser.h"
#include "members/kartenterminal_pcsc.h"
#include "pcsc_umgebung.h"
#include "testhilfe/testhilfe.h"

// Through the real stack: pcscd, the virtual reader and the project's
// memory card. A member card is written in the card-reader window and then
// puts its member on a table in the player window.
class tst_karte_ende_zu_ende : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void schreiben_und_am_tisch_einstecken();
    void karte_beim_schreiben_gezogen();

private:
    // Shared by all tests of the class. Each test must therefore begin with the card pulled out,
    // which init() sees to.
    std::unique_ptr<TPcscUmgebung> m_pcsc;
    std::unique_ptr<TTestumgebung> u;
    std::unique_ptr<TPcscKartenterminal> t;
};

void tst_karte_ende_zu_ende::initTestCase()
{
    m_pcsc = std::make_unique<TPcscUmgebung>();
    QString grund;
    // Where the reader environment cannot be started, the whole class is skipped with the reason
    // in the log.
    if (!m_pcsc->starten(&grund))
        QSKIP(qPrintable(grund));
}

void tst_karte_ende_zu_ende::init()
{
    u = std::make_unique<TTestumgebung>(QDateTime(QDate(2026, 12, 16), QTime(18, 30)));
    sprache_schreiben(0);
    t = std::make_unique<TPcscKartenterminal>();
    kartenterminal_setzen(t.get());
    programmwerte().kartenleser_aktiv = true;
    programmwerte().kartenleser_fuermitglieder = true;
    u->sql("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Anschluss) VALUES (3, 1, 0, 3)");
    u->sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Rabatt) VALUES "
           "(42, 'Müller', 'Anna', 46737, 10), (7, 'Auer', 'Bernd', 46737, 0)");
    m_pcsc->herausziehen();
}

void tst_karte_ende_zu_ende::cleanup()
{
    // The terminal is taken out of the program-wide setting before it is destroyed, and the
    // database goes last.
    kartenterminal_setzen(nullptr);
    t.reset();
    u.reset();
}

void tst_karte_ende_zu_ende::schreiben_und_am_tisch_einstecken()
{
    QVERIFY(m_pcsc->einstecken());
    {
        // The block ends the first window before the player window is created, so the two never
        // share the terminal.
        Tfrm_kartenleser f;
        f.sprache_anwenden(0);
        f.show();
        QVERIFY(t->aktiv());
        // The macro keeps the event loop running while it waits, for up to 10 seconds, so the
        // window can notice the card.
        QTRY_COMPARE_WITH_TIMEOUT(f.lbl_status->text(), QStringLiteral("Karte aktiviert und bereit"), 10000);
        f.gr_members->selectRow(1); // Auer, Müller
        QCOMPARE(f.gr_members->item(1, 0)->text(), QString::fromUtf8("Müller"));
        QTest::mouseClick(f.btn_member, Qt::LeftButton);
        QCOMPARE(f.me_members->toPlainText().split('\n').value(1), QStringLiteral("Mitgliedskarte wurde erstellt."));
        f.reject();
        QVERIFY(!t->aktiv());
    }
    // Read from the virtual reader directly, so the check does not rely on the terminal class that
    // did the writing.
    const QByteArray karte = m_pcsc->speicher();
    QCOMPARE(karte.left(90), mitgliedskarte_bauen(42, QString::fromUtf8("Müller"), "Anna"));
    QCOMPARE(karte.mid(90, 165), QByteArray(165, char(0xFF)));
    m_pcsc->herausziehen();

    programmwerte().aufrufmodus = aufrufmodus::boden;
    Tfrm_spielerhinzufuegen spieler;
    spieler.sprache_anwenden(0);
    spieler.tisch_oeffnen(3);
    spieler.show();
    QVERIFY(t->aktiv());
    // The table is still empty, so the player counted below can only come from inserting the card.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 0);
    QVERIFY(m_pcsc->einstecken());
    QTRY_COMPARE_WITH_TIMEOUT(u->wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 1, 10000);
    QVERIFY2(u->dialoge.meldungen.isEmpty(), qPrintable(u->dialoge.meldungen.join('|')));
    QCOMPARE(u->wert("SELECT Mitgliedsnummer FROM Tischspieler WHERE Tisch = 3").toInt(), 42);
    QCOMPARE(u->wert("SELECT Name FROM Tischspieler WHERE Tisch = 3").toString(), QString::fromUtf8("Müller"));
    // The table was inserted with Aktiv 0, so the card has also opened it.
    QCOMPARE(u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toInt(), 1);
    spieler.reject();
    QVERIFY(!t->aktiv());
}

void tst_karte_ende_zu_ende::karte_beim_schreiben_gezogen()
{
    QVERIFY(m_pcsc->einstecken(2)); // pulled out at the second write chunk
    Tfrm_kartenleser f;
    f.sprache_anwenden(0);
    f.show();
    QTRY_COMPARE_WITH_TIMEOUT(f.lbl_status->text(), QStringLiteral("Karte aktiviert und bereit"), 10000);
    f.gr_members->selectRow(0);
    QElapsedTimer uhr;
    uhr.start();
    QTest::mouseClick(f.btn_member, Qt::LeftButton);
    const qint64 dauer = uhr.elapsed();
    qInfo() << "write failed after" << dauer << "ms";
    // The click returns only when the write has ended, so the time covers the whole attempt. A
    // pulled card has to lead to an error and must not keep the window waiting.
    QVERIFY(dauer < 15000);
    const QStringList memo = f.me_members->toPlainText().split('\n');
    QCOMPARE(memo.size(), 2);
    QVERIFY(memo[0].isEmpty());
    // Only the start is compared, as the rest of the text depends on the error met.
    QVERIFY2(memo[1].startsWith("SmartcardException: "), qPrintable(memo[1]));
    // the window goes on: the status follows the pulled card
    QTRY_COMPARE_WITH_TIMEOUT(f.lbl_status->text(), QStringLiteral("Bitte eine Chipkarte einstecken..."), 10000);
    f.reject();
}

QTEST_MAIN(tst_karte_ende_zu_ende)
#include "tst_karte_ende_zu_ende.moc"
