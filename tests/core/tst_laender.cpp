// The currency window: keys, the translation editor, a country list that cannot be read.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/fensterregister.h"
#include "core/frm_laender.h"
#include "core/programmwerte.h"
#include "testhilfe/testhilfe.h"

class tst_laender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void aufbau();
    void enter_auf_knopf_data();
    void enter_auf_knopf();
    void pfeiltaste_waehlt();
    void f9_oeffnet_uebersetzung();
    void liste_nicht_lesbar();

private:
    std::unique_ptr<TTestumgebung> m_u;
};

namespace {
void zeigen(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}
}

void tst_laender::init()
{
    m_u = std::make_unique<TTestumgebung>();
}

void tst_laender::cleanup()
{
    m_u.reset();
}

void tst_laender::aufbau()
{
    programmwerte().waehrung = "CHF";
    Tfrm_laender w;
    w.sprache_anwenden(0);
    zeigen(w);
    QCOMPARE(w.ed_waehrung->text(), QString("CHF"));
    QVERIFY(w.dgr_laender->model()->rowCount() > 3);
    QCOMPARE(w.dgr_laender->currentIndex().row(), w.aktuelle_zeile());
    // the list is read only
    QCOMPARE(w.dgr_laender->editTriggers(), QAbstractItemView::NoEditTriggers);
    // a picture for the docs when asked for
    if (const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER"); !ordner.isEmpty()) {
        QApplication::processEvents();
        w.grab().save(QDir(ordner).filePath("frm_laender.png"));
    }
}

void tst_laender::enter_auf_knopf_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<bool>("uebernommen");
    QTest::newRow("take over") << "btn_uebernehmen" << true;
    QTest::newRow("close") << "btn_close" << false;
}

void tst_laender::enter_auf_knopf()
{
    // Enter presses the button that has the focus, and only that one
    QFETCH(QString, knopf);
    QFETCH(bool, uebernommen);
    Tfrm_laender w;
    zeigen(w);
    w.ed_waehrung->setText("NOK");
    auto* b = w.findChild<QPushButton*>(knopf);
    QVERIFY(b);
    b->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(registry()->contains("Währung"), uebernommen);
    if (uebernommen)
        QCOMPARE(programmwerte().waehrung, QString("NOK"));
}

void tst_laender::pfeiltaste_waehlt()
{
    // the keys in the list pick a row as a click does: the green field shows its currency
    Tfrm_laender w;
    zeigen(w);
    w.dgr_laender->setFocus();
    QVERIFY(w.gehe_zu(0));
    QTest::keyClick(w.dgr_laender, Qt::Key_Down);
    QCOMPARE(w.aktuelle_zeile(), 1);
    QCOMPARE(w.ed_waehrung->text(), w.dgr_laender->model()->index(1, 1).data().toString());
    QVERIFY(w.btn_vorheriger->isEnabled());
}

void tst_laender::f9_oeffnet_uebersetzung()
{
    QWidget* geoeffnet_fuer = nullptr;
    fensterregister().anmelden("frm_translation", [&](QWidget* e) { geoeffnet_fuer = e; });
    Tfrm_laender w;
    zeigen(w);
    QTest::keyClick(w.ed_waehrung, Qt::Key_F9);
    QCOMPARE(geoeffnet_fuer, &w);
    QVERIFY(w.isVisible());
}

void tst_laender::liste_nicht_lesbar()
{
    // the window opens with an empty list and says why; the typed currency is still taken over
    m_u->sql("DROP TABLE Laender");
    Tfrm_laender w;
    zeigen(w);
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY2(m_u->dialoge.meldungen[0].contains("Laender"), qPrintable(m_u->dialoge.meldungen[0]));
    QCOMPARE(w.dgr_laender->model()->rowCount(), 0);
    QCOMPARE(w.aktuelle_zeile(), -1);
    w.ed_waehrung->setText("DKK");
    QTest::mouseClick(w.btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(programmwerte().waehrung, QString("DKK"));
}

QTEST_MAIN(tst_laender)
#include "tst_laender.moc"
