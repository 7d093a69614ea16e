/*
 * Drives the windows for basic settings, countries and key figures with simulated clicks and keys,
 * then checks what reached the database, registry() and programmwerte(). Each test runs in a fresh
 * environment that init() builds and cleanup() removes, and its dialoge member collects the
 * messages the windows raise. A test usually shows a window with zeigen(), works on it with
 * eintippen() and anklicken(), closes it and reads the stores back. What matters most is when a
 * change takes effect: on OK or closing, at once, or not at all. The last test looks at all three
 * windows from the side of assistive tools.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/frm_basiseinstellungen.h"
#include "core/frm_kenngroessen.h"
#include "core/frm_laender.h"
#include "core/programmwerte.h"
#include "core/texte.h"
#include "testhilfe/testhilfe.h"

// The three settings windows driven as a user would.
class tst_einstellungsfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void basis_falsche_eingabe_data();
    void basis_falsche_eingabe();
    void basis_englisch_speichert_99();
    void basis_speichert_alles();
    void basis_ignore_speichert_nichts();
    void basis_enter_geht_weiter();
    void basis_aufbau();

    void laender_waehrung_hoechstens_6_zeichen();
    void laender_feld_folgt_der_auswahl();
    void laender_uebernehmen();
    void laender_enter_uebernimmt_nicht();
    void laender_leere_waehrung();
    void laender_texte();

    void kenngroessen_nachkommastellen_data();
    void kenngroessen_nachkommastellen();
    void kenngroessen_optionen_bleiben();
    void kenngroessen_abo_mit_shift_f4();
    void kenngroessen_plz_sofort();
    void kenngroessen_enter_schliesst_nicht();
    void kenngroessen_navigator();
    void kenngroessen_fremde_felder_bleiben();
    void kenngroessen_texte();
    void kenngroessen_zu_kurze_liste();

    void hilfsmittel_finden_eingaben_data();
    void hilfsmittel_finden_eingaben();

private:
    // Created anew for each test function and each data row, so stored settings do not leak from
    // one run to the next. The windows are locals of the test bodies and are gone before cleanup()
    // resets this.
    std::unique_ptr<TTestumgebung> m_u;
};

namespace {
void zeigen(QWidget& w)
{
    w.show();
    // Focus checks need an active window, and a window under test does not reliably become active
    // just by being shown.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

void eintippen(QLineEdit* feld, const QString& text)
{
    // Select and delete come first because an empty text sends no keys at all. This way an empty
    // string clears the field. Going through key events also keeps length limits in force, which
    // setText() on its own would not show as typing.
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClicks(feld, text);
}

// Clicks on the box itself: a wide check box or radio item does not react
// to a click into the empty space right of its text.
void anklicken(QAbstractButton* knopf)
{
    // A null button, for instance from radio() with an unknown text, ends here as a failed check
    // and is not dereferenced in the next line.
    QVERIFY(knopf);
    QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(8, knopf->height() / 2));
}

// Searches all levels below the window and compares the full visible text, so a changed caption
// gives nullptr.
QRadioButton* radio(QWidget& w, const QString& text)
{
    const auto alle = w.findChildren<QRadioButton*>();
    for (QRadioButton* r : alle)
        if (r->text() == text)
            return r;
    return nullptr;
}
}

void tst_einstellungsfenster::init()
{
    m_u = std::make_unique<TTestumgebung>();
}

void tst_einstellungsfenster::cleanup()
{
    m_u.reset();
}

// --- basic settings ---

void tst_einstellungsfenster::basis_falsche_eingabe_data()
{
    // This is the object name used to find the edit field. The default is what the window must put
    // back into it after the message.
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("vorgabe");
    QTest::addColumn<QString>("meldung");
    const QString preis = "No allowed Value for the tableprice !\n\nKeine gültige Eingabe für den Tischpreis !";
    QTest::newRow("Buchstaben im Snooker") << "ed_snooker" << "zwoelf" << "12,00" << preis;
    QTest::newRow("leerer Pool") << "ed_pool" << "" << "8,00" << preis;
    QTest::newRow("zwei Kommas im Carambol") << "ed_carambol" << "1,2,3" << "10,00" << preis;
    QTest::newRow("Währung nur Leerzeichen")
        << "ed_currency" << "   " << "EUR" << "Please input your currency short !\n\nBitte Währungskürzel eingeben !";
}

void tst_einstellungsfenster::basis_falsche_eingabe()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, vorgabe);
    QFETCH(QString, meldung);
    Tfrm_basiseinstellungen w;
    zeigen(w);
    // A valid language and currency are entered before the bad value. If saving began before every
    // field was checked, they would show up in the registry below.
    anklicken(radio(w, "Deutsch"));
    eintippen(w.findChild<QLineEdit*>("ed_currency"), "CHF");
    auto* ed = w.findChild<QLineEdit*>(feld);
    QVERIFY(ed);
    eintippen(ed, eingabe);
    QTest::mouseClick(w.findChild<QPushButton*>("btn_ok"), Qt::LeftButton);

    // Comparing the whole list also proves that exactly one message appeared.
    QCOMPARE(m_u->dialoge.meldungen, QStringList{meldung});
    QCOMPARE(ed->text(), vorgabe);
    // The focus has to return to the faulty field, so the user can correct it without searching.
    QTRY_COMPARE(QApplication::focusWidget(), ed);
    // A restored price is selected, so the next key typed replaces it. For the currency no
    // selection is expected here.
    if (feld != "ed_currency")
        QCOMPARE(ed->selectedText(), vorgabe);
    QVERIFY(w.isVisible());
    // nothing saved, not even the language
    QVERIFY(!registry()->contains("Sprache"));
    QVERIFY(!registry()->contains("Währung"));
    // The pool price of the first table type still has its initial value, so the database was left
    // alone too.
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 8.0);
}

void tst_einstellungsfenster::basis_englisch_speichert_99()
{
    Tfrm_basiseinstellungen w;
    zeigen(w);
    // English is preselected while no language is stored, so pressing OK at once has to store 99,
    // not the list position 0.
    QVERIFY(radio(w, "English")->isChecked());
    QTest::mouseClick(w.btn_ok, Qt::LeftButton);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(registry()->value("Sprache").toInt(), 99);
    // The currency was not typed by the user: the prefilled text of the field is saved as it
    // stands.
    QCOMPARE(registry()->value("Währung").toString(), QString("EUR"));
}

void tst_einstellungsfenster::basis_speichert_alles()
{
    Tfrm_basiseinstellungen w;
    zeigen(w);
    anklicken(radio(w, "Croatian"));
    eintippen(w.ed_pool, "9,50");
    // The point works as decimal sign in the window too, next to the comma used for the pool
    // price.
    eintippen(w.ed_snooker, "14.25");
    eintippen(w.ed_currency, " CHF ");
    QTest::mouseClick(w.btn_ok, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(registry()->value("Sprache").toInt(), 15);
    // The sum covers the four player columns at once: 4 * 9.50 = 38.
    QCOMPARE(m_u->wert("SELECT EinSpieler + ZweiSpieler + DreiSpieler + VierSpieler FROM Tischfarben WHERE TypNr = 1")
                 .toDouble(),
             38.0);
    QCOMPARE(m_u->wert("SELECT DreiSpieler FROM Tischfarben WHERE TypNr = 2").toDouble(), 14.25);
    // The carambol field was left as it was, so its prefilled 10,00 is written for type 3.
    QCOMPARE(m_u->wert("SELECT VierSpieler FROM Tischfarben WHERE TypNr = 3").toDouble(), 10.0);
    QCOMPARE(registry()->value("Währung").toString(), QString(" CHF "));
}

void tst_einstellungsfenster::basis_ignore_speichert_nichts()
{
    Tfrm_basiseinstellungen w;
    zeigen(w);
    anklicken(radio(w, "Deutsch"));
    eintippen(w.ed_pool, "20");
    // This button closes the window and drops everything entered, although the values are valid
    // and OK would have saved them.
    QTest::mouseClick(w.btn_ignore, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!registry()->contains("Sprache"));
    QVERIFY(!registry()->contains("Währung"));
    QCOMPARE(m_u->wert("SELECT EinSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 8.0);
}

void tst_einstellungsfenster::basis_enter_geht_weiter()
{
    Tfrm_basiseinstellungen w;
    zeigen(w);
    w.ed_pool->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.ed_pool);
    // Return on a price field moves to the next one. If it reached the dialog's default handling,
    // it could press OK and save half-finished input.
    QTest::keyClick(w.ed_pool, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.ed_snooker);
    // Enter on a language item must not press "OK"
    QRadioButton* deutsch = radio(w, "Deutsch");
    deutsch->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), deutsch);
    QTest::keyClick(deutsch, Qt::Key_Return);
    QVERIFY(w.isVisible());
    QVERIFY(!registry()->contains("Sprache"));
    // Enter must also move on from a language item, not merely be swallowed.
    QVERIFY(QApplication::focusWidget() != deutsch);
}

void tst_einstellungsfenster::basis_aufbau()
{
    Tfrm_basiseinstellungen w;
    // The captions hold English and German together, because the user has not chosen a language
    // yet when this window appears.
    QCOMPARE(w.windowTitle(), QString("Basic Settings"));
    QCOMPARE(w.lbl_kopf->text(), QString("Basic Settings / Basis Einstellungen"));
    QCOMPARE(w.rg_sprache->title(), QString("Language / Sprache"));
    QCOMPARE(w.rb_sprache.size(), 13);
    QCOMPARE(w.rb_sprache.last()->text(), QString("Croatian"));
    QCOMPARE(w.findChild<QGroupBox*>("gb_tischpreis")->title(), QString("tablerent per hour  / Stundenpreis für Tische"));
    QCOMPARE(w.findChild<QGroupBox*>("gb_waehrung")->title(), QString("Currency / Währung"));
    QCOMPARE(w.ed_pool->text(), QString("8,00"));
    QCOMPARE(w.ed_snooker->text(), QString("12,00"));
    QCOMPARE(w.ed_carambol->text(), QString("10,00"));
    QCOMPARE(w.ed_currency->text(), QString("EUR"));
    QCOMPARE(w.ed_currency->toolTip(), QString("like US$ ,  EUR ..."));
    QVERIFY(w.lbl_erklaerung->text().contains("Please select your language ,input your currency short and"));
    QVERIFY(w.lbl_erklaerung->text().contains("und legen sie die Tischkosten für eine Stunde fest."));
    // four columns: the fifth item starts the second column
    zeigen(w);
    // Positions mean something only after the window was shown, since the layout places its items
    // then. The items run down each column: item 1 lies below item 0, while item 4 sits beside it.
    QCOMPARE(w.rb_sprache.at(4)->y(), w.rb_sprache.at(0)->y());
    QVERIFY(w.rb_sprache.at(4)->x() > w.rb_sprache.at(0)->x());
    QVERIFY(w.rb_sprache.at(1)->y() > w.rb_sprache.at(0)->y());
}

// --- countries and currency ---

void tst_einstellungsfenster::laender_waehrung_hoechstens_6_zeichen()
{
    Tfrm_laender w;
    zeigen(w);
    // Seven letters are typed and the seventh is dropped by the length limit of this window.
    eintippen(w.ed_waehrung, "ABCDEFG");
    QCOMPARE(w.ed_waehrung->text(), QString("ABCDEF"));

    Tfrm_basiseinstellungen basis;
    zeigen(basis);
    // The basic settings window has no such limit, so all ten letters stay. Both windows write the
    // same registry value, which means a stored currency can be longer than six characters.
    eintippen(basis.ed_currency, "ABCDEFGHIJ");
    QCOMPARE(basis.ed_currency->text(), QString("ABCDEFGHIJ"));
}

void tst_einstellungsfenster::laender_feld_folgt_der_auswahl()
{
    const int anzahl = m_u->wert("SELECT COUNT(*) FROM Laender").toInt();
    // The steps below visit rows 0, 1, 2 and the last one. With more than three rows the last
    // differs from the others, so the jumps can be told apart.
    QVERIFY(anzahl > 3);
    // Reads the expected currency straight from the database. The grid must list the countries in
    // rowid order, as the offset is taken as the grid row, counted from zero.
    const auto waehrung_der_zeile = [this](int zeile) {
        return m_u->wert(QString("SELECT Waehrung FROM Laender ORDER BY rowid LIMIT 1 OFFSET %1").arg(zeile)).toString();
    };
    // Has to be set before the window is built, because the window chooses its starting row from
    // it.
    programmwerte().waehrung = "CHF";
    Tfrm_laender w;
    zeigen(w);
    // the current currency is preselected
    QCOMPARE(w.ed_waehrung->text(), QString("CHF"));
    QCOMPARE(w.dgr_laender->model()->rowCount(), anzahl);

    QTest::mouseClick(w.btn_erster, Qt::LeftButton);
    QCOMPARE(w.aktuelle_zeile(), 0);
    QCOMPARE(w.ed_waehrung->text(), waehrung_der_zeile(0));
    // Two steps forward from row 0 lead to row 2, and one step back to row 1. The edit field must
    // follow each time.
    QTest::mouseClick(w.btn_naechster, Qt::LeftButton);
    QTest::mouseClick(w.btn_naechster, Qt::LeftButton);
    QCOMPARE(w.ed_waehrung->text(), waehrung_der_zeile(2));
    QTest::mouseClick(w.btn_vorheriger, Qt::LeftButton);
    QCOMPARE(w.ed_waehrung->text(), waehrung_der_zeile(1));
    QTest::mouseClick(w.btn_letzter, Qt::LeftButton);
    QCOMPARE(w.aktuelle_zeile(), anzahl - 1);
    QCOMPARE(w.ed_waehrung->text(), waehrung_der_zeile(anzahl - 1));
    QTest::mouseClick(w.btn_naechster, Qt::LeftButton); // stays on the last row
    QCOMPARE(w.aktuelle_zeile(), anzahl - 1);

    // typed over, then a click into the grid shows that row's currency again
    eintippen(w.ed_waehrung, "XYZ");
    // visualRect() gives coordinates of the viewport, so the click has to go there. Sent to the
    // table itself it would be off by the height of the header.
    const QRect zelle = w.dgr_laender->visualRect(w.dgr_laender->model()->index(0, 0));
    QTest::mouseClick(w.dgr_laender->viewport(), Qt::LeftButton, {}, zelle.center());
    QCOMPARE(w.ed_waehrung->text(), waehrung_der_zeile(0));
}

void tst_einstellungsfenster::laender_uebernehmen()
{
    Tfrm_laender w;
    zeigen(w);
    // The spy has to be connected before the click, or the signal would be missed. The notifier is
    // shared by the program, not owned by this window.
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::waehrung_geaendert);
    eintippen(w.ed_waehrung, "SFr");
    QTest::mouseClick(w.btn_uebernehmen, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Taking over the currency has three effects: it is stored for the next start, set for the
    // running program and announced once to those who display it.
    QCOMPARE(registry()->value("Währung").toString(), QString("SFr"));
    QCOMPARE(programmwerte().waehrung, QString("SFr"));
    QCOMPARE(spion.count(), 1);
    QCOMPARE(spion.at(0).at(0).toString(), QString("SFr"));
}

void tst_einstellungsfenster::laender_enter_uebernimmt_nicht()
{
    Tfrm_laender w;
    zeigen(w);
    // The keyboard focus can be set reliably only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ed_waehrung->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.ed_waehrung);
    eintippen(w.ed_waehrung, "GBP");
    QTest::keyClick(w.ed_waehrung, Qt::Key_Return);
    // Return in the edit field must neither close the window nor store the typed text. That is
    // left to the button.
    QVERIFY(w.isVisible());
    QVERIFY(!registry()->contains("Währung"));
}

void tst_einstellungsfenster::laender_leere_waehrung()
{
    Tfrm_laender w;
    zeigen(w);
    // Typing nothing after the delete leaves the field empty.
    eintippen(w.ed_waehrung, "");
    QTest::mouseClick(w.btn_uebernehmen, Qt::LeftButton);
    // Unlike the basic settings window, this one accepts an empty currency without a message.
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    // The key exists but its value is empty, and the running program has the empty text as well.
    // The fallback US$ is applied only by waehrung_lesen().
    QVERIFY(registry()->contains("Währung"));
    QCOMPARE(registry()->value("Währung").toString(), QString());
    QCOMPARE(programmwerte().waehrung, QString());
    QCOMPARE(waehrung_lesen(), QString("US$")); // as the next start reads it
}

void tst_einstellungsfenster::laender_texte()
{
    Tfrm_laender w;
    QCOMPARE(w.texte().sh.d.size(), 8);
    QCOMPARE(w.texte().sh.e.size(), 8);
    QCOMPARE(w.texte().memo.d.size(), w.texte().memo.e.size());
    // The replaceable text starts out as the English one, so a language without its own memo still
    // shows something readable.
    QCOMPARE(w.texte().memo.own, w.texte().memo.e);
    zeigen(w);
    // Number 0 selects the German texts and 1 the English ones. The captions must change on a
    // window that is already open.
    w.sprache_anwenden(0);
    QCOMPARE(w.windowTitle(), QString("Länder"));
    QCOMPARE(w.lbl_kopf->text(), QString("Länderwahl"));
    QCOMPARE(w.btn_uebernehmen->text(), QString("gewählte Währung übernehmen"));
    QCOMPARE(w.btn_close->text(), QString("&Schließen"));
    // This column heading stays English even while the window is German.
    QCOMPARE(w.dgr_laender->model()->headerData(1, Qt::Horizontal).toString(), QString("Currency"));
    QCOMPARE(w.btn_erster->toolTip(), QString("erster Datensatz"));
    QVERIFY(w.me_erklaerung->text().contains("grüne Feld"));
    w.sprache_anwenden(1);
    QCOMPARE(w.windowTitle(), QString("Country and Currency"));
    QCOMPARE(w.btn_uebernehmen->text(), QString("take over selected currency"));
    QCOMPARE(w.btn_close->text(), QString("&close"));
    QCOMPARE(w.btn_letzter->toolTip(), QString("last dataset"));
    QVERIFY(w.me_erklaerung->text().contains("green field"));
    // a language file replaces the memo as well
    w.texte().memo.own = QStringList{"Valuta scegliere"};
    // For a number other than 0 and 1 the window takes the replaceable texts, so the memo line set
    // above appears.
    w.sprache_anwenden(6);
    QCOMPARE(w.me_erklaerung->text(), QString("Valuta scegliere"));
    QCOMPARE(w.btn_close->text(), QString("close"));
}

// --- Kenngrößen ---

void tst_einstellungsfenster::kenngroessen_nachkommastellen_data()
{
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("zwei");
    QTest::addColumn<int>("faktor");
    // The last row combines one decimal with the two-digit display. The factor stays 10, because
    // the flag is passed on separately and does not influence rounding.
    QTest::newRow("0") << 0 << false << 1;
    QTest::newRow("1") << 1 << false << 10;
    QTest::newRow("1 mit 2 Digits") << 1 << true << 10;
}

void tst_einstellungsfenster::kenngroessen_nachkommastellen()
{
    QFETCH(int, stellen);
    QFETCH(bool, zwei);
    QFETCH(int, faktor);
    // Both spies are in place before the window exists, so signals sent while it is being built
    // would be counted as well and break the exact counts below.
    QSignalSpy boden(&benachrichtiger(), &TBenachrichtiger::boden_neu_aufbauen);
    QSignalSpy genauigkeit(&benachrichtiger(), &TBenachrichtiger::genauigkeit_geaendert);
    Tfrm_kenngroessen w;
    zeigen(w);
    QCOMPARE(w.cb_kommagenauigkeit->currentText(), QString("2"));
    w.cb_kommagenauigkeit->setFocus();
    // The box starts at 2 and each Up key goes back one entry: for 0 the loop runs twice, for 1
    // once.
    for (int i = stellen; i < 2; ++i)
        QTest::keyClick(w.cb_kommagenauigkeit, Qt::Key_Up);
    QCOMPARE(w.cb_kommagenauigkeit->currentText(), QString::number(stellen));
    if (zwei)
        anklicken(w.cb_zweidigits);
    // Changing a value is enough to enter the editing state. The user does not have to press the
    // edit button first.
    QVERIFY(w.bearbeitung());
    QCOMPARE(programmwerte().rundungsfaktor, 100); // nothing takes effect before closing

    // Closing saves pending changes by itself, without the save button.
    QTest::mouseClick(w.btn_close, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(m_u->wert("SELECT Nachkommastellen FROM Kennzahlen").toInt(), stellen);
    QCOMPARE(m_u->wert("SELECT Zweidigits FROM Kennzahlen").toBool(), zwei);
    QCOMPARE(programmwerte().rundungsfaktor, faktor);
    QCOMPARE(programmwerte().zwei_nachkommastellen, zwei);
    // Decimals and two-digit display are saved together, so the floor is rebuilt once and the new
    // precision announced once, not once per field.
    QCOMPARE(boden.count(), 1);
    QCOMPARE(genauigkeit.count(), 1);
}

void tst_einstellungsfenster::kenngroessen_optionen_bleiben()
{
    {
        // The block ends the life of the first window. The second one below therefore cannot take
        // anything over from it.
        Tfrm_kenngroessen w;
        zeigen(w);
        QVERIFY(w.rb_schnellstart[1]->isChecked()); // the default
        anklicken(w.rb_schnellstart[2]);
        anklicken(w.cb_round5to10);
        anklicken(w.cb_motivation);
        anklicken(w.cb_printendcard);
        QCOMPARE(programmwerte().optionen.rg_schnellstart, 1); // only on closing
        // Closed directly instead of through the button, which shows that saving belongs to
        // closing and not to a click on btn_close.
        w.close();
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(programmwerte().optionen.rg_schnellstart, 2);
    QVERIFY(programmwerte().optionen.cb_round5to10);
    QVERIFY(programmwerte().optionen.cb_motivation);
    QVERIFY(programmwerte().optionen.cb_printendcard);
    // An option that was not clicked has to stay off. A mix-up between the two similar print
    // options would show here.
    QVERIFY(!programmwerte().optionen.cb_printbegincard);

    // The options in memory are reset, so whatever the next window shows must have been read from
    // the store.
    programmwerte().optionen = TOptionen{};
    Tfrm_kenngroessen neu;
    zeigen(neu);
    QVERIFY(neu.rb_schnellstart[2]->isChecked());
    QVERIFY(neu.cb_round5to10->isChecked());
    QVERIFY(neu.cb_motivation->isChecked());
    QVERIFY(neu.cb_printendcard->isChecked());
    QVERIFY(!neu.cb_printbegincard->isChecked());
    QVERIFY(!neu.cb_tarif_merken->isChecked());
    // start-up reads the same store
    QCOMPARE(optionen_lesen(TOptionen{}).rg_schnellstart, 2);
}

void tst_einstellungsfenster::kenngroessen_abo_mit_shift_f4()
{
    {
        Tfrm_kenngroessen w;
        zeigen(w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The option is hidden at first and appears on Shift+F4.
        QVERIFY(!w.cb_abonichtteilen->isVisible());
        // With Ctrl held as well it has to stay hidden: the modifiers must match exactly, not
        // merely include Shift.
        QTest::keyClick(&w, Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w.cb_abonichtteilen->isVisible());
        QTest::keyClick(&w, Qt::Key_F4, Qt::ShiftModifier);
        QTRY_VERIFY(w.cb_abonichtteilen->isVisible());
        anklicken(w.cb_abonichtteilen);
        QTest::mouseClick(w.btn_close, Qt::LeftButton);
    }
    // An option revealed this way is saved on closing like the others.
    QVERIFY(programmwerte().optionen.cb_abonichtteilen);
    Tfrm_kenngroessen neu;
    zeigen(neu);
    QVERIFY(neu.cb_abonichtteilen->isVisible()); // its visibility is stored too
    QVERIFY(neu.cb_abonichtteilen->isChecked());
}

void tst_einstellungsfenster::kenngroessen_plz_sofort()
{
    Tfrm_kenngroessen w;
    zeigen(w);
    anklicken(w.cb_plzerfassen);
    // This option is in force right after the click, with the window still open, and a second
    // click takes it back just as directly.
    QVERIFY(programmwerte().optionen.cb_plzerfassen);
    anklicken(w.cb_tarif_merken);
    QVERIFY(!programmwerte().optionen.cb_tarif_merken); // the others wait for the closing
    anklicken(w.cb_plzerfassen);
    QVERIFY(!programmwerte().optionen.cb_plzerfassen);
}

void tst_einstellungsfenster::kenngroessen_enter_schliesst_nicht()
{
    Tfrm_kenngroessen w;
    zeigen(w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Follows one Return from the first tax field to the second, then tries controls on which
    // Enter might press something.
    w.ed_mwst_a->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.ed_mwst_a);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.ed_mwst_b);
    for (QWidget* feld : {static_cast<QWidget*>(w.cb_zweidigits), static_cast<QWidget*>(w.rb_schnellstart[0]),
                          static_cast<QWidget*>(w.cb_plzerfassen)}) {
        feld->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), feld);
        // Key_Enter is the key on the number pad, which Qt reports separately from Key_Return.
        // Both must move on without closing the window.
        QTest::keyClick(feld, Qt::Key_Enter);
        QVERIFY(w.isVisible());
        QVERIFY(QApplication::focusWidget() != feld);
    }
    // Enter passed over the check box without ticking it. That matters here because this option
    // would take effect at once.
    QVERIFY(!w.cb_plzerfassen->isChecked());
    // a button with the focus is pressed by Enter
    w.btn_close->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.btn_close);
    QTest::keyClick(w.btn_close, Qt::Key_Return);
    QVERIFY(!w.isVisible());
}

void tst_einstellungsfenster::kenngroessen_navigator()
{
    Tfrm_kenngroessen w;
    zeigen(w);
    QCOMPARE(w.ed_mwst_a->value(), m_u->wert("SELECT MWST_A FROM Kennzahlen").toDouble());
    // The edit and save buttons exclude each other: outside the editing state only edit is
    // available, during it only save.
    QVERIFY(w.btn_bearbeiten->isEnabled());
    QVERIFY(!w.btn_speichern->isEnabled());

    w.ed_mwst_a->setFocus();
    // The old value has to be selected, otherwise the typed digits would be inserted next to it.
    w.ed_mwst_a->selectAll();
    QTest::keyClicks(w.ed_mwst_a, "20");
    QVERIFY(w.bearbeitung());
    QVERIFY(w.btn_speichern->isEnabled());
    QVERIFY(!w.btn_bearbeiten->isEnabled());
    QTest::mouseClick(w.btn_speichern, Qt::LeftButton);
    // Saving writes the row and ends the editing state, but keeps the window open.
    QCOMPARE(m_u->wert("SELECT MWST_A FROM Kennzahlen").toDouble(), 20.0);
    QVERIFY(!w.bearbeitung());

    w.ed_mwst_b->setFocus();
    w.ed_mwst_b->selectAll();
    QTest::keyClicks(w.ed_mwst_b, "99");
    // Cancel throws away the typed 99 and shows the stored 7 again. The database still has the 7
    // as well.
    QTest::mouseClick(w.btn_abbrechen, Qt::LeftButton);
    QCOMPARE(w.ed_mwst_b->value(), 7.0);
    QCOMPARE(m_u->wert("SELECT MWST_B FROM Kennzahlen").toDouble(), 7.0);

    // The value is changed behind the window's back. The refresh button has to fetch it from the
    // database, and filling the field that way must not count as an edit.
    m_u->sql("UPDATE Kennzahlen SET MWST_C = 5");
    QTest::mouseClick(w.btn_aktualisieren, Qt::LeftButton);
    QCOMPARE(w.ed_mwst_c->value(), 5.0);
    QVERIFY(!w.bearbeitung());
}

void tst_einstellungsfenster::kenngroessen_fremde_felder_bleiben()
{
    // Fields this window does not show are edited elsewhere while it is open.
    m_u->sql("UPDATE Kennzahlen SET Nachkommastellen = 3");
    Tfrm_kenngroessen w;
    zeigen(w);
    // The stored 3 matches no entry of the box, so nothing is selected.
    QCOMPARE(w.cb_kommagenauigkeit->currentIndex(), -1);
    // One real change is needed, so that closing has something to save.
    anklicken(w.cb_essennichtarchivieren);
    // These columns change after the window has loaded its values. Writing back the whole record
    // as it was read on opening would undo them, so the save may only alter the fields shown here.
    m_u->sql("UPDATE Kennzahlen SET Genauigkeit = 15, Nichtigkeitszeit = 4, Lichtschaltung = 1");
    QTest::mouseClick(w.btn_close, Qt::LeftButton);
    QCOMPARE(m_u->wert("SELECT Essennichtarchivieren FROM Kennzahlen").toBool(), true);
    QCOMPARE(m_u->wert("SELECT Genauigkeit FROM Kennzahlen").toInt(), 15);
    QCOMPARE(m_u->wert("SELECT Nichtigkeitszeit FROM Kennzahlen").toInt(), 4);
    QCOMPARE(m_u->wert("SELECT Lichtschaltung FROM Kennzahlen").toBool(), true);
    // The box without a selection must not be saved as a number. The 3 survives, and the factor
    // derived from it is the upper limit of 100.
    QCOMPARE(m_u->wert("SELECT Nachkommastellen FROM Kennzahlen").toInt(), 3); // kept as stored
    QCOMPARE(programmwerte().rundungsfaktor, 100);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
}

void tst_einstellungsfenster::kenngroessen_texte()
{
    Tfrm_kenngroessen w;
    QVERIFY(!registry()->contains("Sprache")); // building the window stores no language
    // The German and English lists must have the same length as zeilen, because one line number
    // addresses the same caption in each of them.
    QCOMPARE(w.texte().sh.d.size(), 32);
    QCOMPARE(w.texte().sh.e.size(), 32);
    QCOMPARE(w.texte().zeilen, 32);

    sprache_schreiben(0);
    // The tax label takes its text from the words shared between windows, not from this window's
    // list. They have to be set before the texts are applied.
    gemeinsame_woerter().tax = "MwSt";
    w.sprache_anwenden(0);
    QCOMPARE(w.windowTitle(), QString("Kenngrößen"));
    QCOMPARE(w.lbl_kopf->text(), QString("Diverse Kenngrößen"));
    QCOMPARE(w.gb_parameter->title(), QString("Eurofaktor / Pauschalpreis / Parameter"));
    QCOMPARE(w.lbl_kommagenauigkeit->text(), QString("Kommagenauigkeit :"));
    // The doubled ampersand is needed for one to be displayed. A single one would mark the next
    // letter as access key.
    QCOMPARE(w.cb_essennichtarchivieren->text(), QString("Drinks&&Snacks nicht archivieren"));
    QCOMPARE(w.lbl_tax->text(), QString("MwSt"));
    QCOMPARE(w.rg_schnellstart->title(), QString("Starten und Abr. mit Linksklick"));
    QCOMPARE(w.rb_schnellstart[2]->text(), QString("Schnellstart 2 Spieler"));
    QCOMPARE(w.cb_round5to10->text(), QString("Tischmiete auf 10 runden (Beispiel 35 EUR wird zu 40 EUR gerundet)"));
    QCOMPARE(w.cb_printendcard->text(), QString("Endbon drucken"));
    QCOMPARE(w.cb_plzerfassen->text(), QString("PLZ erfassen/collect ZIP's"));
    QCOMPARE(w.btn_close->text(), QString("S&chließen"));

    sprache_schreiben(1);
    gemeinsame_woerter().tax = "Tax";
    w.sprache_anwenden(1);
    QCOMPARE(w.lbl_tax->text(), QString("Tax"));
    QCOMPARE(w.cb_round5to10->text(), QString("round tablerent up to 10 (example 35$ is rounded up to 40$)"));
    QCOMPARE(w.cb_tarif_merken->text(), QString("memory rate reduction on calculationwindow (S R1 R2 R3)"));
    // This caption is German in the English window too.
    QCOMPARE(w.cb_abonichtteilen->text(), QString("ABO Betrag nicht nach Spieler teilen"));

    // A language file changes the list texts but not the built-in option captions.
    sprache_schreiben(3);
    w.texte().sh.own[0] = "Paramètres";
    w.texte().sh.own[26] = "arrondir";
    w.sprache_anwenden(3);
    QCOMPARE(w.windowTitle(), QString("Paramètres"));
    QCOMPARE(w.cb_round5to10->text(), QString("round tablerent up to 10 (example 35$ is rounded up to 40$)"));
    QCOMPARE(w.btn_close->text(), QString("close"));
}

void tst_einstellungsfenster::kenngroessen_zu_kurze_liste()
{
    Tfrm_kenngroessen w;
    // Cuts the list from 32 to 20 lines, as with an incomplete language file. Reading past index
    // 19 has to be caught by the window.
    w.texte().sh.own = w.texte().sh.own.mid(0, 20);
    w.texte().sh.own[0] = "Parametri";
    w.sprache_anwenden(6);
    // One message is raised for the whole list, not one for each missing line.
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"Too less lines in frm_kenngroessen !"});
    QCOMPARE(w.windowTitle(), QString("Parametri")); // lines before the missing one are set
}

// --- every input can be found by its visible text ---

void tst_einstellungsfenster::hilfsmittel_finden_eingaben_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::newRow("Kenngrößen") << "frm_kenngroessen";
    QTest::newRow("Basiseinstellungen") << "frm_basiseinstellungen";
    QTest::newRow("Länder") << "frm_laender";
}

void tst_einstellungsfenster::hilfsmittel_finden_eingaben()
{
    QFETCH(QString, fenster);
    std::unique_ptr<QWidget> w;
    // The name only selects the class to build, and anything not listed ends up as the countries
    // window. A new window needs its own branch as well as a data row.
    if (fenster == "frm_kenngroessen")
        w = std::make_unique<Tfrm_kenngroessen>();
    else if (fenster == "frm_basiseinstellungen")
        w = std::make_unique<Tfrm_basiseinstellungen>();
    else
        w = std::make_unique<Tfrm_laender>();
    zeigen(*w);

    const auto labels = w->findChildren<QLabel*>();
    // Finds the label tied to a field as its buddy. Labels with empty text are passed over, since
    // they would tell the user nothing.
    const auto beschriftet = [&](QWidget* feld) {
        for (QLabel* l : labels)
            if (l->buddy() == feld && !l->text().isEmpty())
                return l;
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type requires.
        return static_cast<QLabel*>(nullptr);
    };
    QList<QWidget*> eingaben;
    for (QWidget* k : w->findChildren<QWidget*>()) {
        // A spin box contains a line edit of its own. That inner one is left out, because the spin
        // box itself is already counted as the input.
        const bool eingabe = (qobject_cast<QLineEdit*>(k) && !qobject_cast<QAbstractSpinBox*>(k->parentWidget()))
                             || qobject_cast<QAbstractSpinBox*>(k) || qobject_cast<QComboBox*>(k)
                             || qobject_cast<QTableView*>(k);
        // Unnamed widgets are skipped, which leaves out helpers that Qt creates inside its own
        // controls. An input without an object name would not be checked at all.
        if (eingabe && !k->objectName().isEmpty())
            eingaben << k;
    }
    // Without this the loop below could pass simply because it had nothing to check.
    QVERIFY(!eingaben.isEmpty());
    for (QWidget* feld : std::as_const(eingaben)) {
        QLabel* l = beschriftet(feld);
        QVERIFY2(l, qPrintable(feld->objectName() + " has no label"));
        // announced with the label's text, or tied to the label by a label relation
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(feld);
        QVERIFY(a);
        // The access key marks are removed from the label and "&&" is turned into "&", so the text
        // is compared as the user sees it.
        bool gefunden = a->text(QAccessible::Name) == ohne_zugriffstasten(l->text()).replace("&&", "&");
        // Some controls announce a name of their own. For these it is enough that the label is
        // reported as related.
        for (const auto& r : a->relations(QAccessible::Label))
            gefunden = gefunden || r.first->object() == l;
        QVERIFY2(gefunden, qPrintable(feld->objectName()));
    }
    for (QRadioButton* r : w->findChildren<QRadioButton*>()) {
        // A radio item alone says little, for instance the name of a language, so its direct
        // parent has to be a group box with a title.
        auto* gruppe = qobject_cast<QGroupBox*>(r->parentWidget());
        QVERIFY2(gruppe && !gruppe->title().isEmpty(), qPrintable(r->objectName()));
    }
    // Covers check boxes and radio items as well as push buttons. A button showing just a symbol
    // needs an accessible name or a text to pass.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->objectName().isEmpty()) // the grid's corner button
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(b->objectName()));
    }
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_einstellungsfenster)
#include "tst_einstellungsfenster.moc"
