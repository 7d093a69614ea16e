/*
 * Clicks through the light-control window, the switchboard and the light column of the floor
 * window, and checks what arrives in the widgets, in the database or settings and at the relay
 * board. init() gives a test its own environment, board and freshly reset service, and cleanup()
 * takes them down in reverse. A click on a light button only queues a command; the service's
 * thread sends it, and a success updates the stored card state and the lamp, so the tests wait
 * before they compare. Messages are collected in m_u->dialoge.meldungen instead of being shown.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "floor/frm_tischeverwaltung.h"
#include "floor/lichtgeraet.h"
#include "lights/frm_lichtsteuerung.h"
#include "lights/frm_schalttafel.h"
#include "lights/lichtschaltung.h"
#include "lights/lichtstart.h"
#include "lights/lights_ui.h"
#include "lights/modulstatus.h"
#include "lights/tischanschluss.h"
#include "lights/usb8io.h"
#include "lichttest.h"
#include "relaisboard.h"
#include "testhilfe/testhilfe.h"

// The light-control window and the switchboard driven as staff use them,
// against the stand-in relay board on 127.0.0.1.
class tst_lichtfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void schalttafel_namen_und_lampen();
    void schalttafel_aus_12_bleibt_schwarz();
    void schalttafel_unerreichbar_malt_nicht();
    void schalttafel_nach_start_unbekannt();
    void schalttafel_englisch();

    void automatische_vergabe_45();
    void anschluss_waehlen_und_loeschen();
    void licht_knoepfe_data();
    void licht_knoepfe();
    void lichtschaltung_uebernehmen();
    void adresse_data();
    void adresse();
    void anschluss_ausserhalb_leer();
    void lichtstart_meldet_usb_fehler();
    void rechte_sperren_fenster();
    void boden_lichtspalte();

private:
    // Pointers, because one test object serves the whole run while these two are built anew for
    // each test and row.
    std::unique_ptr<TTestumgebung> m_u;
    std::unique_ptr<TRelaisboard> m_board;
};

namespace {
// Saves a picture of the window, only when the environment variable names a folder. Pending events
// run first, so that the layout and the lamps are up to date. The folder has to exist: the result
// of save() is not looked at, so a picture that cannot be written does not fail the test.
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

// Adds tables 1 to anzahl without naming a connection; a test that needs one sets Anschluss with
// an UPDATE afterwards.
void tische(const TTestumgebung& u, int anzahl)
{
    for (int n = 1; n <= anzahl; ++n)
        u.sql(QString("INSERT INTO Tische (Tischnummer, TypNr) VALUES (%1, 1)").arg(n));
}
}

void tst_lichtfenster::init()
{
    m_u = std::make_unique<TTestumgebung>();
    sprache_schreiben(0);
    m_board = std::make_unique<TRelaisboard>();
    // Port 0 lets the system choose a free port, so the board has to listen before the service can
    // be aimed at it.
    QVERIFY(m_board->starten(0));
    relaisboard_einstellen(m_board->port());
}

void tst_lichtfenster::cleanup()
{
    // The thread has to stop before the board and the environment it works with are freed.
    lichtschaltung().beenden(0);
    m_board.reset();
    m_u.reset();
}

void tst_lichtfenster::schalttafel_namen_und_lampen()
{
    m_u->sql("INSERT INTO Schaltplan (Anschluss, Bezeichnung) VALUES (1, 'Pool 1'), (12, 'Snooker'), (40, 'Bar')");
    // Stored before the window is built, which reads the states: bit 0 of card 1 is connection 1,
    // and 0x08 on card 2 is (2 - 1) * 8 + 4 = 12.
    modulstatus_speichern(1, 0x01);
    modulstatus_speichern(2, 0x08); // connection 12
    Tfrm_schalttafel w;
    w.sprache_anwenden(0);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Schalttafel"));
    QCOMPARE(w.lbl_head->text(), QStringLiteral("Schalttafel"));
    QCOMPARE(w.name(1)->text(), QStringLiteral("Pool 1"));
    QCOMPARE(w.name(12)->text(), QStringLiteral("Snooker"));
    QCOMPARE(w.name(40)->text(), QStringLiteral("Bar"));
    QCOMPARE(w.name(2)->text(), QStringLiteral("Licht 2")); // no Schaltplan row: the design text
    QCOMPARE(w.lampe(1)->farbe(), QColor(Qt::red));
    QCOMPARE(w.lampe(12)->farbe(), QColor(Qt::red));
    QCOMPARE(w.lampe(2)->farbe(), QColor(Qt::black));
    QCOMPARE(w.knopf_ein(12)->property("Tag").toInt(), 12);
    QCOMPARE(w.knopf_aus(33)->property("Tag").toInt(), 33);
    // what assistive technology reads
    QCOMPARE(w.lampe(12)->accessibleDescription(), QStringLiteral("Snooker: an"));
    // The button keeps the number in its accessible name, although connection 12 is called
    // Snooker.
    QVERIFY(zugaenglich_finden(&w, QStringLiteral("Licht 12 aus"), QAccessible::Button));

    // switched here: red once the board has taken it, and known from then on
    m_u->sql("INSERT INTO Schaltplan (Anschluss, Bezeichnung) VALUES (20, 'Dart 2'), (33, 'Theke')");
    w.laden();
    QTest::mouseClick(w.knopf_ein(20), Qt::LeftButton);
    QTest::mouseClick(w.knopf_ein(33), Qt::LeftButton);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QCOMPARE(w.lampe(20)->farbe(), QColor(Qt::red));
    QCOMPARE(w.lampe(33)->farbe(), QColor(Qt::red));
    // Lamp 21 was not switched, and a success on 20 says nothing about its neighbour.
    QVERIFY(w.lampe(20)->bekannt() && !w.lampe(21)->bekannt());
    QCOMPARE(w.lampe(33)->accessibleDescription(), QStringLiteral("Theke: an"));
    bild_ablegen(w, QStringLiteral("frm_schalttafel"));
}

void tst_lichtfenster::schalttafel_aus_12_bleibt_schwarz()
{
    m_u->sql("INSERT INTO Schaltplan (Anschluss, Bezeichnung) VALUES (12, 'Snooker')");
    {
        // The first window ends with this block, so that the one below can take its lamps only
        // from what was stored.
        Tfrm_schalttafel w;
        w.show();
        QTest::mouseClick(w.knopf_ein(12), Qt::LeftButton);
        QTRY_COMPARE(w.lampe(12)->farbe(), QColor(Qt::red));
        QTest::mouseClick(w.knopf_aus(12), Qt::LeftButton);
        QTRY_COMPARE(w.lampe(12)->farbe(), QColor(Qt::black));
        QVERIFY(w.lampe(12)->bekannt());
        QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
        QTRY_COMPARE(m_board->verbindungen(), 2);
        QCOMPARE(m_board->empfangen(), (QList<QByteArray>{"SR 12 on", "SR 12 off"}));
        QCOMPARE(registry()->value(QStringLiteral("modul_2")).toInt(), 0);
        w.close();
    }
    // reopened: black again, read from the stored state of card 2
    ::modulstatus_laden();
    Tfrm_schalttafel w;
    w.show();
    QCOMPARE(w.lampe(12)->farbe(), QColor(Qt::black));
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
}

void tst_lichtfenster::schalttafel_unerreichbar_malt_nicht()
{
    TStummerPort stumm;
    relaisboard_einstellen(stumm.port());
    Tfrm_schalttafel w;
    w.sprache_anwenden(0);
    w.show();
    QTest::mouseClick(w.knopf_ein(7), Qt::LeftButton);
    // on its way: a ring, not a red lamp
    QVERIFY(w.lampe(7)->wartet());
    QCOMPARE(w.lampe(7)->farbe(), QColor(Qt::black));
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QVERIFY(!w.lampe(7)->wartet());
    QCOMPARE(w.lampe(7)->farbe(), QColor(Qt::black));
    QCOMPARE(int(modulstatus(1)), 0);
    // The failure goes to the status text of the window and not into a message box, which the
    // empty list below confirms.
    QVERIFY2(w.lbl_zustand->text().contains(QStringLiteral("antwortet nicht")), qPrintable(w.lbl_zustand->text()));
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    bild_ablegen(w, QStringLiteral("frm_schalttafel_unerreichbar"));
}

// After a start with the relay board the stored states are not taken over: card 1 is stored as
// 0xFF, yet its eight lamps stay black and unknown, because nothing has been switched since.
void tst_lichtfenster::schalttafel_nach_start_unbekannt()
{
    registry()->setValue(QStringLiteral("modul_1"), 0xFF);
    relaisadresse_schreiben(QStringLiteral("127.0.0.1"));
    QVERIFY(licht_starten(usb8io()).ok());
    Tfrm_schalttafel w;
    w.show();
    for (int n = 1; n <= 40; ++n) {
        QCOMPARE(w.lampe(n)->farbe(), QColor(Qt::black));
        QVERIFY(!w.lampe(n)->bekannt());
    }
    QVERIFY(w.lbl_unbekannt->isVisible());
    QVERIFY(w.lbl_zustand->text().startsWith(QStringLiteral("Relaisboard 127.0.0.1")));
    QCOMPARE(w.lampe(3)->accessibleDescription(), QStringLiteral("Licht 3: unbekannt"));
}

void tst_lichtfenster::schalttafel_englisch()
{
    // The window need not be shown: sprache_anwenden() sets the texts and can be called again to
    // change back.
    Tfrm_schalttafel w;
    w.sprache_anwenden(1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Switchpanel"));
    QCOMPARE(w.btn_close->text(), QStringLiteral("&Close"));
    w.sprache_anwenden(0);
    QCOMPARE(w.btn_close->text(), QStringLiteral("&Schließen"));
}

void tst_lichtfenster::automatische_vergabe_45()
{
    tische(*m_u, 45);
    m_u->sql("UPDATE Tische SET Anschluss = 3 WHERE Tischnummer > 40");
    Tfrm_lichtsteuerung w;
    w.sprache_anwenden(0);
    w.show();
    QCOMPARE(w.gr_anschluss->model()->rowCount(), 45);
    QTest::mouseClick(w.btn_automatisch, Qt::LeftButton);
    // There are 40 connections: tables 1 to 40 get their own number, 41 to 45 keep what they had.
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tische WHERE Anschluss = Tischnummer").toInt(), 40);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tische WHERE Tischnummer > 40 AND Anschluss = 3").toInt(), 5);
    const QAbstractItemModel* m = w.gr_anschluss->model();
    // Model rows count from 0: row 39 is table 40, row 44 is table 45.
    QCOMPARE(m->index(39, 1).data().toString(), QStringLiteral("40"));
    QCOMPARE(m->index(44, 1).data().toString(), QStringLiteral("3"));
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tischnummer"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Anschluss"));
    bild_ablegen(w, QStringLiteral("frm_lichtsteuerung"));
}

void tst_lichtfenster::anschluss_waehlen_und_loeschen()
{
    tische(*m_u, 3);
    Tfrm_lichtsteuerung w;
    w.show();
    // Row 1 is the second row, table 2; the row stays selected through saving and deleting.
    QVERIFY(w.gehe_zu(1));
    w.cb_line->setCurrentIndex(w.cb_line->findText(QStringLiteral("12")));
    // Choosing a line only opens an edit; the database changes with the apply button.
    QVERIFY(w.geaendert_offen());
    QVERIFY(w.btn_uebernehmen->isEnabled());
    QTest::mouseClick(w.btn_uebernehmen, Qt::LeftButton);
    QVERIFY(!w.geaendert_offen());
    QCOMPARE(m_u->wert("SELECT Anschluss FROM Tische WHERE Tischnummer = 2").toInt(), 12);
    QCOMPARE(w.gr_anschluss->model()->index(1, 1).data().toString(), QStringLiteral("12"));
    QCOMPARE(w.cb_line->count(), 40);

    // Deleting writes NULL at once, without the apply button, and leaves no edit open.
    QTest::mouseClick(w.btn_delete, Qt::LeftButton);
    QVERIFY(m_u->wert("SELECT Anschluss FROM Tische WHERE Tischnummer = 2").isNull());
    QCOMPARE(w.cb_line->currentIndex(), -1);
    QVERIFY(!w.geaendert_offen());
    QCOMPARE(w.aktuelle_zeile(), 1);
}

// The column fall picks the starting point: an edit not yet applied, a table without a connection,
// or one with connection 5. An empty befehl means that nothing may reach the board. The message
// texts are compared letter by letter, so the rows spell out the wording for each button and
// language.
void tst_lichtfenster::licht_knoepfe_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<bool>("ein");
    QTest::addColumn<QString>("fall"); // "offen", "ohne", "mit"
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QByteArray>("befehl");
    QTest::newRow("on, edit pending") << 0 << true << "offen" << "Daten müssen zuerst übernommen werden !"
                                      << QByteArray();
    QTest::newRow("on, edit pending, English") << 1 << true << "offen" << "first you have to take over changes !"
                                               << QByteArray();
    QTest::newRow("off, edit pending, English") << 1 << false << "offen" << "Daten müssen zuerst übernommen werden"
                                                << QByteArray();
    QTest::newRow("on, no connection") << 0 << true << "ohne" << "Kein Anschluss ausgewählt !" << QByteArray();
    QTest::newRow("on, no connection, English") << 1 << true << "ohne" << "no connection selected !" << QByteArray();
    QTest::newRow("off, no connection, English") << 1 << false << "ohne" << "kein Anschluß ausgewählt" << QByteArray();
    QTest::newRow("on") << 0 << true << "mit" << QString() << QByteArray("SR 5 on");
    QTest::newRow("off") << 0 << false << "mit" << QString() << QByteArray("SR 5 off");
}

void tst_lichtfenster::licht_knoepfe()
{
    QFETCH(int, sprache);
    QFETCH(bool, ein);
    QFETCH(QString, fall);
    QFETCH(QString, meldung);
    QFETCH(QByteArray, befehl);
    tische(*m_u, 2);
    m_u->sql(fall == "ohne" ? "UPDATE Tische SET Anschluss = NULL" : "UPDATE Tische SET Anschluss = 5");
    Tfrm_lichtsteuerung w;
    w.sprache_anwenden(sprache);
    w.show();
    if (fall == "offen")
        w.cb_line->setCurrentIndex(20);
    QTest::mouseClick(ein ? w.btn_lichtein : w.btn_lichtaus, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen, meldung.isEmpty() ? QStringList() : QStringList{meldung});
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    // Nothing can be waited for here, so a short pause gives an unwanted connection the time to
    // show up.
    if (befehl.isEmpty()) {
        QTest::qWait(30);
        QCOMPARE(m_board->verbindungen(), 0);
    } else {
        QTRY_COMPARE(m_board->empfangen(), QList<QByteArray>{befehl});
    }
    // The light buttons neither remove a connection nor give a table one.
    QCOMPARE(m_u->wert("SELECT Anschluss FROM Tische WHERE Tischnummer = 1").isNull(), fall == "ohne");
}

void tst_lichtfenster::lichtschaltung_uebernehmen()
{
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 0, Wartezeit = 120");
    Tfrm_lichtsteuerung w;
    w.show();
    QVERIFY(!w.DBCheckBox1->isChecked());
    QCOMPARE(w.DBCheckBox1->text(), QStringLiteral("Lichtsteuerung eingeschaltet"));
    QTest::mouseClick(w.DBCheckBox1, Qt::LeftButton);
    QTest::mouseClick(w.btn_uebernehmen1, Qt::LeftButton);
    QVERIFY(m_u->wert("SELECT Lichtschaltung FROM Kennzahlen").toBool());
    QCOMPARE(programmwerte().schaltwartezeit, 120);
}

// A refused text leaves the stored address as it was, here the default, and costs one message.
// Blanks around an address are cut off, and an empty field is accepted.
void tst_lichtfenster::adresse_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<int>("meldungen");
    QTest::newRow("an address") << " 10.0.0.9 " << "10.0.0.9" << 0;
    QTest::newRow("IPv6") << "fd00::5" << "fd00::5" << 0;
    QTest::newRow("empty: the USB cards") << "" << "" << 0;
    QTest::newRow("not an address") << "relais" << "192.168.0.200" << 1;
    QTest::newRow("a command") << "1.2.3.4; rm -rf /" << "192.168.0.200" << 1;
}

void tst_lichtfenster::adresse()
{
    QFETCH(QString, getippt);
    QFETCH(QString, gespeichert);
    QFETCH(int, meldungen);
    Tfrm_lichtsteuerung w;
    w.show();
    QCOMPARE(w.ed_ipadresse->text(), standard_relaisadresse);
    w.ed_ipadresse->setText(getippt);
    // Closing is what stores the address, and the window closes even when the text is refused.
    QTest::mouseClick(w.btn_close, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(relaisadresse_lesen(), gespeichert);
    QCOMPARE(m_u->dialoge.meldungen.size(), meldungen);
    // the board in use stays until the next start
    QCOMPARE(lichtschaltung().relaisboard_host(), QStringLiteral("127.0.0.1"));
    // Shown again, the field is filled from the stored value, so a refused text does not come
    // back.
    w.show();
    QCOMPARE(w.ed_ipadresse->text(), gespeichert);
}

// Connection 41 lies just past the last one, 40. The grid shows the number as stored, the list has
// no entry for it, and this mismatch must not count as an open edit.
void tst_lichtfenster::anschluss_ausserhalb_leer()
{
    tische(*m_u, 1);
    m_u->sql("UPDATE Tische SET Anschluss = 41");
    Tfrm_lichtsteuerung w;
    w.show();
    QCOMPARE(w.cb_line->currentIndex(), -1);
    QVERIFY(!w.geaendert_offen());
    QCOMPARE(w.gr_anschluss->model()->index(0, 1).data().toString(), QStringLiteral("41"));
    // its light is ignored, without a message
    QTest::mouseClick(w.btn_lichtein, Qt::LeftButton);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    QCOMPARE(m_board->verbindungen(), 0);
}

void tst_lichtfenster::lichtstart_meldet_usb_fehler()
{
    static TSimulierteUSB8IO bib; // outlives the card manager even when a check fails
    bib.karte_einstecken(0, 256);
    // The error has to be set before the start, since it is the activation of the card that must
    // fail.
    bib.fehler_setzen(0, true);
    usb8io_setzen(&bib);
    relaisadresse_schreiben(QString());
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 1");
    lights_fenster_anmelden();
    QVERIFY(fensterregister().oeffnen(QStringLiteral("lichtstart"), nullptr));
    QCOMPARE(m_u->dialoge.meldungen, QStringList{meldung_usb_karten()});
    QCOMPARE(&lichtgeraet(), static_cast<TLichtgeraet*>(&lichtschaltung()));
    QCOMPARE(programmwerte().lichtgeraetetyp, 0);
    QVERIFY(fensterregister().oeffnen(QStringLiteral("lichtende"), nullptr));
    QVERIFY(bib.aufrufe().contains(QStringLiteral("CloseAllDevices()")));
}

void tst_lichtfenster::rechte_sperren_fenster()
{
    lights_fenster_anmelden();
    // the modal window that a command opened, closed again at once
    auto geoeffnet = [](const QString& fenster) {
        QString gezeigt;
        // oeffnen() blocks while the modal window is open, so the timer is started first and fires
        // inside the window's own event loop.
        QTimer::singleShot(0, [&gezeigt] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                gezeigt = w->objectName();
                static_cast<QDialog*>(w)->reject();
            }
        });
        fensterregister().oeffnen(fenster, nullptr);
        // Without a window the timer is still pending: it has to fire before gezeigt goes out of
        // scope, as it writes there by reference.
        QApplication::processEvents();
        return gezeigt;
    };
    QCOMPARE(geoeffnet(QStringLiteral("frm_schalttafel")), QStringLiteral("frm_schalttafel"));
    QCOMPARE(geoeffnet(QStringLiteral("frm_lichtsteuerung")), QStringLiteral("frm_lichtsteuerung"));
    // With the administrator flag off and the other rights granted, the two that are taken away
    // must be what keeps the windows shut.
    aktuelle_rechte().administrator = false;
    aktuelle_rechte().recht.fill(true);
    aktuelle_rechte().recht[size_t(TRecht::Schalttafel)] = false;
    aktuelle_rechte().recht[size_t(TRecht::Tischlichtsteuerung)] = false;
    QCOMPARE(geoeffnet(QStringLiteral("frm_schalttafel")), QString());
    QCOMPARE(geoeffnet(QStringLiteral("frm_lichtsteuerung")), QString());
}

void tst_lichtfenster::boden_lichtspalte()
{
    tische(*m_u, 1);
    m_u->sql("UPDATE Tische SET Anschluss = 7");
    // A port without a listener refuses the connection, so the first command fails quickly.
    relaisboard_einstellen(freier_port());
    lichtgeraet_setzen(&lichtschaltung());
    lights_fenster_anmelden();
    Tfrm_tischeverwaltung f;
    f.sprache_anwenden(0);
    f.resize(1100, 720);
    f.show();
    QCOMPARE(f.lbl_lichtzustand->text(), QStringLiteral("Licht: noch nicht geschaltet"));
    QCOMPARE(f.pm_lichteins->text(), QStringLiteral("L&ichtein"));
    QCOMPARE(f.pm_lichtauss->text(), QStringLiteral("Li&chtaus"));
    f.befehle_freigeben();
    QVERIFY(f.btn_schalttafel->isEnabled());

    // the board is off: the light column says so
    f.aktueller_tisch_setzen(QStringLiteral("1"));
    f.pm_lichteins->trigger();
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QCOMPARE(f.lbl_lichtzustand->text(), QStringLiteral("Licht: Gerät antwortet nicht!"));
    QCOMPARE(int(modulstatus(1)), 0);
    bild_ablegen(f, QStringLiteral("frm_tischeverwaltung_lichtzustand"));

    // and the board is back
    QVERIFY(lichtschaltung().relaisboard_setzen(QStringLiteral("127.0.0.1"), m_board->port()));
    f.pm_lichtauss->trigger();
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QCOMPARE(f.lbl_lichtzustand->text(), QStringLiteral("Licht: Gerät antwortet"));
    QTRY_COMPARE(m_board->empfangen(), QList<QByteArray>{"SR 7 off"});
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
}

QTEST_MAIN(tst_lichtfenster)
#include "tst_lichtfenster.moc"
