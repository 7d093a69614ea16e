/*
 * Operates the windows for table prices, hourly weights and playing time discounts with clicks,
 * keys and direct model edits, then checks the database with SQL. Each test gets a new
 * environment, whose message and question doubles record what a window says and supply the
 * answers. Edits collect in the window until anwenden() posts them. Moving to another row or
 * closing also posts in the table price window, while closing the hourly weights drops them.
 * Further tests cover refused values, rollback, the signal for changed prices and the keyboard.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <QToolButton>

#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/schema.h"
#include "fenstertest.h"
#include "core/datensatznavigator.h"
#include "floor/bodenbilder.h"
#include "pricing/frm_preissetzenplayer.h"
#include "pricing/frm_spieldauersaetze.h"
#include "pricing/frm_stundensaetze.h"
#include "pricing/pricing_ui.h"
#include "testhilfe/testhilfe.h"

#include "core/datensatznavigator.h"

// The three tariff windows driven as a user would.
class tst_tarifenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void angemeldet();

    void tischpreise_aufbau();
    void tischpreise_neuer_typ();
    void tischpreise_erster_typ_in_leerer_tabelle();
    void tischpreise_ohne_namen_bleibt_in_bearbeitung();
    void tischpreise_zeilenwechsel_bucht();
    void tischpreise_profil_und_felder();
    void tischpreise_abbrechen_und_loeschen();
    void tischpreise_schliessen_bucht_oder_verwirft();
    void tischpreise_genauigkeit();
    void tischpreise_englisch();
    void tischpreise_zu_kurze_liste();
    void tischpreise_grenzen_data();
    void tischpreise_grenzen();
    void tischpreise_felder_nie_negativ();
    void spieldauer_ganze_stunden();

    void tischpreise_alles_oder_nichts();
    void tischpreise_pfeiltasten_buchen();
    void tischpreise_nummer_inzwischen_vergeben();
    void tischpreise_benutzter_typ_bleibt();
    void preisaenderung_gemeldet_data();
    void preisaenderung_gemeldet();

    void enter_geht_weiter_data();
    void enter_geht_weiter();

    void stundensaetze_ohne_zeile();
    void stundensaetze_navigator();
    void spieldauersaetze();

private:
    std::unique_ptr<TTestumgebung> m_u;
};

namespace {
QTableView* gitter(Tfrm_preissetzenplayer& w)
{
    return w.dgr_minutenpreis;
}

// Looks the column up by field name, so the tests do not depend on the order of columns in the
// table.
int spalte(Tfrm_preissetzenplayer& w, const char* feld)
{
    return w.typen()->fieldIndex(QLatin1String(feld));
}

// Writes straight into the model, past the cell editor and its limits, so that values the editor
// would stop can reach a row. QVERIFY leaves only this helper: a failure is recorded, but the
// calling test runs on.
void zelle_setzen(Tfrm_preissetzenplayer& w, int zeile, const char* feld, const QVariant& wert)
{
    QVERIFY(w.typen()->setData(w.typen()->index(zeile, spalte(w, feld)), wert));
}
}

void tst_tarifenster::init()
{
    m_u = std::make_unique<TTestumgebung>();
}

void tst_tarifenster::cleanup()
{
    m_u.reset();
}

void tst_tarifenster::angemeldet()
{
    pricing_fenster_anmelden();
    // The names are the keys under which the other parts of the program can ask the register for a
    // window. The name is also passed as the message, so a failure tells which one is missing.
    for (const char* name : {"frm_preissetzenplayer", "frm_stundensaetze", "frm_spieldauersaetze", "frm_monatsrabatte"})
        QVERIFY2(fensterregister().vorhanden(QLatin1String(name)), name);
}

void tst_tarifenster::tischpreise_aufbau()
{
    // The values are changed before the window is built, so that it loads them with the rows.
    m_u->sql("UPDATE Tischfarben SET ZweiSpieler = 8.4, H19_Fr = 1.5 WHERE TypNr = 1");
    Tfrm_preissetzenplayer w(nullptr, tischbild_pixmap);
    w.sprache_anwenden(0);
    zeigen(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tischpreise"));
    QCOMPARE(w.typen()->rowCount(), 3);
    // only name, four prices and three reductions are grid columns
    int sichtbar = 0;
    for (int i = 0; i < w.typen()->columnCount(); ++i)
        if (!gitter(w)->isColumnHidden(i))
            ++sichtbar;
    // One name, four prices and three reductions make eight; the remaining columns, such as the
    // profile hours, stay in the model but hidden.
    QCOMPARE(sichtbar, 8);
    QCOMPARE(w.typen()->headerData(spalte(w, "VierSpieler"), Qt::Horizontal).toString(), QStringLiteral(">= Vier Spieler"));
    QCOMPARE(w.lbl_profil->text(), QStringLiteral("Reduktion"));
    QCOMPARE(w.aktuelle_typnr(), 1);
    QVERIFY(w.rb_tischbild[0]->isChecked());
    // the profile block: 7 days x 24 hours, Friday 18-19 holds H19_Fr
    QCOMPARE(w.profil()->rowCount(), 7);
    QCOMPARE(w.profil()->columnCount(), 24);
    QCOMPARE(w.profil()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("0-1"));
    QCOMPARE(w.profil()->headerData(23, Qt::Horizontal).toString(), QStringLiteral("23-24"));
    QCOMPARE(w.profil()->headerData(4, Qt::Vertical).toString(), QStringLiteral("Frei."));
    QCOMPARE(w.profil()->headerData(5, Qt::Vertical, Qt::BackgroundRole).value<QColor>(), QColor(Qt::magenta));
    QCOMPARE(w.profil()->headerData(6, Qt::Vertical, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    // Row 4 is Friday and column 18 the hour from 18 to 19, so this cell belongs to H19_Fr, set to
    // 1.5 at the start.
    QCOMPARE(w.profil()->data(w.profil()->index(4, 18), Qt::EditRole).toDouble(), 1.5);
    QCOMPARE(w.cb_genauigkeit->currentText(), QStringLiteral("1"));
    QCOMPARE(w.cb_nichtigkeitszeit->currentText(), QStringLiteral("0"));
    QCOMPARE(w.cb_genauigkeit->count(), 7);
    QCOMPARE(w.cb_nichtigkeitszeit->count(), 11);
    // the navigator's buttons speak
    QCOMPARE(w.navigator()->knopf(TDatensatznavigator::einfuegen)->accessibleName(), QStringLiteral("Datensatz einfügen"));
    // With nothing changed there is nothing to post, so the button starts disabled.
    QVERIFY(!w.navigator()->knopf(TDatensatznavigator::speichern)->isEnabled());
    bild_ablegen(w, QStringLiteral("frm_preissetzenplayer"));
}

void tst_tarifenster::tischpreise_neuer_typ()
{
    Tfrm_preissetzenplayer w;
    zeigen(w);
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::einfuegen), Qt::LeftButton);
    QVERIFY(w.geaendert_offen());
    // The database starts with types 1 to 3, so the new one gets number 4 and sits in row 3,
    // counted from 0.
    QCOMPARE(w.aktuelle_typnr(), 4);
    QCOMPARE(w.zeile(), 3);
    // the name editor is open on the new row
    QTRY_VERIFY(QApplication::focusWidget() && gitter(w)->isAncestorOf(QApplication::focusWidget()));
    // Focus arrives through the event loop, which is why the line before waits for it. The Tab
    // that follows the typing closes the editor and hands the text to the model.
    QTest::keyClicks(QApplication::focusWidget(), "Dart-Ecke");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    zelle_setzen(w, 3, "EinSpieler", 4.0);
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::speichern), Qt::LeftButton);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    QVERIFY(!w.geaendert_offen());
    // eight characters at most
    QCOMPARE(m_u->wert("SELECT Tischtyp FROM Tischfarben WHERE TypNr = 4").toString(), QStringLiteral("Dart-Eck"));
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 4").toDouble(), 4.0);
    // Fields nobody touched are posted with usable values instead of NULL: a minimum charge of 0,
    // picture 1 and a number in the profile hours.
    QCOMPARE(m_u->wert("SELECT Mindestkosten FROM Tischfarben WHERE TypNr = 4").toDouble(), 0.0);
    QCOMPARE(m_u->wert("SELECT Tischbild FROM Tischfarben WHERE TypNr = 4").toInt(), 1);
    QCOMPARE(m_u->wert("SELECT H24_So FROM Tischfarben WHERE TypNr = 4").isNull(), false);
    QCOMPARE(w.aktuelle_typnr(), 4);
}

void tst_tarifenster::tischpreise_erster_typ_in_leerer_tabelle()
{
    m_u->sql("DELETE FROM Tischfarben");
    Tfrm_preissetzenplayer w;
    zeigen(w);
    // An empty table has no current row, shown as -1, and the picture choice is disabled because
    // there is no row to write to.
    QCOMPARE(w.zeile(), -1);
    QVERIFY(!w.rg_tischbild->isEnabled());
    w.neu();
    QCOMPARE(w.aktuelle_typnr(), 1);
    zelle_setzen(w, 0, "Tischtyp", "Pool");
    QVERIFY(w.anwenden());
    w.neu();
    QCOMPARE(w.aktuelle_typnr(), 2);
    zelle_setzen(w, 1, "Tischtyp", "Snooker");
    QVERIFY(w.anwenden());
    // Type numbers start again at 1 in the empty table, and the second type continues from the one
    // just posted.
    QCOMPARE(m_u->wert("SELECT GROUP_CONCAT(TypNr || Tischtyp) FROM Tischfarben").toString(), QStringLiteral("1Pool,2Snooker"));
}

void tst_tarifenster::tischpreise_ohne_namen_bleibt_in_bearbeitung()
{
    Tfrm_preissetzenplayer w;
    zeigen(w);
    w.neu();
    // the open name editor is left empty
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.anwenden());
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY2(m_u->dialoge.meldungen.first().contains("Tischtyp"), qPrintable(m_u->dialoge.meldungen.first()));
    QVERIFY(w.geaendert_offen());
    QCOMPARE(w.aktuelle_typnr(), 4);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben").toInt(), 3);
    // an emptied name is no name either
    zelle_setzen(w, 3, "Tischtyp", "   ");
    QVERIFY(!w.anwenden());
    // A name made of blanks only is refused like a missing one, with a second message.
    QCOMPARE(m_u->dialoge.meldungen.size(), 2);
    // moving to another row does not leave the refused row behind
    w.gehe_zu(0);
    QCOMPARE(m_u->dialoge.meldungen.size(), 3);
    QCOMPARE(w.zeile(), 3);
    zelle_setzen(w, 3, "Tischtyp", "Dart");
    QVERIFY(w.anwenden());
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben").toInt(), 4);
}

void tst_tarifenster::tischpreise_zeilenwechsel_bucht()
{
    Tfrm_preissetzenplayer w;
    zeigen(w);
    zelle_setzen(w, 0, "EinSpieler", 9.5);
    QVERIFY(w.geaendert_offen());
    // a click into another row of the grid posts the changed one
    const QModelIndex ziel = w.typen()->index(2, spalte(w, "Tischtyp"));
    QTest::mouseClick(gitter(w)->viewport(), Qt::LeftButton, {}, gitter(w)->visualRect(ziel).center());
    // The click is handled in the event loop and posting may follow later, so the check waits
    // instead of reading at once.
    QTRY_VERIFY(!w.geaendert_offen());
    QCOMPARE(w.aktuelle_typnr(), 3);
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 9.5);
    // the navigator posts as well
    zelle_setzen(w, 2, "ZweiSpieler", 11.0);
    // The first-record button also posts before it moves, so the change in row 2 is saved although
    // the window ends on type 1.
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::erster), Qt::LeftButton);
    QCOMPARE(w.aktuelle_typnr(), 1);
    QCOMPARE(m_u->wert("SELECT ZweiSpieler FROM Tischfarben WHERE TypNr = 3").toDouble(), 11.0);
}

void tst_tarifenster::tischpreise_profil_und_felder()
{
    Tfrm_preissetzenplayer w;
    zeigen(w);
    w.gehe_zu(1);
    // Friday, 18:00-18:59 is H19_Fr
    QVERIFY(w.profil()->setData(w.profil()->index(4, 18), 1.5, Qt::EditRole));
    QTest::mouseClick(w.rb_tischbild[3], Qt::LeftButton, {}, QPoint(8, w.rb_tischbild[3]->height() / 2));
    w.ed_mindestkosten->setValue(12.5);
    QVERIFY(w.geaendert_offen());
    QVERIFY(w.anwenden());
    QCOMPARE(m_u->wert("SELECT H19_Fr FROM Tischfarben WHERE TypNr = 2").toDouble(), 1.5);
    // The neighbouring hour stays 0, which shows that the value was not written one field too
    // early.
    QCOMPARE(m_u->wert("SELECT H18_Fr FROM Tischfarben WHERE TypNr = 2").toDouble(), 0.0);
    // Buttons are counted from 0 and the stored picture from 1, so button 3 is saved as 4.
    QCOMPARE(m_u->wert("SELECT Tischbild FROM Tischfarben WHERE TypNr = 2").toInt(), 4);
    QCOMPARE(m_u->wert("SELECT Mindestkosten FROM Tischfarben WHERE TypNr = 2").toDouble(), 12.5);
    // the other types are untouched
    QCOMPARE(m_u->wert("SELECT SUM(H19_Fr) FROM Tischfarben").toDouble(), 1.5);
    // the fields follow the selected row
    w.gehe_zu(0);
    QVERIFY(w.rb_tischbild[0]->isChecked());
    QCOMPARE(w.ed_mindestkosten->value(), 0.0);
    QCOMPARE(w.profil()->data(w.profil()->index(4, 18), Qt::EditRole).toDouble(), 0.0);
    // Filling the fields for another row must not count as an edit; otherwise merely looking
    // through the types would mark them as changed.
    QVERIFY(!w.geaendert_offen());
}

void tst_tarifenster::tischpreise_abbrechen_und_loeschen()
{
    Tfrm_preissetzenplayer w;
    w.sprache_anwenden(0);
    zeigen(w);
    zelle_setzen(w, 1, "Tischtyp", "Neu");
    // Cancelling puts the old name back into the model, and nothing was sent to the database.
    w.abbrechen();
    QVERIFY(!w.geaendert_offen());
    QCOMPARE(w.typen()->data(w.typen()->index(1, spalte(w, "Tischtyp"))).toString(), QStringLiteral("Snooker"));

    w.gehe_zu(1);
    // The queued value answers the next question the window asks. With "no" the type stays, with
    // "yes" further down it is deleted.
    m_u->dialoge.antworten.enqueue(false);
    w.loeschen();
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben").toInt(), 3);
    QCOMPARE(m_u->dialoge.fragen, QStringList{"Datensatz löschen ?"});
    m_u->dialoge.antworten.enqueue(true);
    w.loeschen();
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben").toInt(), 2);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben WHERE TypNr = 2").toInt(), 0);
    QCOMPARE(w.typen()->rowCount(), 2);
    // After the deletion the window must stand on one of the remaining rows, not on none.
    QVERIFY(w.zeile() >= 0);
}

void tst_tarifenster::tischpreise_schliessen_bucht_oder_verwirft()
{
    {
        Tfrm_preissetzenplayer w;
        zeigen(w);
        zelle_setzen(w, 2, "DreiSpieler", 13.0);
        // Closing posts a valid change, even though the window is left through reject().
        w.reject();
        QCOMPARE(m_u->wert("SELECT DreiSpieler FROM Tischfarben WHERE TypNr = 3").toDouble(), 13.0);
    }
    {
        Tfrm_preissetzenplayer w;
        zeigen(w);
        w.neu();
        // a new type without a name cannot be posted: closing gives it up without a word
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // anwenden() would answer the missing name with a message, but closing drops the row in
        // silence so that the user is not held in the window.
        w.reject();
        QVERIFY(m_u->dialoge.meldungen.isEmpty());
        QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben").toInt(), 3);
        // open again: the given-up row is gone
        zeigen(w);
        QCOMPARE(w.typen()->rowCount(), 3);
        QVERIFY(!w.geaendert_offen());
    }
}

void tst_tarifenster::tischpreise_genauigkeit()
{
    m_u->sql("UPDATE Kennzahlen SET Genauigkeit = 5, Nichtigkeitszeit = 3");
    Tfrm_preissetzenplayer w;
    zeigen(w);
    // a stored value outside the offered list is shown as it is
    QCOMPARE(w.cb_genauigkeit->currentText(), QStringLiteral("5"));
    QCOMPARE(w.cb_nichtigkeitszeit->currentText(), QStringLiteral("3"));
    w.cb_genauigkeit->setCurrentIndex(w.cb_genauigkeit->findText("15"));
    w.cb_nichtigkeitszeit->setCurrentIndex(w.cb_nichtigkeitszeit->findText("5"));
    // written when the window closes
    QCOMPARE(m_u->wert("SELECT Genauigkeit FROM Kennzahlen").toInt(), 5);
    w.reject();
    QCOMPARE(m_u->wert("SELECT Genauigkeit FROM Kennzahlen").toInt(), 15);
    QCOMPARE(m_u->wert("SELECT Nichtigkeitszeit FROM Kennzahlen").toInt(), 5);
    QCOMPARE(m_u->wert("SELECT MWST_A FROM Kennzahlen").toDouble(), 19.0);
}

void tst_tarifenster::tischpreise_englisch()
{
    Tfrm_preissetzenplayer w;
    w.sprache_anwenden(1);
    zeigen(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Table prices"));
    QCOMPARE(w.lbl_profil->text(), QStringLiteral("Reduction"));
    QCOMPARE(w.profil()->headerData(6, Qt::Vertical).toString(), QStringLiteral("Sun."));
    QCOMPARE(w.typen()->headerData(spalte(w, "EinSpieler"), Qt::Horizontal).toString(), QStringLiteral("One player"));
    QVERIFY(w.rb_tischbild[3]->text().contains(QStringLiteral("Dart board")));
    // own lists start as English without access keys
    QCOMPARE(w.texte().sh.own.value(17), QStringLiteral("Help"));
    // Both built-in lists need the same 20 entries because texts are taken by position.
    QCOMPARE(w.texte().sh.d.size(), 20);
    QCOMPARE(w.texte().sh.e.size(), 20);
    QCOMPARE(w.texte().gespeicherte_listen, (QStringList{"sh_own", "sh_memo_own"}));
}

void tst_tarifenster::tischpreise_zu_kurze_liste()
{
    Tfrm_preissetzenplayer w;
    // Cut to 19 of 20 lines, the own list is one short, and applying language 2 has to report it.
    w.texte().sh.own = w.texte().sh.e.mid(0, 19);
    w.sprache_anwenden(2);
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"Too less lines in frm_preissetzenplayer !"});
}

void tst_tarifenster::stundensaetze_ohne_zeile()
{
    Tfrm_stundensaetze w;
    w.sprache_anwenden(0);
    zeigen(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Stundensätze"));
    QCOMPARE(w.lbl_stunde[3]->text(), QStringLiteral("Vierte Stunde"));
    // without a row the weights count as 100 %
    for (QSpinBox* f : w.ed_stunde)
        QCOMPARE(f->value(), 100);
    // Showing the default of 100 is no change, so merely opening and closing the window creates no
    // row.
    QVERIFY(!w.geaendert_offen());
    bild_ablegen(w, QStringLiteral("frm_stundensaetze"));
    w.ed_stunde[1]->setValue(80);
    QVERIFY(w.geaendert_offen());
    // The first post inserts the whole row: only the second weight was changed, yet Stunde4 is
    // stored as 100 too.
    QVERIFY(w.anwenden());
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Stundensatz").toInt(), 1);
    QCOMPARE(m_u->wert("SELECT Stunde2 FROM Stundensatz").toInt(), 80);
    QCOMPARE(m_u->wert("SELECT Stunde4 FROM Stundensatz").toInt(), 100);
    // at most three digits
    w.ed_stunde[0]->setValue(12345);
    // The spin box cuts a value above its maximum down to that maximum instead of refusing it.
    QCOMPARE(w.ed_stunde[0]->value(), 999);
}

void tst_tarifenster::stundensaetze_navigator()
{
    m_u->sql("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (100, 90, 80, 70)");
    Tfrm_stundensaetze w;
    zeigen(w);
    QCOMPARE(w.ed_stunde[3]->value(), 70);
    // only edit, post, cancel and refresh: no insert, no delete
    QVERIFY(w.navigator()->knopf(TDatensatznavigator::bearbeiten));
    // knopf() gives null for a button this navigator does not have, so the test asks for the
    // pointer and not for its state. The set of weights is a single row that is neither added to
    // nor removed by hand.
    QVERIFY(!w.navigator()->knopf(TDatensatznavigator::einfuegen));
    QVERIFY(!w.navigator()->knopf(TDatensatznavigator::loeschen));
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::bearbeiten), Qt::LeftButton);
    // The edit button alone already puts the window into the changed state, before any value
    // differs.
    QVERIFY(w.geaendert_offen());
    w.ed_stunde[3]->setValue(60);
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::abbrechen), Qt::LeftButton);
    // Cancelling returns to the stored 70; the same value of 60 is then entered again and posted.
    QCOMPARE(w.ed_stunde[3]->value(), 70);
    QVERIFY(!w.geaendert_offen());
    w.ed_stunde[3]->setValue(60);
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::speichern), Qt::LeftButton);
    QCOMPARE(m_u->wert("SELECT Stunde4 FROM Stundensatz").toInt(), 60);
    m_u->sql("UPDATE Stundensatz SET Stunde1 = 95");
    QTest::mouseClick(w.navigator()->knopf(TDatensatznavigator::aktualisieren), Qt::LeftButton);
    // The row was changed by SQL behind the window's back, and refreshing reads it again.
    QCOMPARE(w.ed_stunde[0]->value(), 95);
    // closing drops an edit that was not posted
    w.ed_stunde[0]->setValue(50);
    w.reject();
    // The table price window posts on closing, but this one does not: the 50 is dropped and the 95
    // from the database stays.
    QCOMPARE(m_u->wert("SELECT Stunde1 FROM Stundensatz").toInt(), 95);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Stundensatz").toInt(), 1);
}

void tst_tarifenster::spieldauersaetze()
{
    Tfrm_spieldauersaetze w;
    w.sprache_anwenden(0);
    zeigen(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Spieldauersätze"));
    QCOMPARE(w.lbl_spieldauer[0]->text(), QStringLiteral("Spieldauer  1 >"));
    QCOMPARE(w.lbl_rabatt[2]->text(), QStringLiteral("Rabatt  3 :"));
    const double stunden[] = {10, 20, 30};
    const double rabatte[] = {5, 10, 15};
    // Sets three pairs of hours and discount; anwenden() writes them into one row, where
    // Stundensatz3 is 30 and Rabatt2 is 10.
    for (int i = 0; i < 3; ++i) {
        w.ed_spieldauer[i]->setValue(stunden[i]);
        w.ed_rabatt[i]->setValue(rabatte[i]);
    }
    bild_ablegen(w, QStringLiteral("frm_spieldauersaetze"));
    QVERIFY(w.anwenden());
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Spielsatz").toInt(), 1);
    QCOMPARE(m_u->wert("SELECT Stundensatz3 FROM Spielsatz").toDouble(), 30.0);
    QCOMPARE(m_u->wert("SELECT Rabatt2 FROM Spielsatz").toDouble(), 10.0);
    // the order is only asked for, not checked
    w.ed_rabatt[0]->setValue(50);
    // Rabatt1 is now 50 and so larger than the 10 and 15 that follow, which is accepted without a
    // message.
    QVERIFY(w.anwenden());
    QCOMPARE(m_u->wert("SELECT Rabatt1 FROM Spielsatz").toDouble(), 50.0);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    w.sprache_anwenden(1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Playing time rates"));
}

// Covers each kind of value a row must not contain: negative amounts, infinity, an absurdly large
// number, NaN and picture numbers outside the choice. The same check has to catch them in prices,
// reductions, the minimum charge and the profile.
void tst_tarifenster::tischpreise_grenzen_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<double>("wert");
    QTest::newRow("negative price") << "EinSpieler" << -5.0;
    QTest::newRow("negative reduction") << "Reduktion2" << -1.0;
    QTest::newRow("negative minimum charge") << "Mindestkosten" << -3.0;
    QTest::newRow("negative profile value") << "H19_Fr" << -1.5;
    QTest::newRow("infinite price") << "ZweiSpieler" << HUGE_VAL;
    QTest::newRow("price 1e300") << "VierSpieler" << 1e300;
    QTest::newRow("not a number") << "Reduktion1" << std::nan("");
    QTest::newRow("picture 7") << "Tischbild" << 7.0;
    QTest::newRow("picture 0") << "Tischbild" << 0.0;
}

void tst_tarifenster::tischpreise_grenzen()
{
    // However a value reached the row, it is refused with a message and nothing is written.
    QFETCH(QString, feld);
    QFETCH(double, wert);
    Tfrm_preissetzenplayer w;
    zeigen(w);
    // Joins the columns into one text, so a single comparison shows whether any of them changed. A
    // field added to the data rows has to be added to these queries as well.
    const QString vorher = m_u->wert("SELECT Tischtyp || EinSpieler || ZweiSpieler || VierSpieler || Reduktion1 || "
                                     "Reduktion2 || Mindestkosten || H19_Fr || Tischbild FROM Tischfarben WHERE TypNr = 1")
                               .toString();
    zelle_setzen(w, 0, qPrintable(feld), wert);
    QVERIFY(!w.anwenden());
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    // The message starts with the name of the type, here row 0, so the user can find the refused
    // row.
    QVERIFY2(m_u->dialoge.meldungen[0].startsWith("Pool: "), qPrintable(m_u->dialoge.meldungen[0]));
    // The refused value stays in the window for correction instead of being reset.
    QVERIFY(w.geaendert_offen());
    QCOMPARE(m_u->wert("SELECT Tischtyp || EinSpieler || ZweiSpieler || VierSpieler || Reduktion1 || Reduktion2 || "
                       "Mindestkosten || H19_Fr || Tischbild FROM Tischfarben WHERE TypNr = 1")
                 .toString(),
             vorher);
    // closing gives the refused change up
    w.close();
    QCOMPARE(m_u->wert("SELECT Tischtyp || EinSpieler || ZweiSpieler || VierSpieler || Reduktion1 || Reduktion2 || "
                       "Mindestkosten || H19_Fr || Tischbild FROM Tischfarben WHERE TypNr = 1")
                 .toString(),
             vorher);
}

void tst_tarifenster::tischpreise_felder_nie_negativ()
{
    // The fields themselves take no negative or absurd amount.
    Tfrm_preissetzenplayer w;
    zeigen(w);
    w.ed_mindestkosten->setValue(-5);
    // Values outside the range are moved to the nearest limit: -5 becomes 0 and 1e300 becomes
    // 99999.99.
    QCOMPARE(w.ed_mindestkosten->value(), 0.0);
    w.ed_mindestkosten->setValue(1e300);
    QCOMPARE(w.ed_mindestkosten->value(), 99999.99);
    QCOMPARE(w.ed_mindestkosten->minimum(), 0.0);
}

void tst_tarifenster::spieldauer_ganze_stunden()
{
    // The thresholds are whole hours, as the discount compares them.
    Tfrm_spieldauersaetze w;
    w.sprache_anwenden(0);
    zeigen(w);
    QCOMPARE(w.ed_spieldauer[0]->decimals(), 0);
    w.ed_spieldauer[0]->setValue(10.4);
    w.ed_spieldauer[1]->setValue(-3);
    w.ed_spieldauer[2]->setValue(1e6);
    QVERIFY(w.anwenden());
    // With no decimals the box rounds 10.4 to 10; -3 is raised to 0 and 1e6 lowered to 720, and
    // these are the values that get written.
    QCOMPARE(m_u->wert("SELECT Stundensatz1 FROM Spielsatz").toDouble(), 10.0);
    QCOMPARE(m_u->wert("SELECT Stundensatz2 FROM Spielsatz").toDouble(), 0.0);
    QCOMPARE(m_u->wert("SELECT Stundensatz3 FROM Spielsatz").toDouble(), 720.0);
    QCOMPARE(w.ed_rabatt[0]->maximum(), 100.0);
}

void tst_tarifenster::tischpreise_alles_oder_nichts()
{
    // Rows changed together are posted together: one refused row keeps every row as it was.
    Tfrm_preissetzenplayer w;
    zeigen(w);
    zelle_setzen(w, 0, "EinSpieler", 9.0);
    zelle_setzen(w, 1, "ZweiSpieler", -2.0);
    QVERIFY(!w.anwenden());
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY2(m_u->dialoge.meldungen[0].startsWith("Snooker: "), qPrintable(m_u->dialoge.meldungen[0]));
    // Row 0 was valid, but its new 9.0 is not written either: the database still has the initial
    // 8.0.
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 8.0);
    QVERIFY(w.geaendert_offen());
    // both changes are still there to be corrected
    QCOMPARE(w.typen()->data(w.typen()->index(0, spalte(w, "EinSpieler"))).toDouble(), 9.0);
    zelle_setzen(w, 1, "ZweiSpieler", 13.0);
    QVERIFY(w.anwenden());
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 9.0);
    QCOMPARE(m_u->wert("SELECT ZweiSpieler FROM Tischfarben WHERE TypNr = 2").toDouble(), 13.0);
    // Posting both rows leaves the current row where it was.
    QCOMPARE(w.aktuelle_typnr(), 1);
}

void tst_tarifenster::tischpreise_pfeiltasten_buchen()
{
    // Moving through the grid with the keys posts the changed row, and the fields follow.
    m_u->sql("UPDATE Tischfarben SET Tischbild = 4, Mindestkosten = 2.5 WHERE TypNr = 2");
    Tfrm_preissetzenplayer w;
    zeigen(w);
    gitter(w)->setFocus();
    zelle_setzen(w, 0, "DreiSpieler", 7.5);
    QTest::keyClick(gitter(w), Qt::Key_Down);
    QTRY_VERIFY(!w.geaendert_offen());
    QCOMPARE(w.aktuelle_typnr(), 2);
    QCOMPARE(m_u->wert("SELECT DreiSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 7.5);
    QVERIFY(w.rb_tischbild[3]->isChecked());
    QCOMPARE(w.ed_mindestkosten->value(), 2.5);
    // The profile has to move along with the grid, or hours entered next would land in the
    // previous type.
    QCOMPARE(w.profil()->zeile(), 1);
    // a refused row keeps the grid on it
    zelle_setzen(w, 1, "EinSpieler", -1.0);
    QTest::keyClick(gitter(w), Qt::Key_Down);
    QTRY_COMPARE(m_u->dialoge.meldungen.size(), 1);
    // The key first moves the grid to row 2, and the window brings it back once posting fails, so
    // the test waits for row 1.
    QTRY_COMPARE(w.zeile(), 1);
    QCOMPARE(w.aktuelle_typnr(), 2);
    QVERIFY(w.geaendert_offen());
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 2").toDouble(), 12.0);
}

void tst_tarifenster::tischpreise_nummer_inzwischen_vergeben()
{
    // A new type whose number was taken meanwhile is refused by the database, and the
    // change posted with it is rolled back: nothing of the two is written.
    Tfrm_preissetzenplayer w;
    zeigen(w);
    // This first post sets a known state of 9.5. After the failed second post the database must
    // show 9.5 again, neither the attempted 11.0 nor the initial price.
    zelle_setzen(w, 0, "EinSpieler", 9.5);
    QVERIFY(w.anwenden());
    QVERIFY(w.neu());
    QCOMPARE(w.aktuelle_typnr(), 4);
    // neu() has already given number 4 to the open row, and this insert now takes the number in
    // the database. Both changed rows are valid in themselves, so only the database can refuse
    // them.
    m_u->sql("INSERT INTO Tischfarben (TypNr, Tischtyp) VALUES (4, 'Fremd')");
    zelle_setzen(w, 0, "EinSpieler", 11.0);
    zelle_setzen(w, 3, "Tischtyp", "Dart");
    QVERIFY(!w.anwenden());
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY(w.geaendert_offen());
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 9.5);
    // Only the foreign row has number 4; the window's own "Dart" was not stored beside it.
    QCOMPARE(m_u->wert("SELECT GROUP_CONCAT(Tischtyp) FROM Tischfarben WHERE TypNr = 4").toString(), QStringLiteral("Fremd"));
    // given up, the window is back to the rows as it read them
    w.abbrechen();
    // Cancelling removes the new row and returns to what the window had read, so the foreign type
    // does not appear and the count is 3.
    QCOMPARE(w.typen()->rowCount(), 3);
    QCOMPARE(w.typen()->data(w.typen()->index(0, spalte(w, "EinSpieler"))).toDouble(), 9.5);
}

void tst_tarifenster::tischpreise_benutzter_typ_bleibt()
{
    // A type that tables have is not deleted behind their back: the window says why.
    m_u->sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (7, 2)");
    // The message is compared word for word, so the program language is set to German first.
    sprache_schreiben(0);
    Tfrm_preissetzenplayer w;
    w.sprache_anwenden(0);
    zeigen(w);
    QVERIFY(w.gehe_zu(1));
    // The question is answered with yes, so the type can only stay because a table uses it.
    m_u->dialoge.antworten.enqueue(true);
    QVERIFY(!w.loeschen());
    QCOMPARE(m_u->dialoge.meldungen,
             QStringList{"Snooker: 1 Tische haben diesen Tischtyp; er kann nicht gelöscht werden."});
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben WHERE TypNr = 2").toInt(), 1);
    QCOMPARE(w.typen()->rowCount(), 3);
    QCOMPARE(w.aktuelle_typnr(), 2);
}

// Pairs each action with whether other windows must hear of it. Only what reaches the database
// counts; cancelled, refused or dropped edits stay silent, and so does just opening a window.
void tst_tarifenster::preisaenderung_gemeldet_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<bool>("gemeldet");
    QTest::newRow("weights posted") << "weights" << true;
    QTest::newRow("weights cancelled") << "weights cancelled" << false;
    QTest::newRow("weights dropped on closing") << "weights closed" << false;
    QTest::newRow("discount thresholds posted") << "thresholds" << true;
    QTest::newRow("type price posted") << "price" << true;
    QTest::newRow("type price refused") << "price refused" << false;
    QTest::newRow("new type posted") << "new type" << true;
    QTest::newRow("type deleted") << "delete" << true;
    QTest::newRow("precision changed") << "precision" << true;
    QTest::newRow("window only looked at") << "nothing" << false;
}

void tst_tarifenster::preisaenderung_gemeldet()
{
    // The floor and the price engine learn of every tariff change that was written, and of nothing else.
    QFETCH(QString, aktion);
    QFETCH(bool, gemeldet);
    // The spy is connected before any window exists, so signals sent while opening or closing are
    // recorded too.
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::preise_geaendert);
    // Three actions share this prefix and the same edit to 90; they differ only in how it ends:
    // posted, cancelled or closed.
    if (aktion.startsWith("weights")) {
        Tfrm_stundensaetze w;
        zeigen(w);
        w.ed_stunde[0]->setValue(90);
        if (aktion == "weights")
            QVERIFY(w.anwenden());
        else if (aktion == "weights cancelled")
            w.abbrechen();
        else
            w.reject();
    } else if (aktion == "thresholds") {
        Tfrm_spieldauersaetze w;
        zeigen(w);
        w.ed_rabatt[0]->setValue(5);
        QVERIFY(w.anwenden());
    } else {
        Tfrm_preissetzenplayer w;
        zeigen(w);
        if (aktion == "price") {
            zelle_setzen(w, 0, "EinSpieler", 9.0);
            QVERIFY(w.anwenden());
        } else if (aktion == "price refused") {
            zelle_setzen(w, 0, "EinSpieler", -9.0);
            QVERIFY(!w.anwenden());
        } else if (aktion == "new type") {
            QVERIFY(w.neu());
            zelle_setzen(w, 3, "Tischtyp", "Dart");
            QVERIFY(w.anwenden());
        } else if (aktion == "delete") {
            m_u->dialoge.antworten.enqueue(true);
            QVERIFY(w.loeschen());
        } else if (aktion == "precision") {
            w.cb_genauigkeit->setCurrentIndex(w.cb_genauigkeit->findText("15"));
        }
        // The precision is written only on closing, so its signal comes from this call. For
        // "nothing" and "price refused" the same call must send none.
        w.reject();
    }
    // Tests whether there was a signal at all, not how many, as one action may send several.
    QCOMPARE(!spion.isEmpty(), gemeldet);
}

void tst_tarifenster::enter_geht_weiter_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::newRow("hourly rates") << "frm_stundensaetze";
    QTest::newRow("playing time rates") << "frm_spieldauersaetze";
}

void tst_tarifenster::enter_geht_weiter()
{
    // The first field has the focus on opening; Enter moves to the next field and never closes.
    QFETCH(QString, fenster);
    // Owns the window from reset() on and deletes it at the end. The concrete pointer f is needed
    // before that, because the base class does not know the fields.
    std::unique_ptr<QDialog> w;
    QWidget* erstes = nullptr;
    QWidget* zweites = nullptr;
    if (fenster == "frm_stundensaetze") {
        auto* f = new Tfrm_stundensaetze;
        erstes = f->ed_stunde[0];
        zweites = f->ed_stunde[1];
        w.reset(f);
    } else {
        auto* f = new Tfrm_spieldauersaetze;
        erstes = f->ed_spieldauer[0];
        // Here the order runs from a threshold to its own discount, not to the next threshold.
        zweites = f->ed_rabatt[0];
        w.reset(f);
    }
    zeigen(*w);
    // A widget has the focus only in an active window, so this is awaited before the focus is
    // checked.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTRY_VERIFY(erstes->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(zweites->hasFocus());
    // In a dialog Enter normally presses the default button, which could close it; still being
    // visible shows that the key was used for moving on.
    QVERIFY(w->isVisible());
}

QTEST_MAIN(tst_tarifenster)
#include "tst_tarifenster.moc"
