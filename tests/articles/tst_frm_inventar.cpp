/*
 * Checks the stock window: its three sort orders, entering, correcting and deleting rows, the
 * printed list, the calculator and the texts. Tests that need stock insert it into a TTestumgebung
 * before they build the window, then work the controls and compare the fields, the list and the
 * database. Answers to questions are queued before the click that asks, and the questions and
 * messages are read back from u.dialoge. The sort order is kept from one window to the next, so a
 * test relies on the default order only with a fresh environment.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "articles/fensterhilfen.h"
#include "articles/frm_inventar.h"
#include "core/bericht.h"
#include "core/dienste.h"
#include "core/frm_rechner.h"
#include "core/texte.h"
#include "testhilfe/testhilfe.h"

// The stock window driven by its controls.
class tst_frm_inventar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    // The shared words survive from one test to the next, so they are set back to their defaults
    // before each one.
    void init() { gemeinsame_woerter() = TGemeinsameWoerter{}; }
    void ordnung_bleibt_erhalten();
    void ordnung_wechseln_behaelt_zeile();
    void neue_zeile();
    void wert_verlassen_fuehrt_zu_uebernehmen();
    void loeschen_und_abbrechen();
    void nummer_vergeben_bleibt_offen();
    void leere_liste_fragt_nicht();
    void schliessen_postet();
    void liste_in_gewaehlter_ordnung();
    void rechner();
    void texte();
};

namespace {
// The three rows come out differently in each order: by name Cola, Kreide, Queue; by number 5, 7,
// 20, which is Queue, Kreide, Cola; by category Cola, Queue, Kreide. A wrong order can therefore
// not pass unnoticed.
void beispieldaten(const TTestumgebung& u)
{
    u.sql("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Lagerbestand, Wert, Lagerverwalten, Beschreibung) VALUES "
          "(20, 'Cola', 'Getränke', 10, 1.2, 1, 'Kiste'), (5, 'Queue', 'Zubehör', 4, 89, 0, ''), "
          "(7, 'Kreide', 'Zubehör', 100, 0.5, 0, '')");
}

// Reads one column from top to bottom as the displayed text, so numbers are compared as strings
// such as "20".
QStringList spalte(const QTableView* raster, int s)
{
    QStringList r;
    for (int z = 0; z < raster->model()->rowCount(); ++z)
        r << raster->model()->index(z, s).data().toString();
    return r;
}

// The old text is selected so that it is replaced, and keys are sent because QLineEdit reports
// only typed text as edited.
void tippen(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}
}

// Name is the order at first. The first window changes it to number and closes, and the second
// must open with number already chosen and applied.
void tst_frm_inventar::ordnung_bleibt_erhalten()
{
    TTestumgebung u;
    beispieldaten(u);
    {
        Tfrm_inventar f;
        f.show();
        QVERIFY(f.rb_name->isChecked());
        QCOMPARE(spalte(f.dgr_inventar, 1), (QStringList{"Cola", "Kreide", "Queue"}));
        QTest::mouseClick(f.rb_nummer, Qt::LeftButton);
        QCOMPARE(spalte(f.dgr_inventar, 0), (QStringList{"5", "7", "20"}));
        f.close();
    }
    Tfrm_inventar f;
    f.show();
    QVERIFY(f.rb_nummer->isChecked());
    QCOMPARE(f.ordnung(), TInventarordnung::si_nummer);
    QCOMPARE(spalte(f.dgr_inventar, 0), (QStringList{"5", "7", "20"}));
    QTest::mouseClick(f.rb_kategorie, Qt::LeftButton);
    // Queue and Kreide share the category "Zubehör" and appear in the order of their numbers, 5
    // and 7, not of their names.
    QCOMPARE(spalte(f.dgr_inventar, 1), (QStringList{"Cola", "Queue", "Kreide"}));
    f.close();
}

// Sorting again moves the rows, but the same item must stay selected.
void tst_frm_inventar::ordnung_wechseln_behaelt_zeile()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_inventar f;
    f.show();
    QVERIFY(f.rb_name->isChecked());
    // Row indexes start at 0, so in name order 2 is the third row, Queue. The same item is row 0
    // by number and row 1 by category.
    QVERIFY(f.gehe_zu(2));
    QCOMPARE(f.ed_name->text(), QString("Queue"));
    QTest::mouseClick(f.rb_nummer, Qt::LeftButton);
    QCOMPARE(f.ordnung(), TInventarordnung::si_nummer);
    QCOMPARE(f.ed_nummer->text(), QString("5"));
    QCOMPARE(f.ed_name->text(), QString("Queue"));
    QCOMPARE(f.aktuelle_zeile(), 0);
    QTest::mouseClick(f.rb_kategorie, Qt::LeftButton);
    QCOMPARE(f.ed_name->text(), QString("Queue"));
    QCOMPARE(f.aktuelle_zeile(), 1);
    f.close();
}

void tst_frm_inventar::neue_zeile()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_inventar f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.btn_neu, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ed_nummer));
    // No number is proposed here, so the user has to enter one. The test first leaves it empty to
    // provoke the message.
    QVERIFY(f.ed_nummer->text().isEmpty());
    tippen(f.ed_name, "Nuesse");
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    // The message names the field by its list heading, "Item Nr.", and not by the database column.
    QCOMPARE(u.dialoge.meldungen, QStringList{"Field 'Item Nr.' must have a value"});
    QVERIFY(f.btn_uebernehmen->isEnabled());
    tippen(f.ed_nummer, "30");
    tippen(f.ed_kategorie, "Snacks");
    // The stock is typed with a comma and the price below with a point. Both must be read as
    // decimals, 12.5 and 1.8.
    tippen(f.ed_bestand, "12,5");
    // Despite its prefix this control can be clicked, and the click sets Lagerverwalten to 1 for
    // the new row.
    f.lbl_verwalten->click();
    f.ed_datum->setDate(QDate(2026, 12, 1));
    f.me_beschreibung->setPlainText("Regal 2\nunten");
    tippen(f.ed_wert, "1.80");
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT Name FROM Inventar WHERE Inventar_id = 30").toString(), QString("Nuesse"));
    QCOMPARE(u.wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 30").toDouble(), 12.5);
    QCOMPARE(u.wert("SELECT Wert FROM Inventar WHERE Inventar_id = 30").toDouble(), 1.8);
    QCOMPARE(u.wert("SELECT Lagerverwalten FROM Inventar WHERE Inventar_id = 30").toInt(), 1);
    QCOMPARE(u.wert("SELECT Beschreibung FROM Inventar WHERE Inventar_id = 30").toString(), QString("Regal 2\nunten"));
    QVERIFY(!u.wert("SELECT Datum FROM Inventar WHERE Inventar_id = 30").isNull());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.btn_neu));
    QCOMPARE(f.dgr_inventar->model()->rowCount(), 4);
    QCOMPARE(f.ed_name->text(), QString("Nuesse")); // the new row is the selected one
    f.close();
}

void tst_frm_inventar::wert_verlassen_fuehrt_zu_uebernehmen()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_inventar f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Name order puts Cola first, so the row being edited is number 20.
    tippen(f.ed_wert, "2,00");
    QTest::keyClick(f.ed_wert, Qt::Key_Return); // Enter moves on like Tab
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.btn_uebernehmen));
    // The space bar presses the focused button, so the price can be entered and saved without the
    // mouse.
    QTest::keyClick(f.btn_uebernehmen, Qt::Key_Space);
    QCOMPARE(u.wert("SELECT Wert FROM Inventar WHERE Inventar_id = 20").toDouble(), 2.0);
    // Enter inside the description makes a new line
    f.me_beschreibung->setFocus();
    // The cursor goes to the end so that the new line comes after "Kiste" and not in front of it.
    f.me_beschreibung->moveCursor(QTextCursor::End);
    QTest::keyClick(f.me_beschreibung, Qt::Key_Return);
    QTest::keyClicks(f.me_beschreibung, "voll");
    QCOMPARE(f.me_beschreibung->toPlainText(), QString("Kiste\nvoll"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.me_beschreibung));
    // The description is still unsaved here, and closing posts it with its line break.
    f.close();
    QCOMPARE(u.wert("SELECT Beschreibung FROM Inventar WHERE Inventar_id = 20").toString(), QString("Kiste\nvoll"));
}

// Cancel brings the stored name back. After that, deleting is answered with No and then with Yes,
// and only the Yes removes the row.
void tst_frm_inventar::loeschen_und_abbrechen()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_inventar f;
    f.show();
    tippen(f.ed_name, "Pepsi");
    QTest::mouseClick(f.btn_cancel, Qt::LeftButton);
    QCOMPARE(f.ed_name->text(), QString("Cola"));
    QVERIFY(!f.btn_uebernehmen->isEnabled());
    u.dialoge.antworten << false << true;
    QTest::mouseClick(f.btn_loeschen, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 3);
    QTest::mouseClick(f.btn_loeschen, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 2);
    QCOMPARE(u.dialoge.fragen, (QStringList{"delete", "delete"}));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar WHERE Inventar_id = 20").toInt(), 0);
    f.close();
}

// A number that is already taken must neither overwrite the stored row nor lose the typed one.
void tst_frm_inventar::nummer_vergeben_bleibt_offen()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_inventar f;
    f.show();
    QTest::mouseClick(f.btn_neu, Qt::LeftButton);
    tippen(f.ed_nummer, "5");
    tippen(f.ed_name, "Tuch");
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen, QStringList{"The number 5 is already in use."});
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::einfuegen); // the new row stays to be corrected
    QVERIFY(f.btn_uebernehmen->isEnabled());
    QCOMPARE(u.wert("SELECT Name FROM Inventar WHERE Inventar_id = 5").toString(), QString("Queue"));
    // Only the number is corrected; the name "Tuch" is still there from the first attempt and is
    // posted with number 6.
    tippen(f.ed_nummer, "6");
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT Name FROM Inventar WHERE Inventar_id = 6").toString(), QString("Tuch"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 4);
    f.close();
}

void tst_frm_inventar::leere_liste_fragt_nicht()
{
    TTestumgebung u;
    u.sql("INSERT INTO Inventar (Inventar_id, Name) VALUES (20, 'Cola')");
    Tfrm_inventar f;
    f.show();
    u.dialoge.antworten << true;
    QTest::mouseClick(f.btn_loeschen, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 0);
    QCOMPARE(f.dgr_inventar->model()->rowCount(), 0);
    // The list is empty now, so the method returns false before it asks; the one recorded question
    // comes from the deletion above.
    QVERIFY(!f.loeschen());
    QCOMPARE(u.dialoge.fragen, QStringList{"delete"});
    QVERIFY(u.dialoge.meldungen.isEmpty());
    f.close();
}

// A valid stock figure is saved on closing. One that is not a number is dropped without a message,
// and the 9 saved before stays.
void tst_frm_inventar::schliessen_postet()
{
    TTestumgebung u;
    beispieldaten(u);
    {
        Tfrm_inventar f;
        f.show();
        tippen(f.ed_bestand, "9");
        f.close();
    }
    QCOMPARE(u.wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 20").toDouble(), 9.0);
    {
        Tfrm_inventar f;
        f.show();
        // "neun" cannot be read as a number, so this edit cannot be posted.
        tippen(f.ed_bestand, "neun");
        f.close();
    }
    QCOMPARE(u.wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 20").toDouble(), 9.0);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

// The report must follow the order chosen in the window and name it in its heading. The positions
// of the item names in the plain text show the sequence.
void tst_frm_inventar::liste_in_gewaehlter_ordnung()
{
    TTestumgebung u;
    beispieldaten(u);
    Tfrm_inventar f;
    f.show();
    QTest::mouseClick(f.rb_kategorie, Qt::LeftButton);
    auto bericht = f.liste_bauen();
    const QString text = bericht->dokument().toPlainText();
    QVERIFY(text.contains("Inventory - List"));
    QVERIFY(text.contains("order by : Category"));
    QVERIFY(text.indexOf("Cola") < text.indexOf("Queue"));
    QVERIFY(text.indexOf("Queue") < text.indexOf("Kreide"));
    // The stored value 89 is printed with two decimals.
    QVERIFY(text.contains("89.00"));
    f.close();
}

void tst_frm_inventar::rechner()
{
    TTestumgebung u;
    Tfrm_inventar f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    bool gesehen = false;
    // The click below does not return while the modal calculator is open, so its closing has to be
    // arranged beforehand. The timer fires inside the dialog's own event loop, notes that the
    // calculator is the active dialog and accepts it, which lets the click return.
    QTimer::singleShot(0, this, [&gesehen] {
        auto* r = qobject_cast<Tfrm_rechner*>(QApplication::activeModalWidget());
        gesehen = r != nullptr;
        if (r)
            r->accept();
    });
    QTest::mouseClick(f.btn_rechner, Qt::LeftButton);
    QVERIFY(gesehen);
    f.close();
}

// Applies German (0) and then English (1) to the same window, so leftovers of the first language
// would show up in the second.
void tst_frm_inventar::texte()
{
    TTestumgebung u;
    sprache_schreiben(0);
    Tfrm_inventar f;
    f.sprache_anwenden(0);
    QCOMPARE(f.windowTitle(), QString("Inventar"));
    QCOMPARE(f.lbl_verwalten->text(), QString("autom. bei Verkauf reduzieren"));
    QCOMPARE(f.btn_rechner->text(), QString("&Rechner"));
    QCOMPARE(f.rg_order->title(), QString("sortieren nach"));
    f.sprache_anwenden(1);
    QCOMPARE(f.windowTitle(), QString("Inventory"));
    QCOMPARE(f.lbl_verwalten->text(), QString("reduce when sold"));
    QCOMPARE(f.btn_drucken->text(), QString("&Print"));
    QCOMPARE(f.btn_schliessen->text(), QString("&Close"));
    QCOMPARE(f.rg_order->title(), QString("order by"));
    QCOMPARE(f.rb_name->text(), QString("Name"));
    QCOMPARE(f.rb_kategorie->text(), QString("Category"));
    QCOMPARE(f.rb_nummer->text(), QString("Item Number"));
    QStringList titel;
    for (int s = 0; s < 7; ++s)
        titel << f.dgr_inventar->model()->headerData(s, Qt::Horizontal).toString();
    QCOMPARE(titel, (QStringList{"Item Nr.", "Name", "Category", "Date", "Stock", "Price", "Adm."}));
    // Each input listed here needs a label with text that points to it as its buddy, so that a
    // screen reader can name the field.
    for (QWidget* feld : std::initializer_list<QWidget*>{f.ed_nummer, f.ed_name, f.ed_kategorie, f.ed_datum,
                                                         f.ed_bestand, f.me_beschreibung, f.ed_wert}) {
        bool beschriftet = false;
        for (QLabel* l : f.findChildren<QLabel*>())
            if (l->buddy() == feld && !l->text().isEmpty())
                beschriftet = true;
        QVERIFY2(beschriftet, qPrintable(feld->objectName()));
    }
    // The stored language was set to 0 at the start of this test, so it is set to 1 again for
    // whatever runs next.
    sprache_schreiben(1);
}

// Creates the application object and runs the tests. The .moc include below belongs to it, as the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_frm_inventar)
#include "tst_frm_inventar.moc"
