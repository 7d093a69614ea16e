// The shared data window: moving, posting before moving on or closing,
// refused and failed posts, deleting with its question, errors as messages.
#include <QLineEdit>
#include <QTableView>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "core/datenbank.h"
#include "core/datenfenster.h"
#include "core/sprachen.h"
#include "testhilfe/testhilfe.h"

namespace {
// satz_speichern() puts this code into a refused TErgebnis, and grund_text() turns it into words;
// other codes go on to the base class.
enum { grund_leer = 1 };

// A window over a list of names; "boom" makes the store fail like a database.
class TNamensfenster : public TDatenfenster
{
public:
    // The widgets and the model are connected before starten(), because the overrides that load
    // the list and show row 0 use them. A virtual call made in the base constructor would not
    // reach these overrides.
    explicit TNamensfenster(QStringList namen)
        : TDatenfenster(QStringLiteral("Tfrm_namen"), QStringLiteral("frm_namen"), QStringLiteral("sh_namen"), 1)
        , m_gespeichert(std::move(namen))
    {
        ed_name = new QLineEdit(this);
        ed_name->setObjectName(QStringLiteral("ed_name"));
        // textEdited fires for typing but not for setText(), so showing a row does not mark it as
        // changed. Tests that fill the field with setText() therefore call geaendert() themselves.
        connect(ed_name, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
        grid = new QTableView(this);
        grid->setModel(&m_modell);
        grid_verbinden(grid);
        starten();
    }
    QLineEdit* ed_name;
    QTableView* grid;
    QStringList m_gespeichert;
    int gezeigt = -1;

protected:
    void texte_setzen() override {}
    void liste_laden() override
    {
        // Without the clear, a second load would append the names again below the old ones. The
        // model owns its items and deletes them here.
        m_modell.clear();
        for (const QString& n : std::as_const(m_gespeichert))
            m_modell.appendRow(new QStandardItem(n));
    }
    int satzanzahl() const override { return int(m_gespeichert.size()); }
    void satz_zeigen(int zeile) override
    {
        gezeigt = zeile;
        // value() gives an empty string for a row outside the list, so -1 in an empty list simply
        // empties the field.
        ed_name->setText(m_gespeichert.value(zeile));
    }
    bool neu_vorbereiten() override
    {
        // m_gespeichert stays untouched here. A new name enters it in satz_speichern(true), so a
        // cancelled insertion has nothing to undo.
        ed_name->clear();
        return true;
    }
    // Both checks come before the write, so a refused or failed post leaves m_gespeichert as it
    // was. The two failures leave differently: an empty name is returned as a TErgebnis, "boom" is
    // thrown as a TDatenbankfehler.
    TErgebnis satz_speichern(bool neu) override
    {
        const QString name = ed_name->text().trimmed();
        if (name.isEmpty())
            return TErgebnis::fehler(grund_leer);
        if (name == QLatin1String("boom"))
            throw TDatenbankfehler(QStringLiteral("database is locked"));
        // A new name goes to the end: "Dora" after "Anna" becomes row 1. A changed name overwrites
        // aktuelle_zeile(), so the window must still stand on the edited row while it posts.
        if (neu)
            m_gespeichert << name;
        else
            m_gespeichert[aktuelle_zeile()] = name;
        return TErgebnis::erfolg();
    }
    TErgebnis satz_loeschen(int zeile) override
    {
        m_gespeichert.removeAt(zeile);
        return TErgebnis::erfolg();
    }
    QString loeschfrage(int zeile) const override { return QStringLiteral("Delete %1?").arg(m_gespeichert.value(zeile)); }
    QString grund_text(const TErgebnis& e) const override
    {
        return e.grund == grund_leer ? QStringLiteral("A name is needed.") : TDatenfenster::grund_text(e);
    }

private:
    QStandardItemModel m_modell;
};

// A second list beside the names that follows the selected name: its
// nicknames. An empty nickname is refused.
class TSpitznamen : public TDatenliste
{
public:
    // The navigator gets two buttons, first and next. The edit is a child of the window f, which
    // deletes it, and f is also the context of the connection. unterliste_anmelden() makes the
    // list known to the window.
    explicit TSpitznamen(TNamensfenster* f) : TDatenliste(f, {TDatensatznavigator::erster, TDatensatznavigator::naechster})
    {
        ed_spitzname = new QLineEdit(f);
        QObject::connect(ed_spitzname, &QLineEdit::textEdited, f, [this] { geaendert(); });
        f->unterliste_anmelden(this);
    }
    QLineEdit* ed_spitzname;
    QMap<int, QStringList> m_gespeichert; // by the row of the name
    // Row of the name whose nicknames are shown, set from zeile_gewechselt. At -1 the map lookup
    // finds nothing and the list counts zero rows.
    int m_name = -1;

protected:
    void liste_laden() override {}
    int satzanzahl() const override { return int(m_gespeichert.value(m_name).size()); }
    void satz_zeigen(int zeile) override { ed_spitzname->setText(m_gespeichert.value(m_name).value(zeile)); }
    // The refusal carries its own text. Its code is the same as for an empty name, yet the tests
    // expect "A nickname is needed." and not the wording from the window's grund_text().
    TErgebnis satz_speichern(bool neu) override
    {
        const QString n = ed_spitzname->text();
        if (n.isEmpty())
            return TErgebnis::fehler(grund_leer, {QStringLiteral("A nickname is needed.")});
        // operator[] creates the entry if the name has no nickname yet, so the first one needs no
        // special case.
        if (neu)
            m_gespeichert[m_name] << n;
        else
            m_gespeichert[m_name][aktuelle_zeile()] = n;
        return TErgebnis::erfolg();
    }
};

class TMitSpitznamen : public TNamensfenster
{
public:
    TMitSpitznamen() : TNamensfenster({"Anna", "Ben"}), spitznamen(this)
    {
        spitznamen.m_gespeichert = {{0, {"Anni", "Nana"}}, {1, {"Benni"}}};
        // m_name has to be set before starten(), because the row count and the text are looked up
        // through it. In the other order the list would start with the nicknames of the previous
        // name.
        connect(this, &TDatenfenster::zeile_gewechselt, this, [this](int z) {
            spitznamen.m_name = z;
            spitznamen.starten();
        });
        // The base constructor already ran starten(), but nothing was connected then. This second
        // run reports row 0, so m_name becomes 0 and "Anni" is shown.
        starten();
    }
    TSpitznamen spitznamen;
};
}

// A slot ending in _data fills a table, and QtTest runs the slot of the same name once per row.
// Each test creates its environment before its windows, so the windows are destroyed first.
class tst_datenfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blaettern();
    void bearbeiten_wird_vor_dem_wechsel_gespeichert();
    void abgelehnte_aenderung_bleibt_offen_data();
    void abgelehnte_aenderung_bleibt_offen();
    void neu_und_abbrechen();
    void loeschen_fragt();
    void schliessen_speichert();
    void schliessen_nach_einstellung_data();
    void schliessen_nach_einstellung();
    void leere_liste();
    void abgemeldet_wenn_zerstoert();
    void tasten_im_grid_data();
    void tasten_im_grid();
    void unterliste_folgt_der_zeile();
    void unterliste_wird_zuerst_gebucht_data();
    void unterliste_wird_zuerst_gebucht();
    void unterliste_beim_schliessen();
};

void tst_datenfenster::blaettern()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna", "Ben", "Cem"});
    QCOMPARE(f.aktuelle_zeile(), 0);
    // Three names give rows 0 to 2. The way back is disabled on row 0, the way forward on row 2,
    // and gehe_zu(3) is refused as one past the end.
    QVERIFY(!f.navigator()->knopf(TDatensatznavigator::vorheriger)->isEnabled());
    f.navigator()->knopf(TDatensatznavigator::letzter)->click();
    QCOMPARE(f.ed_name->text(), QStringLiteral("Cem"));
    QVERIFY(!f.navigator()->knopf(TDatensatznavigator::naechster)->isEnabled());
    QVERIFY(!f.gehe_zu(3));
    QCOMPARE(f.grid->currentIndex().row(), 2);
    // Mouse events must go to the viewport, since visualRect() gives viewport coordinates. Here
    // the move starts in the grid and the window has to follow.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {},
                      f.grid->visualRect(f.grid->model()->index(1, 0)).center());
    QCOMPARE(f.aktuelle_zeile(), 1);
    QCOMPARE(f.ed_name->text(), QStringLiteral("Ben"));
}

void tst_datenfenster::bearbeiten_wird_vor_dem_wechsel_gespeichert()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna", "Ben"});
    // setText() left the cursor at the end, so typing appends: "Anna" becomes "Annalena".
    QTest::keyClicks(f.ed_name, "lena");
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::bearbeiten);
    // The button is disabled while the edit is pending, but gehe_zu(1) still works: it posts row 0
    // first and then moves.
    QVERIFY(!f.navigator()->knopf(TDatensatznavigator::naechster)->isEnabled());
    QVERIFY(f.gehe_zu(1));
    QCOMPARE(f.m_gespeichert.at(0), QStringLiteral("Annalena"));
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_datenfenster::abgelehnte_aenderung_bleibt_offen_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    // One input is refused by a returned result, the other by an exception. Both must end alike:
    // one message, no move, nothing stored.
    QTest::newRow("refused by the rules") << "" << "A name is needed.";
    QTest::newRow("database fails") << "boom" << "database is locked";
}

void tst_datenfenster::abgelehnte_aenderung_bleibt_offen()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna", "Ben"});
    // The old name has to go first, as typing would append to it. The Delete key already counts as
    // an edit, so the case with empty input is pending too, although keyClicks() then types
    // nothing.
    f.ed_name->selectAll();
    QTest::keyClick(f.ed_name, Qt::Key_Delete);
    QTest::keyClicks(f.ed_name, eingabe);
    QVERIFY(!f.gehe_zu(1));
    QCOMPARE(f.aktuelle_zeile(), 0);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::bearbeiten);
    QCOMPARE(f.m_gespeichert, QStringList({"Anna", "Ben"}));
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY2(u.dialoge.meldungen.first().contains(meldung), qPrintable(u.dialoge.meldungen.first()));
    // a click on another row keeps the pending row selected
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {},
                      f.grid->visualRect(f.grid->model()->index(1, 0)).center());
    QCOMPARE(f.aktuelle_zeile(), 0);
    QCOMPARE(f.grid->currentIndex().row(), 0);
    // Until the edit is dropped, a further move would try to post it and be refused again.
    f.abbrechen();
    QCOMPARE(f.ed_name->text(), QStringLiteral("Anna"));
    QVERIFY(f.gehe_zu(1));
}

void tst_datenfenster::neu_und_abbrechen()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna"});
    f.navigator()->knopf(TDatensatznavigator::einfuegen)->click();
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::einfuegen);
    QVERIFY(f.ed_name->text().isEmpty());
    QTest::keyClicks(f.ed_name, "Dora");
    f.navigator()->knopf(TDatensatznavigator::speichern)->click();
    QCOMPARE(f.m_gespeichert, QStringList({"Anna", "Dora"}));
    QCOMPARE(f.aktuelle_zeile(), 1);
    f.neu();
    QTest::keyClicks(f.ed_name, "Emil");
    // The key goes to the window, not to the edit. "Emil" is dropped and the window is back on row
    // 1, where it stood before neu().
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QCOMPARE(f.m_gespeichert.size(), 2);
    QCOMPARE(f.ed_name->text(), QStringLiteral("Dora"));
}

void tst_datenfenster::loeschen_fragt()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna", "Ben", "Cem"});
    f.gehe_zu(2);
    // Answers to the coming questions, used in order: the first loeschen() gets a no and returns
    // false, the second gets a yes.
    u.dialoge.antworten << false << true;
    QVERIFY(!f.loeschen());
    QCOMPARE(f.m_gespeichert.size(), 3);
    QVERIFY(f.loeschen());
    QCOMPARE(u.dialoge.fragen, QStringList({"Delete Cem?", "Delete Cem?"}));
    QCOMPARE(f.m_gespeichert, QStringList({"Anna", "Ben"}));
    QCOMPARE(f.aktuelle_zeile(), 1); // the last row is selected after deleting the last
}

void tst_datenfenster::schliessen_speichert()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna"});
    // Without show() the window would be invisible anyway, and isVisible() would say nothing about
    // the close.
    f.show();
    QTest::keyClicks(f.ed_name, "x");
    f.close();
    QCOMPARE(f.m_gespeichert.first(), QStringLiteral("Annax"));
    QVERIFY(!f.isVisible());

    TNamensfenster g({"Anna"});
    g.show();
    g.ed_name->setText(QString());
    g.geaendert();
    g.close(); // the refused post keeps the window open with its row
    QVERIFY(g.isVisible());
    QCOMPARE(u.dialoge.meldungen.last(), QStringLiteral("A name is needed."));
}

void tst_datenfenster::schliessen_nach_einstellung_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QStringList>("danach");
    using S = TDatenfenster::Schliessen;
    QTest::newRow("drop: a valid change is not kept") << int(S::verwerfen) << "Berta" << false << QStringList{"Anna"};
    QTest::newRow("drop: a new row is not kept") << int(S::verwerfen) << "Berta" << true << QStringList{"Anna"};
    QTest::newRow("post or drop: valid change posted")
        << int(S::posten_sonst_verwerfen) << "Berta" << false << QStringList{"Berta"};
    QTest::newRow("post or drop: valid new row posted")
        << int(S::posten_sonst_verwerfen) << "Berta" << true << QStringList{"Anna", "Berta"};
    QTest::newRow("post or drop: refused change dropped")
        << int(S::posten_sonst_verwerfen) << "" << false << QStringList{"Anna"};
    // "boom" throws while the new row is stored. In this mode the exception must end like a
    // refusal: no message, no row, window closed.
    QTest::newRow("post or drop: failing store dropped")
        << int(S::posten_sonst_verwerfen) << "boom" << true << QStringList{"Anna"};
}

void tst_datenfenster::schliessen_nach_einstellung()
{
    QFETCH(int, art);
    QFETCH(QString, eingabe);
    QFETCH(bool, neu);
    QFETCH(QStringList, danach);
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna"});
    f.beim_schliessen(TDatenfenster::Schliessen(art));
    f.show();
    // neu() has to run before the field is filled, because neu_vorbereiten() clears it.
    if (neu)
        QVERIFY(f.neu());
    f.ed_name->setText(eingabe);
    f.geaendert();
    QVERIFY(f.geaendert_offen());
    f.reject();
    // the window closes in every case, without a word
    QVERIFY(!f.isVisible());
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QCOMPARE(f.m_gespeichert, danach);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    // what is shown afterwards is what is stored
    QCOMPARE(f.ed_name->text(), f.m_gespeichert.value(f.aktuelle_zeile()));
}

void tst_datenfenster::leere_liste()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({});
    // A current row of -1 is a regular state: deleting returns false, typing leaves the window in
    // lesen, and neu() still works and leads to row 0.
    QCOMPARE(f.aktuelle_zeile(), -1);
    QCOMPARE(f.gezeigt, -1);
    QVERIFY(!f.navigator()->knopf(TDatensatznavigator::loeschen)->isEnabled());
    QVERIFY(!f.loeschen());
    QTest::keyClicks(f.ed_name, "x"); // nothing to edit
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    QVERIFY(f.neu());
    QTest::keyClicks(f.ed_name, "Anna");
    QVERIFY(f.anwenden());
    QCOMPARE(f.aktuelle_zeile(), 0);
}

void tst_datenfenster::tasten_im_grid_data()
{
    QTest::addColumn<QString>("eingabe"); // typed into the first row before the key; "-": nothing
    QTest::addColumn<int>("zeile");       // the row shown afterwards
    QTest::addColumn<QStringList>("gespeichert");
    QTest::addColumn<int>("meldungen");
    // The test presses Down on row 0. "lena" is appended and posted, so row 1 is reached; "boom"
    // makes the post throw, which brings one message and keeps row 0.
    QTest::newRow("browsing") << "-" << 1 << QStringList{"Anna", "Ben", "Cem"} << 0;
    QTest::newRow("a pending edit is posted first") << "lena" << 1 << QStringList{"Annalena", "Ben", "Cem"} << 0;
    QTest::newRow("a refused edit keeps the row") << "boom" << 0 << QStringList{"Anna", "Ben", "Cem"} << 1;
}

void tst_datenfenster::tasten_im_grid()
{
    QFETCH(QString, eingabe);
    QFETCH(int, zeile);
    QFETCH(QStringList, gespeichert);
    QFETCH(int, meldungen);
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TNamensfenster f({"Anna", "Ben", "Cem"});
    f.show();
    // satz_speichern() compares the whole name with "boom", so this input replaces the text
    // instead of being appended.
    if (eingabe == "boom")
        f.ed_name->setText(eingabe);
    else if (eingabe != "-")
        f.ed_name->setText(f.ed_name->text() + eingabe);
    if (eingabe != "-")
        f.geaendert();
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Down);
    QCOMPARE(f.aktuelle_zeile(), zeile);
    QCOMPARE(f.grid->currentIndex().row(), zeile);
    QCOMPARE(f.gezeigt, zeile);
    QCOMPARE(f.m_gespeichert, gespeichert);
    QCOMPARE(u.dialoge.meldungen.size(), meldungen);
    // a refused move keeps what was typed
    QCOMPARE(f.ed_name->text(), meldungen ? eingabe : gespeichert.at(zeile));
    // a click is taken once, also when it is refused
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {},
                      f.grid->visualRect(f.grid->model()->index(2, 0)).center());
    QCOMPARE(f.aktuelle_zeile(), meldungen ? 0 : 2);
    // In the refused case the key brought one message and the click brings one more, 2 in all; a
    // click handled twice would make it 3.
    QCOMPARE(u.dialoge.meldungen.size(), 2 * meldungen);
}

void tst_datenfenster::unterliste_folgt_der_zeile()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    TMitSpitznamen f;
    QCOMPARE(f.spitznamen.ed_spitzname->text(), QStringLiteral("Anni"));
    // its own navigator moves only its own row
    f.spitznamen.navigator()->knopf(TDatensatznavigator::naechster)->click();
    QCOMPARE(f.spitznamen.ed_spitzname->text(), QStringLiteral("Nana"));
    QCOMPARE(f.aktuelle_zeile(), 0);
    // Anna has two nicknames, so row 1 is the last. letzter was not among the buttons given to the
    // constructor, so its lookup returns null.
    QVERIFY(!f.spitznamen.navigator()->knopf(TDatensatznavigator::naechster)->isEnabled());
    QVERIFY(!f.spitznamen.navigator()->knopf(TDatensatznavigator::letzter));
    QVERIFY(f.gehe_zu(1));
    QCOMPARE(f.spitznamen.aktuelle_zeile(), 0);
    QCOMPARE(f.spitznamen.ed_spitzname->text(), QStringLiteral("Benni"));
    // Escape drops a pending nickname
    QTest::keyClicks(f.spitznamen.ed_spitzname, "e");
    QCOMPARE(f.spitznamen.zustand(), TDatenliste::Zustand::bearbeiten);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::lesen);
    // The key goes to the window, which is itself in lesen; the cancel must still reach the
    // pending list.
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(f.spitznamen.zustand(), TDatenliste::Zustand::lesen);
    QCOMPARE(f.spitznamen.ed_spitzname->text(), QStringLiteral("Benni"));
}

void tst_datenfenster::unterliste_wird_zuerst_gebucht_data()
{
    QTest::addColumn<QString>("spitzname");
    QTest::addColumn<QString>("aktion");
    QTest::newRow("moving the names posts the nickname") << "Anny" << "move";
    QTest::newRow("a refused nickname keeps the names where they are") << "" << "move";
    QTest::newRow("posting the name posts the nickname first") << "Anny" << "post";
    QTest::newRow("a refused nickname keeps the name pending") << "" << "post";
    QTest::newRow("a refused nickname keeps the name from being deleted") << "" << "delete";
}

void tst_datenfenster::unterliste_wird_zuerst_gebucht()
{
    QFETCH(QString, spitzname);
    QFETCH(QString, aktion);
    const bool gueltig = !spitzname.isEmpty();
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    // A yes is kept ready although no question is expected. If the refused nickname did not stop
    // loeschen() first, the name would be deleted and fragen would not be empty.
    u.dialoge.antworten << true;
    TMitSpitznamen f;
    f.spitznamen.ed_spitzname->setText(spitzname);
    f.spitznamen.geaendert();
    bool ok = false;
    if (aktion == "move") {
        ok = f.gehe_zu(1);
    } else if (aktion == "post") {
        // Now the name and the nickname are both pending. A refused nickname must hold back
        // "Annax" too, so "Anna" stays stored.
        QTest::keyClicks(f.ed_name, "x");
        ok = f.anwenden();
    } else {
        ok = f.loeschen();
    }
    QCOMPARE(ok, gueltig);
    // Entry 0 belongs to Anna, even after the window has moved on to Ben.
    QCOMPARE(f.spitznamen.m_gespeichert.value(0).first(), gueltig ? spitzname : QStringLiteral("Anni"));
    QCOMPARE(f.spitznamen.zustand(), gueltig ? TDatenliste::Zustand::lesen : TDatenliste::Zustand::bearbeiten);
    if (gueltig) {
        QVERIFY(u.dialoge.meldungen.isEmpty());
        QCOMPARE(f.aktuelle_zeile(), aktion == "move" ? 1 : 0);
    } else {
        QCOMPARE(u.dialoge.meldungen, QStringList{"A nickname is needed."});
        QCOMPARE(f.aktuelle_zeile(), 0);
        QCOMPARE(f.m_gespeichert, QStringList({"Anna", "Ben"}));
        QVERIFY(u.dialoge.fragen.isEmpty());
    }
}

void tst_datenfenster::unterliste_beim_schliessen()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    {
        // posting on closing: a refused nickname keeps the window open
        TMitSpitznamen f;
        f.show();
        f.spitznamen.ed_spitzname->clear();
        f.spitznamen.geaendert();
        f.close();
        QVERIFY(f.isVisible());
        QCOMPARE(u.dialoge.meldungen, QStringList{"A nickname is needed."});
    }
    // Both windows use the same u, so the first message must go before the second window can be
    // checked for silence.
    u.dialoge.meldungen.clear();
    {
        // post or drop: the refused nickname is dropped silently, the name is posted
        TMitSpitznamen f;
        f.beim_schliessen(TDatenfenster::Schliessen::posten_sonst_verwerfen);
        f.show();
        // Name and nickname are both pending and are treated separately on closing, unlike in
        // anwenden(), where a refused nickname blocks the name.
        QTest::keyClicks(f.ed_name, "x");
        f.spitznamen.ed_spitzname->clear();
        f.spitznamen.geaendert();
        f.close();
        QVERIFY(!f.isVisible());
        QVERIFY(u.dialoge.meldungen.isEmpty());
        QCOMPARE(f.m_gespeichert.first(), QStringLiteral("Annax"));
        QCOMPARE(f.spitznamen.m_gespeichert.value(0), QStringList({"Anni", "Nana"}));
        QCOMPARE(f.spitznamen.zustand(), TDatenliste::Zustand::lesen);
    }
}

void tst_datenfenster::abgemeldet_wenn_zerstoert()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    {
        TNamensfenster f({"Anna"});
        // The window is found under its second constructor argument. An entry that outlived f
        // would point to a destroyed object, so leaving the block must remove it.
        sprachverwaltung().anmelden(&f);
        QCOMPARE(sprachverwaltung().fenster_nach_name("frm_namen"), &f);
    }
    // a language switch after the window is gone does not reach it
    QCOMPARE(sprachverwaltung().fenster_nach_name("frm_namen"), nullptr);
}

// Creates the application object that the widgets need and runs the tests. The include below is
// required because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_datenfenster)
#include "tst_datenfenster.moc"
