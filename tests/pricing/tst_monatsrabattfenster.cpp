/*
 * Drives the monthly discount overview through its widgets and reads the results from the table
 * models. init() gives each test a new database with three members and a fixed time of noon on the
 * test day, and the play records are dated back from there. The expected hours in the tests are
 * sums of those records divided by 60. Settings such as the sort order and the look-back are
 * stored when the window closes, so one test opens the window twice.
 */
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "core/datum.h"
#include "core/haushalt.h"
#include "core/programmwerte.h"
#include "fenstertest.h"
#include "preisfixture.h"
#include "pricing/frm_monatsrabatte.h"
#include "testhilfe/testhilfe.h"

using namespace preisfixture;

// "Monatsrabatte Übersicht" driven as a user would.
class tst_monatsrabattfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void liste_und_sortierung();
    void rueckschau();
    void details();
    void einstellungen_bleiben();
    void texte();

private:
    std::unique_ptr<TTestumgebung> m_u;
};

namespace {
// Collects the display texts of a column in the model's row order, so one comparison covers both
// the contents and the sorting.
QStringList spalte(const QTableView* t, int s)
{
    QStringList l;
    for (int i = 0; i < t->model()->rowCount(); ++i)
        l << t->model()->index(i, s).data().toString();
    return l;
}
}

void tst_monatsrabattfenster::init()
{
    m_u = std::make_unique<TTestumgebung>(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    spielsatz_setzen(10, 20, 30, 5, 10, 15);
    mitglied_anlegen(1, "Zander", "Zoe", true);
    mitglied_anlegen(2, "Meier", "Max", false);
    mitglied_anlegen(3, "Adler", "Ben", true);
    // Read after the environment is built, since the record dates must refer to the time set
    // there.
    const double jetzt = jetzt_tageszahl();
    // Sums per member within 30 days: member 1 has 700 minutes, member 2 has 90 + 45 = 135 and
    // member 3 has 240. The 120 minutes from 45 days ago count only with a longer look-back.
    spielzeit_eintragen(1, 700, jetzt - 2);
    spielzeit_eintragen(1, 120, jetzt - 45);
    spielzeit_eintragen(2, 90, jetzt - 3);
    spielzeit_eintragen(2, 45, jetzt - 1);
    spielzeit_eintragen(3, 240, jetzt - 1);
    spielzeit_eintragen(9, 999, jetzt - 1); // no such member
}

void tst_monatsrabattfenster::cleanup()
{
    m_u.reset();
}

void tst_monatsrabattfenster::liste_und_sortierung()
{
    Tfrm_monatsrabatte w;
    w.sprache_anwenden(0);
    zeigen(w);
    // by last name at first
    QVERIFY(w.rb_sortierung[1]->isChecked());
    QCOMPARE(spalte(w.dgr_mitglieder, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(spalte(w.dgr_mitglieder, 1), (QStringList{"Adler", "Meier", "Zander"}));
    QCOMPARE(w.dgr_mitglieder->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Spielzeit in Std."));
    // The expected numbers are formatted with the default locale, so the test holds with a decimal
    // comma as well as with a point.
    const QLocale ort;
    // 240, 135 and 700 minutes are 4.00, 2.25 and 11.67 hours, in the order Adler, Meier, Zander.
    QCOMPARE(spalte(w.dgr_mitglieder, 3), (QStringList{ort.toString(4.0, 'f', 2), ort.toString(2.25, 'f', 2),
                                                        ort.toString(11.67, 'f', 2)}));
    QCOMPARE(spalte(w.dgr_mitglieder, 4).last(), ort.toString(5.0, 'f', 2));
    // a new sort order reloads the list
    QTest::mouseClick(w.rb_sortierung[2], Qt::LeftButton, {}, QPoint(8, w.rb_sortierung[2]->height() / 2));
    QCOMPARE(spalte(w.dgr_mitglieder, 0), (QStringList{"1", "3", "2"}));
    // The click goes near the left edge because a radio button reacts only on its mark and label,
    // and the centre of a wide button can lie outside both.
    QTest::mouseClick(w.rb_sortierung[0], Qt::LeftButton, {}, QPoint(8, w.rb_sortierung[0]->height() / 2));
    QCOMPARE(spalte(w.dgr_mitglieder, 0), (QStringList{"1", "2", "3"}));
    w.dgr_mitglieder->setCurrentIndex(w.dgr_mitglieder->model()->index(1, 0));
    w.details_zeigen();
    bild_ablegen(w, QStringLiteral("frm_monatsrabatte"));
}

void tst_monatsrabattfenster::rueckschau()
{
    Tfrm_monatsrabatte w;
    zeigen(w);
    w.ed_berechnetage->setValue(60);
    QTest::mouseClick(w.btn_neuberechnen, Qt::LeftButton);
    const QLocale ort;
    // Zander is last by name; with 60 days the older record joins in: 700 + 120 = 820 minutes, or
    // 13.67 hours.
    QCOMPARE(spalte(w.dgr_mitglieder, 3).last(), ort.toString(13.67, 'f', 2));
    // the discount column keeps to the last 30 days
    QCOMPARE(spalte(w.dgr_mitglieder, 4).last(), ort.toString(5.0, 'f', 2));
    w.ed_berechnetage->setValue(1);
    QTest::mouseClick(w.btn_neuberechnen, Qt::LeftButton);
    // Adler and Meier both played one day ago and stay; Zander's latest record is two days old, so
    // the row disappears.
    QCOMPARE(spalte(w.dgr_mitglieder, 0), (QStringList{"3", "2"}));
    QCOMPARE(w.ed_berechnetage->maximum(), 366);
}

void tst_monatsrabattfenster::details()
{
    Tfrm_monatsrabatte w;
    zeigen(w);
    // Meier is the second row by last name
    w.dgr_mitglieder->setCurrentIndex(w.dgr_mitglieder->model()->index(1, 0));
    QCOMPARE(w.gewaehltes_mitglied(), 2);
    QTest::mouseClick(w.btn_details, Qt::LeftButton);
    const QLocale ort;
    // newest first
    QCOMPARE(spalte(w.dgr_details, 0), (QStringList{ort.toString(0.75, 'f', 2), ort.toString(1.5, 'f', 2)}));
    // moving to another member empties the details
    w.dgr_mitglieder->setCurrentIndex(w.dgr_mitglieder->model()->index(0, 0));
    // Otherwise Meier's records would stand beside Adler's name until the next click on the
    // button.
    QCOMPARE(w.dgr_details->model()->rowCount(), 0);
    // a double click shows them too
    const QModelIndex zander = w.dgr_mitglieder->model()->index(2, 1);
    // Mouse events need a position inside the viewport, so it is taken from the drawn cell in
    // Zander's row.
    const QPoint punkt = w.dgr_mitglieder->visualRect(zander).center();
    QTest::mouseClick(w.dgr_mitglieder->viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(w.dgr_mitglieder->viewport(), Qt::LeftButton, {}, punkt);
    QCOMPARE(w.gewaehltes_mitglied(), 1);
    QCOMPARE(w.dgr_details->model()->rowCount(), 1); // the old record is outside the 30 days
}

void tst_monatsrabattfenster::einstellungen_bleiben()
{
    {
        Tfrm_monatsrabatte w;
        zeigen(w);
        QCOMPARE(w.ed_berechnetage->value(), 30);
        QCOMPARE(w.ed_tage->value(), 40);
        w.rb_sortierung[2]->setChecked(true);
        w.ed_berechnetage->setValue(90);
        w.ed_tage->setValue(366);
        // The settings are stored although the window is left through reject(). The inner block
        // then destroys it, so the second window can only get the values from the store.
        w.reject();
    }
    // the start-up housekeeping reads the archive duration
    QCOMPARE(monatsrabatt_tage_lesen(), 366);
    Tfrm_monatsrabatte w;
    zeigen(w);
    QVERIFY(w.rb_sortierung[2]->isChecked());
    QCOMPARE(w.ed_berechnetage->value(), 90);
    QCOMPARE(w.ed_tage->value(), 366);
    // The archive duration cannot go below 40 days, which keeps it above the 30 days the discount
    // looks back.
    QCOMPARE(w.ed_tage->minimum(), 40);
}

void tst_monatsrabattfenster::texte()
{
    Tfrm_monatsrabatte w;
    w.sprache_anwenden(0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Monatsrabatte Übersicht"));
    QCOMPARE(w.lbl_tage->text(), QStringLiteral("Datenarchivierungsdauer (Tage 40-366)"));
    // Both language lists must have the same 18 entries, since the texts are picked by position.
    QCOMPARE(w.texte().sh.d.size(), 18);
    QCOMPARE(w.texte().sh.e.size(), 18);
    w.sprache_anwenden(1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Monthly discounts overview"));
    // An own list of 17 lines is one short of 18; applying language 2 reports this in a message.
    w.texte().sh.own = w.texte().sh.e.mid(0, 17);
    w.sprache_anwenden(2);
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"Too less lines in frm_monatsrabatte !"});
}

QTEST_MAIN(tst_monatsrabattfenster)
#include "tst_monatsrabattfenster.moc"
