/*
 * Checks how groups and articles are created, changed, refused and dropped by comparing the
 * widgets with the rows in the database. A test that needs rows creates a TTestumgebung, inserts
 * them with SQL and then builds the window, so the window finds them when it opens. Answers to
 * yes/no questions are queued in u.dialoge.antworten before the click that asks; the questions and
 * messages shown are collected in u.dialoge and compared afterwards. Because the environment is
 * declared before the window, C++ destroys the window first. Where a button is disabled, a test
 * calls the window's method directly to show that the method itself also does nothing.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include "articles/articles_ui.h"
#include "articles/fensterhilfen.h"
#include "articles/frm_artikeldaten.h"
#include "core/dienste.h"
#include "core/texte.h"
#include "testhilfe/testhilfe.h"

// The article window driven as a user would: by its controls.
class tst_frm_artikeldaten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first test.
    void initTestCase() { testregistry_umlenken(); }
    // Qt Test calls this before each test function. The shared words are one object that outlives
    // a window, and applying a language changes them, so they go back to their defaults here and
    // no test sees the texts of the one before.
    void init() { gemeinsame_woerter() = TGemeinsameWoerter{}; }
    void listen_folgen_der_gruppe();
    void neue_gruppe_in_leerer_tabelle();
    void neue_gruppe_nummer_zum_ueberschreiben();
    void neuer_artikel_und_mwst_pruefung();
    void gruppe_loeschen_fragt();
    void gruppe_mit_artikeln_bleibt_leere_geht();
    void artikel_loeschen_nur_bei_ja();
    void loeschen_waehrend_neuanlage();
    void uebernehmen_ohne_aenderung();
    void abbrechen_verwirft();
    void zweiter_neuer_artikel_postet_den_ersten();
    void kein_neuer_artikel_ohne_gruppe();
    void nummer_aendern_behaelt_auswahl();
    void schliessen_postet_oder_verwirft();
    void schliessen_verwirft_neuen_artikel_still();
    void mwst_saetze_bearbeiten();
    void automatik_bleibt_erhalten();
    void deutsche_texte_und_gemeinsame_woerter();
    void bedienbar_ohne_sehen();
    void gruppenbilder();
};

namespace {
// The numbers are chosen so that tests can tell cases apart. Group 10 has two articles and group
// 20 has one, so a change of group shows in the row count. The highest article number, 35, belongs
// to group 10, so a new article in group 20 gets 45 only if the maximum is taken over both groups.
void beispieldaten(const TTestumgebung& u)
{
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Bild, Anzeige) VALUES "
          "(10, 'Bier', 1, 0), (20, 'Snacks', 3, 2)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, Einheit, MWST, "
          "Anzeige, Rabattfaehig) VALUES (10, 'Pils', 10, 3.2, '0,3 l', 'A', 0, 1), (20, 'Chips', 20, 1.5, '', 'B', 2, 0), "
          "(35, 'Weizen', 10, 3.8, '0,5 l', 'A', 1, 0)");
}

// QVERIFY leaves only this helper when it fails: the test is marked as failed, but the calling
// function goes on with its next line. The check comes first because a disabled button would not
// react to the click.
void klick(QWidget* w)
{
    QVERIFY(w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
}

// Selecting the old text first makes the keys replace it instead of adding to it. Sending keys
// matters too: QLineEdit emits textEdited for typed text but not for setText, and the window goes
// into editing only for typed input.
void tippen(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}
}

// The first group is selected on opening, and the article list and both sets of fields must match
// it without a click.
void tst_frm_artikeldaten::listen_folgen_der_gruppe()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_artikeldaten f;
    f.show();
    QCOMPARE(f.dgr_artikelgruppen->model()->rowCount(), 2);
    QCOMPARE(f.ed_gruppenbez->text(), QString("Bier"));
    QCOMPARE(f.dgr_artikeln->model()->rowCount(), 2);
    QCOMPARE(f.ed_artikelbez->text(), QString("Pils"));
    QCOMPARE(f.cb_mwst->currentText(), QString("A"));
    QVERIFY(f.cb_rabattfaehig->isChecked());
    QVERIFY(f.findChild<QRadioButton*>("rb_bild1")->isChecked());

    // Moving the group must reload the articles as well: the list shrinks from the two rows of
    // group 10 to the one row of group 20.
    klick(f.nav_artikelgruppen->knopf(TDatensatznavigator::naechster));
    QCOMPARE(f.ed_gruppenbez->text(), QString("Snacks"));
    // The sample stores Anzeige 2 for this group, and the combo box shows it as "Shop".
    QCOMPARE(f.dl_artikel1->currentText(), QString("Shop"));
    QCOMPARE(f.dgr_artikeln->model()->rowCount(), 1);
    QCOMPARE(f.ed_artikelbez->text(), QString("Chips"));
    QCOMPARE(f.cb_mwst->currentText(), QString("B"));
    // "Snacks" is the last of two groups, so there is nowhere further to go.
    QVERIFY(!f.nav_artikelgruppen->knopf(TDatensatznavigator::naechster)->isEnabled());
    f.close();
}

// With no group stored the proposed number is 0, not 10. The automatic numbering is on by default,
// so the focus skips the number and goes to the name.
void tst_frm_artikeldaten::neue_gruppe_in_leerer_tabelle()
{
    TTestumgebung u;
    Tfrm_artikeldaten f;
    f.show();
    // Focus is compared further down, so the window has to be on the screen before the test goes
    // on.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.ed_gruppenbez->isEnabled()); // nothing to edit yet
    QVERIFY(!f.btn_neu_a->isEnabled());     // no group to put an article into
    klick(f.btn_neu);
    QCOMPARE(f.ed_gruppe->text(), QString("0"));
    // QTRY_COMPARE repeats the comparison while events are processed, so the focus may also arrive
    // some time after the click has returned.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ed_gruppenbez));
    QTest::keyClicks(f.ed_gruppenbez, "Getraenke");
    klick(f.findChild<QRadioButton*>("rb_bild9"));
    f.dl_artikel1->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test emits the signal itself.
    Q_EMIT f.dl_artikel1->activated(1);
    klick(f.btn_uebernehmen);
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen WHERE Artikelgruppe = 0").toString(),
             QString("Getraenke"));
    // No WHERE is needed here, as the new group is the one row in the table.
    QCOMPARE(u.wert("SELECT Bild FROM Artikelgruppen").toInt(), 9);
    QCOMPARE(u.wert("SELECT Anzeige FROM Artikelgruppen").toInt(), 1);
    // After posting, the focus returns to the "new" button, ready for the next group.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.btn_neu));
    QVERIFY(f.btn_neu_a->isEnabled());
    QVERIFY(!f.btn_uebernehmen->isEnabled());
    f.close();
}

// With the automatic numbering switched off the number is still proposed, the highest one plus 10
// (20 + 10 = 30), but now the focus starts in the number field so that it can be replaced.
void tst_frm_artikeldaten::neue_gruppe_nummer_zum_ueberschreiben()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_artikeldaten f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // This has to happen before the click on "new", which is when the focus is placed.
    f.cb_artikelgruppe->setChecked(false);
    klick(f.btn_neu);
    QCOMPARE(f.ed_gruppe->text(), QString("30"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ed_gruppe));
    QTest::keyClicks(f.ed_gruppe, "25"); // the proposal is selected and typed over
    tippen(f.ed_gruppenbez, "Kaffee");
    klick(f.btn_uebernehmen);
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen WHERE Artikelgruppe = 25").toString(),
             QString("Kaffee"));
    // an empty number is refused with a message and stays in editing
    klick(f.btn_neu);
    // clear() changes the text from the program and so emits no textEdited. The signal is sent by
    // hand to make the window treat the empty number as typed.
    f.ed_gruppe->clear();
    Q_EMIT f.ed_gruppe->textEdited(QString());
    klick(f.btn_uebernehmen);
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY(u.dialoge.meldungen.first().contains("Group"));
    QVERIFY(f.btn_uebernehmen->isEnabled());
    klick(f.btn_cancel);
    // The two sample groups and number 25 are there; the refused and then cancelled group left no
    // row.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 3);
    f.close();
}

// Takes a new article through a refused and then a successful post. The refusal must keep the
// typed values, since only the tax letter is corrected before the second attempt.
void tst_frm_artikeldaten::neuer_artikel_und_mwst_pruefung()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_artikeldaten f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    klick(f.nav_artikelgruppen->knopf(TDatensatznavigator::letzter)); // "Snacks", group 20
    klick(f.btn_neu_a);
    QCOMPARE(f.ed_artikel->text(), QString("45")); // highest over all groups plus 10
    QCOMPARE(f.ed_artikelgruppe->text(), QString("20"));
    // A new article starts with tax letter A, so the check below can fail only because of what is
    // typed over it.
    QCOMPARE(f.cb_mwst->currentText(), QString("A"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ed_artikelbez));
    QTest::keyClicks(f.ed_artikelbez, "Erdnuesse");
    tippen(f.ed_preis, "2,40");
    // A small "a" is not accepted in place of "A": the check distinguishes upper and lower case.
    tippen(f.cb_mwst->lineEdit(), "a");
    klick(f.btn_uebernehmen_a);
    // Comparing the whole list also proves that the refusal shows exactly one message.
    QCOMPARE(u.dialoge.meldungen,
             QStringList{"Tax value must be A or B or C!\nMwstfeld muß Wert A oder B oder C sein !"});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 3);
    QVERIFY(f.btn_uebernehmen_a->isEnabled()); // still in editing
    tippen(f.cb_mwst->lineEdit(), "C");
    klick(f.btn_uebernehmen_a);
    QCOMPARE(u.wert("SELECT Artikelbezeichnung FROM Artikeln WHERE Artikelnummer = 45").toString(), QString("Erdnuesse"));
    // The price was typed with a decimal comma, "2,40", and must arrive in the database as the
    // number 2.4.
    QCOMPARE(u.wert("SELECT Artikelverkaufpreis FROM Artikeln WHERE Artikelnummer = 45").toDouble(), 2.4);
    QCOMPARE(u.wert("SELECT MWST FROM Artikeln WHERE Artikelnummer = 45").toString(), QString("C"));
    // The article list of group 20 grows from one row to two without the window being opened
    // again.
    QCOMPARE(f.dgr_artikeln->model()->rowCount(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.btn_neu_a));
    f.close();
}

// A group is deleted only after a Yes, and even then only if it has no articles.
void tst_frm_artikeldaten::gruppe_loeschen_fragt()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_artikeldaten f;
    f.show();
    // The first click takes the No and the second takes a Yes. The third answer is spare: two
    // questions are recorded below, so the refusal does not ask again.
    u.dialoge.antworten << false << true << true;
    klick(f.btn_loeschen);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 2);
    // Yes, but the group still has its articles: it stays, and the message says why
    klick(f.btn_loeschen);
    QCOMPARE(u.dialoge.fragen, (QStringList{"delete", "delete"}));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 2);
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    // The message gives the number of articles that keep the group, here 2 for Pils and Weizen.
    QVERIFY2(u.dialoge.meldungen[0].contains("2"), qPrintable(u.dialoge.meldungen[0]));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln WHERE Artikelgruppe = 10").toInt(), 2);
    QCOMPARE(f.ed_gruppenbez->text(), QString("Bier"));
    f.close();
}

void tst_frm_artikeldaten::gruppe_mit_artikeln_bleibt_leere_geht()
{
    // A group with articles is not deleted (they would vanish from every
    // sale window); an empty one is.
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10), (20)");
    // Both articles belong to group 10. Article number 20 is also the number of the empty group,
    // so counting by the wrong column would block the deletion of group 20 and be noticed.
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe) VALUES (10, 10), (20, 10)");
    Tfrm_artikeldaten f;
    f.show();
    u.dialoge.antworten << true << true;
    QCOMPARE(f.ed_gruppe->text(), QString("10"));
    klick(f.btn_loeschen);
    // The question comes before the check for articles, so it is recorded even though the deletion
    // is then refused.
    QCOMPARE(u.dialoge.fragen, QStringList{"delete"});
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY2(u.dialoge.meldungen[0].contains("still has 2 items"), qPrintable(u.dialoge.meldungen[0]));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 2);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln WHERE Artikelgruppe = 10").toInt(), 2);
    klick(f.nav_artikelgruppen->knopf(TDatensatznavigator::naechster));
    QCOMPARE(f.ed_gruppe->text(), QString("20"));
    klick(f.btn_loeschen);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen WHERE Artikelgruppe = 10").toInt(), 1);
    // The count is still 1 from the refusal, so deleting the empty group added no message.
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    f.close();
}

// One article is kept after No and deleted after Yes. With the list then empty, deleting must do
// nothing at all.
void tst_frm_artikeldaten::artikel_loeschen_nur_bei_ja()
{
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe) VALUES (10, 10)");
    Tfrm_artikeldaten f;
    f.show();
    u.dialoge.antworten << false;
    klick(f.btn_loeschen_a);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 1);
    u.dialoge.antworten << true;
    klick(f.btn_loeschen_a);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 0);
    QVERIFY(f.artikel().isEmpty());
    QCOMPARE(f.dgr_artikeln->model()->rowCount(), 0);
    // an empty list asks nothing
    QVERIFY(!f.btn_loeschen_a->isEnabled());
    // The button is disabled and cannot be clicked, so the method is called directly. The list of
    // questions stays at two, which shows that it returns before asking.
    f.artikel_loeschen();
    QCOMPARE(u.dialoge.fragen, (QStringList{"delete", "delete"}));
    QVERIFY(u.dialoge.meldungen.isEmpty());
    f.close();
}

// The question is still asked during an insert, but Yes then ends the insert instead of deleting a
// stored row.
void tst_frm_artikeldaten::loeschen_waehrend_neuanlage()
{
    // "delete" while a new group is being typed drops the new row; the stored one stays
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Bier')");
    Tfrm_artikeldaten f;
    f.show();
    klick(f.btn_neu);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::einfuegen);
    u.dialoge.antworten << true;
    klick(f.btn_loeschen);
    // Dropping the new row leads back to reading, with the stored group in the fields again.
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 1);
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen").toString(), QString("Bier"));
    QCOMPARE(f.ed_gruppenbez->text(), QString("Bier"));
    QVERIFY(u.dialoge.meldungen.isEmpty());
    f.close();
}

void tst_frm_artikeldaten::uebernehmen_ohne_aenderung()
{
    // a field set by the program, not typed, is no edit: apply writes nothing
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Bier')");
    Tfrm_artikeldaten f;
    f.show();
    // setText emits no textEdited, so the window stays in reading and "apply" stays disabled
    // although the field shows another text.
    f.ed_gruppenbez->setText("geändert");
    QVERIFY(!f.btn_uebernehmen->isEnabled());
    // Called directly because the button is disabled. The changed text must not reach the
    // database: the stored name is still "Bier".
    f.gruppe_uebernehmen();
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen").toString(), QString("Bier"));
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QVERIFY(u.dialoge.meldungen.isEmpty());
    f.close();
}

// Cancel is tried from both states that hold unsaved input: inserting, where the new row
// disappears, and editing, where the stored value returns to the field.
void tst_frm_artikeldaten::abbrechen_verwirft()
{
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Bier')");
    Tfrm_artikeldaten f;
    f.show();
    klick(f.btn_neu);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::einfuegen);
    klick(f.btn_cancel);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QCOMPARE(f.ed_gruppe->text(), QString("10"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen").toInt(), 1);
    // Typing alone moves the window from reading to editing; no button is needed for that.
    tippen(f.ed_gruppenbez, "Biere");
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::bearbeiten);
    klick(f.btn_cancel);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QCOMPARE(f.ed_gruppenbez->text(), QString("Bier"));
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen").toString(), QString("Bier"));
    QVERIFY(!f.btn_uebernehmen->isEnabled());
    f.close();
}

void tst_frm_artikeldaten::zweiter_neuer_artikel_postet_den_ersten()
{
    // "new" while a new article is pending posts it first: nothing typed is lost
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_artikeldaten f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    klick(f.btn_neu_a);
    QCOMPARE(f.ed_artikel->text(), QString("45"));
    tippen(f.ed_artikelbez, "Radler");
    // The second click posts article 45 before the next number is worked out, so the next proposal
    // is 45 + 10 = 55.
    klick(f.btn_neu_a);
    QCOMPARE(u.wert("SELECT Artikelbezeichnung FROM Artikeln WHERE Artikelnummer = 45").toString(), QString("Radler"));
    QCOMPARE(f.ed_artikel->text(), QString("55"));
    QVERIFY(f.btn_uebernehmen_a->isEnabled());
    klick(f.btn_cancel_a);
    // Three sample articles plus the posted 45 make 4; the cancelled 55 was not written.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 4);
    QVERIFY(u.dialoge.meldungen.isEmpty());
    f.close();
}

// An article must belong to a group, so without one neither the button nor the method starts an
// insert.
void tst_frm_artikeldaten::kein_neuer_artikel_ohne_gruppe()
{
    TTestumgebung u;
    Tfrm_artikeldaten f;
    f.show();
    QVERIFY(!f.btn_neu_a->isEnabled());
    // Called past the disabled button: the fields stay disabled, no number is proposed and nothing
    // is written.
    f.artikel_neu();
    QVERIFY(!f.btn_uebernehmen_a->isEnabled());
    QVERIFY(!f.ed_artikelbez->isEnabled());
    QVERIFY(f.ed_artikel->text().isEmpty());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 0);
    f.close();
}

// Groups are listed by number, so renumbering one can move its row. The selection has to follow
// the group and not stay at the old position.
void tst_frm_artikeldaten::nummer_aendern_behaelt_auswahl()
{
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'a'), (20, 'b'), (30, 'c')");
    Tfrm_artikeldaten f;
    f.show();
    f.cb_artikelgruppe->setChecked(false);
    klick(f.nav_artikelgruppen->knopf(TDatensatznavigator::naechster));
    QCOMPARE(f.ed_gruppenbez->text(), QString("b"));
    // Group "b" is changed from 20 to 40. The order 10, 20, 30 becomes 10, 30, 40, so its row
    // index, counted from 0, goes from 1 to 2.
    tippen(f.ed_gruppe, "40");
    // no moving on while the row is being edited
    QVERIFY(!f.nav_artikelgruppen->knopf(TDatensatznavigator::naechster)->isEnabled());
    klick(f.btn_uebernehmen);
    QCOMPARE(f.aktuelle_zeile(), 2);
    QCOMPARE(f.ed_gruppe->text(), QString("40"));
    QCOMPARE(f.ed_gruppenbez->text(), QString("b"));
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen WHERE Artikelgruppe = 40").toString(),
             QString("b"));
    f.close();
}

// Closing posts valid edits and drops invalid ones, in both cases without a message. The braces
// end each window before the database is read and before the next window opens.
void tst_frm_artikeldaten::schliessen_postet_oder_verwirft()
{
    TTestumgebung u;
    beispieldaten(u);
    {
        Tfrm_artikeldaten f;
        f.show();
        // The article and its group are both left in editing, and closing has to post the two of
        // them.
        tippen(f.ed_artikelbez, "Pils vom Fass");
        tippen(f.ed_gruppenbez, "Biere");
        f.close();
    }
    QCOMPARE(u.wert("SELECT Artikelbezeichnung FROM Artikeln WHERE Artikelnummer = 10").toString(),
             QString("Pils vom Fass"));
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen WHERE Artikelgruppe = 10").toString(),
             QString("Biere"));
    {
        Tfrm_artikeldaten f;
        f.show();
        tippen(f.ed_artikelbez, "Radler");
        // "x" is not an allowed tax letter. The whole article edit is dropped with it, so the
        // valid new name "Radler" is lost as well.
        tippen(f.cb_mwst->lineEdit(), "x");
        f.close();
    }
    QCOMPARE(u.wert("SELECT Artikelbezeichnung FROM Artikeln WHERE Artikelnummer = 10").toString(),
             QString("Pils vom Fass"));
    QVERIFY(u.dialoge.meldungen.isEmpty()); // dropped without a word
}

void tst_frm_artikeldaten::schliessen_verwirft_neuen_artikel_still()
{
    // a new article that cannot be posted is dropped on closing, without a word
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_artikeldaten f;
    f.show();
    klick(f.btn_neu_a);
    tippen(f.ed_artikelbez, "Radler");
    // The small "a" fails the tax check as it does on "apply", but during closing it shows no
    // message and does not hold the window open.
    tippen(f.cb_mwst->lineEdit(), "a");
    f.close();
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 3);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

// A rate can be saved in two ways: by Return in its field or by closing the window. A rate that
// was not touched keeps its value.
void tst_frm_artikeldaten::mwst_saetze_bearbeiten()
{
    TTestumgebung u;
    Tfrm_artikeldaten f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.ed_mwst_a->value(), 19.0);
    QCOMPARE(f.ed_mwst_b->value(), 7.0);
    // Focus and selection make the typed "10" replace the 7 instead of being added to it.
    f.ed_mwst_b->setFocus();
    f.ed_mwst_b->selectAll();
    QTest::keyClicks(f.ed_mwst_b, "10");
    QTest::keyClick(f.ed_mwst_b, Qt::Key_Return);
    QCOMPARE(mwst_satz_b(), 10.0);
    f.ed_mwst_c->setValue(5.5); // still pending
    f.close();
    QCOMPARE(mwst_satz_c(), 5.5);
    QCOMPARE(mwst_satz_a(), 19.0);
}

// Both automatic switches are on at first. Only one is turned off, so the second window also shows
// that they are stored separately.
void tst_frm_artikeldaten::automatik_bleibt_erhalten()
{
    TTestumgebung u;
    {
        Tfrm_artikeldaten f;
        f.show();
        QVERIFY(f.cb_artikelgruppe->isChecked());
        QVERIFY(f.cb_artikel->isChecked());
        f.cb_artikel->setChecked(false);
        f.close();
    }
    Tfrm_artikeldaten f;
    f.show();
    QVERIFY(f.cb_artikelgruppe->isChecked());
    QVERIFY(!f.cb_artikel->isChecked());
    f.close();
}

// Language 0 gives the German texts and 1 the English ones. Applying a language to a window that
// is already built must replace its captions, its list headings and the shared words. The window
// need not be shown for this.
void tst_frm_artikeldaten::deutsche_texte_und_gemeinsame_woerter()
{
    TTestumgebung u;
    sprache_schreiben(0);
    Tfrm_artikeldaten f;
    f.sprache_anwenden(0);
    QCOMPARE(f.windowTitle(), QString("Drinks & Snacks"));
    QCOMPARE(f.gb_artikelgruppen->title(), QString("Artikelgruppe z.B. Getränke usw."));
    QCOMPARE(f.gb_artikeln->title(), QString("Artikeln zur jeweiligen Artikelgruppe"));
    QCOMPARE(f.cb_artikelgruppe->text(), QString("Artikelgruppe automatisch setzen"));
    QCOMPARE(f.cb_artikel->text(), QString("Artikelnummer automatisch setzen"));
    QCOMPARE(f.btn_schliessen->text(), QString("&Schließen"));
    QCOMPARE(f.cb_rabattfaehig->text(), QString("Rabattfähig"));
    QCOMPARE(f.gb_mwst->title(), QString("Tax/Mwst"));
    // the navigator hints 4, 5, 7 and 8 become the shared words
    QCOMPARE(gemeinsame_woerter().add, QString("Datensatz einfügen"));
    QCOMPARE(gemeinsame_woerter().loeschen, QString("Datensatz löschen"));
    QCOMPARE(gemeinsame_woerter().apply, QString("Bearbeitung speichern"));
    QCOMPARE(gemeinsame_woerter().cancel, QString("Bearbeitung abbrechen"));
    // The button captions come from the shared words checked above, not from texts of their own.
    QCOMPARE(f.btn_neu->text(), QString("Datensatz einfügen"));
    QCOMPARE(f.btn_loeschen_a->text(), QString("Datensatz löschen"));
    QCOMPARE(f.dgr_artikeln->model()->headerData(3, Qt::Horizontal).toString(), QString("Preis"));
    QCOMPARE(f.lbl_preis->text(), QString("Preis"));
    // Besides testing the change back, this leaves the language at 1, which the English messages
    // compared in other tests go with.
    sprache_schreiben(1);
    f.sprache_anwenden(1);
    QCOMPARE(f.cb_rabattfaehig->text(), QString("discountable"));
    QCOMPARE(f.btn_neu->text(), QString("insert dataset"));
}

// Checks what a screen reader depends on: a label tied to each input listed here, and accessible
// names where a control shows no text.
void tst_frm_artikeldaten::bedienbar_ohne_sehen()
{
    TTestumgebung u;
    Tfrm_artikeldaten f;
    // every input has a label that names it
    for (QWidget* feld : std::initializer_list<QWidget*>{f.ed_gruppe, f.ed_gruppenbez, f.dl_artikel1, f.ed_artikel,
                                                         f.ed_artikelbez, f.ed_artikelgruppe, f.ed_preis, f.ed_einheit,
                                                         f.cb_mwst, f.dl_artikel2, f.ed_mwst_a, f.ed_mwst_b,
                                                         f.ed_mwst_c}) {
        bool beschriftet = false;
        // A label knows its buddy, but the input does not know its label, so the labels are
        // searched for one that points to the field. A label with an empty text does not count.
        for (QLabel* l : f.findChildren<QLabel*>())
            if (l->buddy() == feld && !l->text().isEmpty())
                beschriftet = true;
        QVERIFY2(beschriftet, qPrintable(feld->objectName()));
    }
    // picture choices and navigator buttons show no text: they carry names
    for (int i = 0; i < 16; ++i) {
        // The buttons are found by object name, from rb_bild0 to rb_bild15, so these names must be
        // kept.
        auto* r = f.findChild<QRadioButton*>(QString("rb_bild%1").arg(i));
        QVERIFY(r);
        QVERIFY(r->text().isEmpty());
        QCOMPARE(r->accessibleName(), gruppenbild_name(i, 1));
        QVERIFY(!r->toolTip().isEmpty());
    }
    QCOMPARE(f.nav_artikeln->knopf(TDatensatznavigator::letzter)->accessibleName(), QString("last dataset"));
}

// Needs neither a window nor a database. Pictures and names exist for the indexes 0 to 15;
// anything outside gives an empty result.
void tst_frm_artikeldaten::gruppenbilder()
{
    QStringList namen;
    for (int i = 0; i < 16; ++i) {
        const QIcon bild = gruppenbild(i);
        QVERIFY2(!bild.isNull(), qPrintable(QString::number(i)));
        const QImage klein = bild.pixmap(32, 32).toImage();
        QCOMPARE(klein.size(), QSize(32, 32));
        // something is drawn, not an empty square
        int farbig = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(klein.pixel(x, y)) > 0)
                    ++farbig;
        // Pixels that are not fully transparent are counted. Of 32 × 32 = 1024, more than 150 must
        // be drawn, about 15 percent.
        QVERIFY2(farbig > 150, qPrintable(QString::number(i)));
        namen << gruppenbild_name(i, 0);
    }
    QCOMPARE(namen.first(), QString("Getränke"));
    // A set drops duplicates, so a size of 16 proves that no two pictures share a name.
    QCOMPARE(QSet<QString>(namen.begin(), namen.end()).size(), 16);
    QVERIFY(gruppenbild(16).isNull());
    QVERIFY(gruppenbild(-1).isNull());
    QVERIFY(gruppenbild_name(16, 0).isEmpty());
}

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc file has to
// be included because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(tst_frm_artikeldaten)
#include "tst_frm_artikeldaten.moc"
