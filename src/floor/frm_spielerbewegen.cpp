/*
 * Moves chosen players and article units from one table to another, or stops the players, in a
 * modal dialog. tisch_oeffnen() resets the window for a table, draws the small plan and loads the
 * lists; a click in the plan runs umleiten_nach(), the stop button stoppen_klick(). Both take one
 * moment, have it checked, run their command and reload. Player ticks are written through at once
 * and read back from there, while article ticks live in the list rows until a move collects them.
 * m_laedt marks changes made by the program, which the handlers skip. done() finishes the table
 * and empties the window.
 */
#include "floor/frm_spielerbewegen.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QThread>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/frm_progress.h"
#include "core/hilfe.h"
#include "core/sprachen.h"
#include "core/uhr.h"
#include "floor/tischdienste.h"
#include "floor/bodenbefehle.h"
#include "floor/zeitgrenzen.h"

namespace {
// Used as object name, as the name handed to TSprachfenster and as the key for loading and saving
// the window position, so a new value loses the position stored under the old one.
const QString fenstername = QStringLiteral("frm_spielerbewegen");
// Dynamic property that carries the table number on each plan button. minitisch(), eventFilter()
// and texte_setzen() find a button's table through it, so a button without it is unknown to all
// three.
const char* const tischnummer_eigenschaft = "tischnummer";

// The position in the list is the key: tx(bewegenzeile::stoppen) reads entry 5. Order and length
// must agree with texte_e(), the bewegenzeile enum and spielerbewegen_zeilen, so a new text goes
// at the end of all of them.
const QStringList& texte_d()
{
    static const QStringList t{
        QStringLiteral("Spieler umleiten"),       // 0 caption
        QStringLiteral("Abr."),                   // 1 player column: chosen
        QStringLiteral("Name"),                   // 2
        QStringLiteral("Startzeit"),              // 3
        QStringLiteral("Umleitzeit/Stopzeit"),    // 4 dtp_datum, dtp_zeit
        QStringLiteral("S&pielerzeit stoppen"),   // 5 btn_stop
        QStringLiteral("&Schließen"),             // 6 btn_close
        QStringLiteral("Tisch"),                  // 7 ed_tisch
    };
    return t;
}

// Line for line the counterpart of texte_d(); an entry out of place would put its text on another
// control in English only.
const QStringList& texte_e()
{
    static const QStringList t{
        QStringLiteral("redirect players"),
        QStringLiteral("bill"),
        QStringLiteral("name"),
        QStringLiteral("start"),
        QStringLiteral("move time/stop time"),
        QStringLiteral("s&top playing time"),
        QStringLiteral("&close"),
        QStringLiteral("table"),
    };
    return t;
}

// Each entry becomes one row of me_hinweis, because texte_setzen() joins the list with line
// breaks. No index is read from it, so the number of rows is free.
const QStringList& memo_d()
{
    static const QStringList t{
        QStringLiteral("Spieler (Abr.) und Artikel ankreuzen,"),
        QStringLiteral("dann den Zieltisch im Plan anklicken."),
        QStringLiteral("Gestoppte Spieler warten am Tisch auf die Abrechnung."),
        QStringLiteral("F4: Umleit- und Stoppzeit von Hand setzen."),
    };
    return t;
}

const QStringList& memo_e()
{
    static const QStringList t{
        QStringLiteral("tick players (bill) and items,"),
        QStringLiteral("then click the target table in the plan."),
        QStringLiteral("stopped players wait at the table for the bill."),
        QStringLiteral("F4: set the move and stop time by hand."),
    };
    return t;
}

// Column numbers of gr_spieler. They must match the three header labels in texte_setzen() and the
// column count given when the grid is built.
enum Spalte : int { s_abr = 0, s_name = 1, s_start = 2 };

// A table of form klein takes the palette's button colour, the other forms lime. With a button
// colour of #f0f0f0 the small form yields "background: #f0f0f0". The text stays black whatever the
// palette says.
QString minitisch_stil(TMiniform form, const QPalette& palette)
{
    const QString farbe = form == TMiniform::klein ? palette.color(QPalette::Button).name() : QStringLiteral("lime");
    return QStringLiteral("QPushButton { background: %1; color: black; border: 2px outset #d0d0d0; "
                          "font-size: 8pt; font-weight: bold; padding: 0; }"
                          "QPushButton:hover, QPushButton:focus { border: 2px inset #808080; }")
        .arg(farbe);
}
}

// The order matters: the texts are stored first, then the widgets are built, and only then does
// texte_anwenden() run, since texte_setzen() writes into widgets that must exist. The window
// position is loaded last, after the default size set while building.
Tfrm_spielerbewegen::Tfrm_spielerbewegen(QWidget* eltern)
    : QDialog(eltern),
      TSprachfenster(QStringLiteral("Tfrm_spielerbewegen"), fenstername, QStringLiteral("sh_spielerbewegen"),
                     spielerbewegen_zeilen)
{
    setObjectName(fenstername);
    setModal(true);
    texte().captions_setzen(texte_d(), texte_e());
    texte().memo.d = memo_d();
    texte().memo.e = memo_e();
    // The user's own text and the active text both start out as the English one; me_hinweis shows
    // the active list.
    texte().memo.own = memo_e();
    texte().memo.aktiv = memo_e();
    texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_memo_own")};
    oberflaeche_bauen();
    texte_anwenden();
    enter_als_tab(this);
    fensterposition_laden(this, fenstername);
}

// Signs off from the language manager, so a later change of language does not reach a destroyed
// window. The widgets have Qt parents and need no delete here.
Tfrm_spielerbewegen::~Tfrm_spielerbewegen()
{
    sprachverwaltung().abmelden(this);
}

// Creates the widgets, lays them out and connects them last, so the default values set on the way
// trigger no handler. Texts that depend on the language stay empty here and come from
// texte_setzen().
void Tfrm_spielerbewegen::oberflaeche_bauen()
{
    ed_tisch = new QLineEdit(this);
    ed_tisch->setObjectName(QStringLiteral("ed_tisch"));
    ed_tisch->setReadOnly(true);
    ed_tisch->setMaximumWidth(48);
    ed_tisch->setAlignment(Qt::AlignCenter);
    ed_tisch->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: black; font-weight: bold; }"));
    m_lbl_tisch = new QLabel(this);
    m_lbl_tisch->setBuddy(ed_tisch);

    gr_spieler = new QTableWidget(0, 3, this);
    gr_spieler->setObjectName(QStringLiteral("gr_spieler"));
    // Blocks typing into cells; the check box in the first column can still be toggled, because
    // that depends on the item's flags and not on the edit triggers.
    gr_spieler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_spieler->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_spieler->setSelectionMode(QAbstractItemView::SingleSelection);
    gr_spieler->verticalHeader()->setVisible(false);
    gr_spieler->verticalHeader()->setDefaultSectionSize(22);
    gr_spieler->setColumnWidth(s_abr, 44);
    gr_spieler->setColumnWidth(s_name, 150);
    gr_spieler->horizontalHeader()->setStretchLastSection(true);
    gr_spieler->setMinimumHeight(130);

    ls_drinks = new QListWidget(this);
    ls_drinks->setObjectName(QStringLiteral("ls_drinks"));
    // one line per unit, in two columns
    ls_drinks->setFlow(QListView::TopToBottom);
    ls_drinks->setWrapping(true);
    ls_drinks->setResizeMode(QListView::Adjust);
    ls_drinks->setUniformItemSizes(true);
    ls_drinks->setGridSize(QSize(170, 22));
    // Two grid cells of 170 pixels need 340, so a width of 350 keeps both columns visible with 10
    // pixels to spare.
    ls_drinks->setMinimumSize(350, 120);
    m_lbl_drinks = new QLabel(this);
    m_lbl_drinks->setBuddy(ls_drinks);

    sw_partial = new QPushButton(this);
    sw_partial->setObjectName(QStringLiteral("sw_partial"));
    sw_partial->setCheckable(true);
    sw_partial->setMinimumWidth(90);

    rg_tarif = new QGroupBox(this);
    rg_tarif->setObjectName(QStringLiteral("rg_tarif"));
    auto* tarife = new QHBoxLayout(rg_tarif);
    tarife->setContentsMargins(6, 2, 6, 2);
    auto* tarifgruppe = new QButtonGroup(rg_tarif);
    // The position is the rate step: stufe() returns 0 for S and 3 for R3. The lower-case name
    // also forms the object name, such as rb_tarif_r1.
    const char* const tarifnamen[] = {"S", "R1", "R2", "R3"};
    for (int i = 0; i < 4; ++i) {
        rb_tarif[i] = new QRadioButton(QLatin1String(tarifnamen[i]), rg_tarif);
        rb_tarif[i]->setObjectName(QStringLiteral("rb_tarif_%1").arg(QString::fromLatin1(tarifnamen[i]).toLower()));
        tarifgruppe->addButton(rb_tarif[i], i);
        tarife->addWidget(rb_tarif[i]);
    }
    rb_tarif[0]->setChecked(true);

    dtp_datum = new QDateEdit(this);
    dtp_datum->setObjectName(QStringLiteral("dtp_datum"));
    dtp_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtp_datum->setCalendarPopup(true);
    dtp_zeit = new QTimeEdit(this);
    dtp_zeit->setObjectName(QStringLiteral("dtp_zeit"));
    dtp_zeit->setDisplayFormat(QStringLiteral("hh:mm"));
    // The disabled state is more than looks: moment() takes the clock as long as dtp_datum is
    // disabled and the typed values once it is enabled.
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
    m_lbl_zeit = new QLabel(this);
    m_lbl_zeit->setBuddy(dtp_datum);

    me_hinweis = new QLabel(this);
    me_hinweis->setObjectName(QStringLiteral("me_hinweis"));
    me_hinweis->setWordWrap(true);
    me_hinweis->setStyleSheet(QStringLiteral("QLabel { color: #303030; }"));

    btn_stop = new QPushButton(this);
    btn_stop->setObjectName(QStringLiteral("btn_stop"));
    btn_help = new QPushButton(QStringLiteral("?"), this);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->setFixedWidth(32);
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));

    pnl_feld = new QFrame(this);
    pnl_feld->setObjectName(QStringLiteral("pnl_feld"));
    pnl_feld->setFrameShape(QFrame::Panel);
    pnl_feld->setFrameShadow(QFrame::Sunken);
    // Without this the frame would not paint its Window colour, and the floor colour that
    // tisch_oeffnen() puts into the palette would not show.
    pnl_feld->setAutoFillBackground(true);
    // the 391 x 293 field plus room for the panels of tables at its far edges
    pnl_feld->setFixedSize(minifeld_groesse.width() + 52, minifeld_groesse.height() + 50);
    lbl_ziel = new QLabel(this);
    lbl_ziel->setObjectName(QStringLiteral("lbl_ziel"));
    lbl_ziel->setMinimumWidth(80);
    QFont gross = lbl_ziel->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.4);
    lbl_ziel->setFont(gross);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(m_lbl_tisch);
    kopf->addWidget(ed_tisch);
    kopf->addStretch(1);
    kopf->addWidget(sw_partial);
    kopf->addWidget(rg_tarif);

    auto* zeit = new QHBoxLayout;
    zeit->addWidget(m_lbl_zeit);
    zeit->addWidget(dtp_datum);
    zeit->addWidget(dtp_zeit);
    zeit->addStretch(1);

    auto* links = new QVBoxLayout;
    links->addLayout(kopf);
    links->addWidget(gr_spieler, 1);
    links->addWidget(m_lbl_drinks);
    links->addWidget(ls_drinks, 1);
    links->addLayout(zeit);

    auto* rechts = new QVBoxLayout;
    auto* zielzeile = new QHBoxLayout;
    zielzeile->addStretch(1);
    zielzeile->addWidget(lbl_ziel);
    rechts->addLayout(zielzeile);
    rechts->addWidget(pnl_feld);
    rechts->addWidget(me_hinweis);
    rechts->addStretch(1);

    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    mitte->addLayout(rechts);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btn_help);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btn_stop);
    knoepfe->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(mitte, 1);
    haupt->addLayout(knoepfe);
    resize(880, 520);

    // Push buttons in a QDialog are auto-default, so Enter could press one of them, for example
    // the stop button, while the user only moves between fields.
    for (QPushButton* b : {sw_partial, btn_stop, btn_help, btn_close})
        b->setAutoDefault(false);

    // itemChanged also fires for items the program fills in; abr_geaendert() sorts those out by
    // m_laedt.
    connect(gr_spieler, &QTableWidget::itemChanged, this, &Tfrm_spielerbewegen::abr_geaendert);
    // toggled also fires when partial_setzen() itself sets the switch. The check on m_laedt keeps
    // that from calling partial_setzen() a second time.
    connect(sw_partial, &QPushButton::toggled, this, [this](bool an) {
        if (!m_laedt)
            partial_setzen(an);
    });
    connect(btn_stop, &QPushButton::clicked, this, &Tfrm_spielerbewegen::stoppen_klick);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(130); });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, &Tfrm_spielerbewegen::zeit_freigeben);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    // Asks the register first, so F9 does nothing where no translation window has been announced.
    connect(f9, &QShortcut::activated, this, [this] {
        if (fensterregister().vorhanden(QStringLiteral("frm_translation")))
            fensterregister().oeffnen(QStringLiteral("frm_translation"), this);
    });
}

// Can run at any moment after the widgets are built, also with a table open: it reads the switch
// state and walks the plan buttons that exist now, and touches neither choices nor times.
void Tfrm_spielerbewegen::texte_setzen()
{
    // A title bar has no access keys and would show the ampersand, so it is taken out.
    setWindowTitle(ohne_zugriffstasten(tx(bewegenzeile::caption)));
    gr_spieler->setHorizontalHeaderLabels({tx(bewegenzeile::abr), tx(bewegenzeile::name), tx(bewegenzeile::startzeit)});
    m_lbl_zeit->setText(tx(bewegenzeile::umleitzeit));
    dtp_zeit->setAccessibleName(ohne_zugriffstasten(tx(bewegenzeile::umleitzeit)));
    btn_stop->setText(tx(bewegenzeile::stoppen));
    btn_close->setText(tx(bewegenzeile::schliessen));
    m_lbl_tisch->setText(tx(bewegenzeile::tisch));
    me_hinweis->setText(texte().memo.aktiv.join(QLatin1Char('\n')));

    // Shared words and texts built in code: German for language 0, English otherwise.
    const int sprache = sprache_lesen();
    // The caption names the current state of the switch, so it has to be chosen by isChecked()
    // here just as in partial_setzen().
    sw_partial->setText(sw_partial->isChecked() ? gemeinsame_woerter().particular : gemeinsame_woerter().all);
    sw_partial->setAccessibleName(sw_partial->text());
    m_lbl_drinks->setText(gemeinsame_woerter().drinks_snacks_doppelt);
    gr_spieler->setAccessibleName(gemeinsame_woerter().player);
    rg_tarif->setAccessibleName(dt_en(sprache, QStringLiteral("Tarif"), QStringLiteral("rate")));
    pnl_feld->setAccessibleName(dt_en(sprache, QStringLiteral("Tischplan"), QStringLiteral("table plan")));
    const QString hilfe = dt_en(sprache, QStringLiteral("Hilfe"), QStringLiteral("Help"));
    btn_help->setToolTip(hilfe);
    btn_help->setAccessibleName(hilfe);
    // The plan buttons got their names in the language valid when minifeld_bauen() ran, so a
    // change of language has to rename them one by one.
    for (QPushButton* p : m_minitische) {
        const QString name = dt_en(sprache, QStringLiteral("Tisch %1"), QStringLiteral("Table %1"))
                                 .arg(p->property(tischnummer_eigenschaft).toInt());
        p->setAccessibleName(name);
        p->setToolTip(name);
    }
}

// Runs a step that may reach the database. A TDatenbankfehler becomes a message and the result
// false; other exceptions pass through. Variables the step should have filled keep their earlier
// value on failure, so callers give them a start value that suits that case.
template <typename F> bool Tfrm_spielerbewegen::sicher(F&& schritt)
{
    try {
        schritt();
        return true;
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    return false;
}

// Prepares the window for one table and can be called again for the next one. Rate, target label
// and time fields go back to their defaults, then plan, texts, articles and players are filled.
// m_tisch comes first, because the loading methods read it.
void Tfrm_spielerbewegen::tisch_oeffnen(int tisch, QSize boden, const QColor& hintergrund)
{
    m_tisch = tisch;
    ed_tisch->setText(QString::number(tisch));
    lbl_ziel->clear();
    rb_tarif[0]->setChecked(true);
    QPalette p = pnl_feld->palette();
    p.setColor(QPalette::Window, hintergrund);
    pnl_feld->setPalette(p);
    // Undoes an F4 from an earlier opening, so the new table follows the clock again.
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
    const QDateTime jetzt_zeit = jetzt();
    dtp_datum->setDate(jetzt_zeit.date());
    dtp_zeit->setTime(jetzt_zeit.time());
    minifeld_bauen(boden);
    texte_anwenden();
    // Articles come before partial_setzen(), which walks the existing rows to set their ticks and
    // then loads the players.
    artikel_laden();
    partial_setzen(true); // nothing chosen; lists the players
}

// Rebuilds the grid from spielende_spielerzeilen(), ticks included. m_laedt covers the filling,
// because each new check box would otherwise be written back as a user's choice. If reading fails,
// the grid stays empty, as the rows were removed before.
void Tfrm_spielerbewegen::spieler_laden()
{
    m_laedt = true;
    gr_spieler->setRowCount(0);
    sicher([this] {
        const std::vector<TSpielerzeile> zeilen = spielende_spielerzeilen(m_tisch);
        gr_spieler->setRowCount(int(zeilen.size()));
        for (int r = 0; r < int(zeilen.size()); ++r) {
            const TSpielerzeile& z = zeilen[size_t(r)];
            auto* abr = new QTableWidgetItem;
            abr->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            abr->setCheckState(z.Abrechnen ? Qt::Checked : Qt::Unchecked);
            // The player number travels on the check box cell, where abr_geaendert() picks it up.
            // That cell has no text, so the name is added for screen readers.
            abr->setData(Qt::UserRole, z.Spieler);
            abr->setData(Qt::AccessibleTextRole, z.Name);
            gr_spieler->setItem(r, s_abr, abr);
            gr_spieler->setItem(r, s_name, new QTableWidgetItem(z.Name));
            gr_spieler->setItem(r, s_start,
                                new QTableWidgetItem(aus_tageszahl(z.Startzeit).toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
        }
    });
    m_laedt = false;
}

// Passes a tick on at once, so moment_erlaubt() and the commands find the choice without being
// given a player list. Changes in other columns, or made while loading, are ignored.
void Tfrm_spielerbewegen::abr_geaendert(QTableWidgetItem* item)
{
    if (m_laedt || !item || item->column() != s_abr)
        return;
    const int spieler = item->data(Qt::UserRole).toInt();
    const bool an = item->checkState() == Qt::Checked;
    sicher([&] { spieler_waehlen(m_tisch, spieler, an); });
}

// Each unit gets its own row and tick, so one of several units of the same article can be moved
// alone. Article number and label are read back from the row in umleiten_nach().
void Tfrm_spielerbewegen::artikel_laden()
{
    ls_drinks->clear();
    sicher([this] {
        for (const TArtikeleinheit& e : artikeleinheiten_lesen(m_tisch)) {
            auto* zeile = new QListWidgetItem(e.Bezeichnung, ls_drinks);
            zeile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            zeile->setCheckState(Qt::Unchecked);
            zeile->setData(Qt::UserRole, e.Artikel);
        }
    });
}

// Brings three things into step: the switch, the stored choice of players and the ticks of the
// articles. Then the players are loaded again, so the grid shows what is stored. With an = true
// nothing is chosen, with false everything.
void Tfrm_spielerbewegen::partial_setzen(bool an)
{
    // "Partial" (on) chooses nothing, "Alles" (off) every playing player and every unit.
    m_laedt = true;
    // setChecked() emits toggled when the state changes; m_laedt around it stops the connected
    // handler from starting this method again.
    sw_partial->setChecked(an);
    m_laedt = false;
    sw_partial->setText(an ? gemeinsame_woerter().particular : gemeinsame_woerter().all);
    sw_partial->setAccessibleName(sw_partial->text());
    // The argument is turned round, because the switch says "partial" while the call wants "choose
    // all": an = true passes false.
    sicher([&] { auswahl_setzen(m_tisch, !an); });
    for (int i = 0; i < ls_drinks->count(); ++i)
        ls_drinks->item(i)->setCheckState(an ? Qt::Unchecked : Qt::Checked);
    spieler_laden();
}

// The vector holds plain pointers to the buttons, so it must be emptied together with the deletes;
// otherwise minitisch() and texte_setzen() would touch deleted buttons.
void Tfrm_spielerbewegen::minifeld_leeren()
{
    for (QPushButton* p : m_minitische)
        delete p;
    m_minitische.clear();
}

// Replaces the plan with one button per table, placed for a floor of size boden. If the tables
// cannot be read, the list stays empty and so does the plan.
void Tfrm_spielerbewegen::minifeld_bauen(QSize boden)
{
    minifeld_leeren();
    std::vector<TMinitisch> tische;
    sicher([&] { tische = minifeld_tische(boden); });
    const int sprache = sprache_lesen();
    for (const TMinitisch& t : tische) {
        auto* p = new QPushButton(QString::number(t.Tischnummer), pnl_feld);
        p->setObjectName(QStringLiteral("pnl_tisch%1").arg(t.Tischnummer));
        p->setProperty(tischnummer_eigenschaft, t.Tischnummer);
        // Shifts each table by 2 pixels away from the panel's edge: a place at (0, 0) lands at (2,
        // 2).
        p->setGeometry(t.platz.translated(2, 2));
        p->setStyleSheet(minitisch_stil(t.form, palette()));
        p->setAutoDefault(false);
        p->setCursor(Qt::PointingHandCursor);
        const QString name = dt_en(sprache, QStringLiteral("Tisch %1"), QStringLiteral("Table %1")).arg(t.Tischnummer);
        p->setAccessibleName(name);
        p->setToolTip(name);
        p->installEventFilter(this);
        // The number is copied for the lambda, since t refers to a list that is gone when the
        // click comes. umleiten_nach() leaves the buttons alone, which must stay so: deleting the
        // sender during its own click would crash.
        const int n = t.Tischnummer;
        connect(p, &QPushButton::clicked, this, [this, n] { umleiten_nach(n); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        p->show();
        m_minitische.push_back(p);
    }
}

// Searches by property, not by position. The pointer is valid until the plan is next rebuilt or
// emptied.
QPushButton* Tfrm_spielerbewegen::minitisch(int tisch) const
{
    for (QPushButton* p : m_minitische)
        if (p->property(tischnummer_eigenschaft).toInt() == tisch)
            return p;
    return nullptr;
}

// Reacts to the mouse and to keyboard focus alike, and only for objects that carry a table number.
// The event always goes on to the base class, so the button still handles it.
bool Tfrm_spielerbewegen::eventFilter(QObject* ziel, QEvent* e)
{
    // moving over a table shows its number
    if (e->type() == QEvent::Enter || e->type() == QEvent::FocusIn)
        if (const QVariant n = ziel->property(tischnummer_eigenschaft); n.isValid())
            lbl_ziel->setText(QStringLiteral("→ %1").arg(n.toInt()));
    return QDialog::eventFilter(ziel, e);
}

// Gives the moment as a day number. While the fields are disabled it also writes the time used
// into them, so the user sees which moment counted.
double Tfrm_spielerbewegen::moment()
{
    // Until F4 the players move or stop at the moment of the click.
    if (!dtp_datum->isEnabled()) {
        // One reading of the clock serves date, time and result; separate readings around midnight
        // could pair the old date with 00:00.
        const QDateTime jetzt_zeit = jetzt();
        dtp_datum->setDate(jetzt_zeit.date());
        dtp_zeit->setTime(jetzt_zeit.time());
        return zu_tageszahl(jetzt_zeit);
    }
    return zu_tageszahl(QDateTime(dtp_datum->date(), dtp_zeit->time()));
}

// Reads the players afresh and checks only those marked for billing, so the stored choice decides
// and not the grid. A failed read counts as a refusal, since nothing could be compared; sicher()
// has then shown the message.
bool Tfrm_spielerbewegen::moment_erlaubt(double e)
{
    // A moment before a chosen player's start (or far ahead, typed after F4)
    // would carry or stop minutes nobody played.
    std::vector<TSpielerzeile> gewaehlte;
    if (!sicher([&] {
            for (const TSpielerzeile& z : spielende_spielerzeilen(m_tisch))
                if (z.Abrechnen)
                    gewaehlte.push_back(z);
        }))
        return false;
    const TErgebnis pruefung = zeitgrenzen::moment_pruefen(e, gewaehlte);
    if (!pruefung) {
        dialoge().meldung(zeitgrenzen::text(pruefung, sprache_lesen()));
        return false;
    }
    return true;
}

// Index of the checked rate, 0 to 3: with R2 checked the result is 2.
int Tfrm_spielerbewegen::stufe() const
{
    for (int i = 0; i < 4; ++i)
        if (rb_tarif[i]->isChecked())
            return i;
    return 0;
}

// Enabling the fields is what switches moment() over to the typed values. That lasts until the
// window closes or opens a table again.
void Tfrm_spielerbewegen::zeit_freigeben()
{
    dtp_datum->setEnabled(true);
    dtp_zeit->setEnabled(true);
    dtp_zeit->setFocus();
}

// Only for the eye: the command is finished before this runs. 100 steps of 10 ms hold the calling
// thread for at least one second, so it must not sit inside a database step.
void Tfrm_spielerbewegen::fortschritt_zeigen(const QString& text)
{
    const auto anzeige = fortschritt_anzeige();
    for (int i = 1; i <= 100; ++i) {
        anzeige(i, text);
        QThread::msleep(10);
    }
    fortschritt_schliessen();
}

// Collects the ticked units, fixes the moment, has it checked and runs the move. The chosen
// players are not passed, as the command gets only the source table and their ticks are already
// written. After a move, lists and switch start again with nothing chosen.
void Tfrm_spielerbewegen::umleiten_nach(int ziel)
{
    if (m_tisch < 1)
        return;
    std::vector<TArtikeleinheit> einheiten;
    for (int i = 0; i < ls_drinks->count(); ++i)
        if (const QListWidgetItem* z = ls_drinks->item(i); z->checkState() == Qt::Checked)
            einheiten.push_back({z->data(Qt::UserRole).toInt(), z->text()});
    // Taken once, so the moment that was checked is the one the command gets.
    const double e = moment();
    if (!moment_erlaubt(e))
        return;
    TUmleitungsbericht b;
    const bool ok = sicher([&] {
        b = umleiten_befehl(m_tisch, ziel, stufe(), e, einheiten, sprache_lesen(), fortschritt_anzeige());
    });
    // Needed on both paths: the command was given the progress display, which may still be open
    // after an error.
    fortschritt_schliessen();
    if (!ok) {
        // nothing was moved: show the table as it is
        artikel_laden();
        partial_setzen(true);
        return;
    }
    // No move took place, so the ticks stay and the user can pick another table.
    if (b.ergebnis != TUmleitung::umgeleitet)
        return;
    artikel_laden();
    partial_setzen(true);
    // Only the target's light is set here; the source table gets its turn in done().
    licht_nach_spielern(ziel);
    fortschritt_zeigen(text_umleitung());
    spieler_laden();
}

// Stops the chosen players at the checked moment. Without a table or without a row in the grid
// there is nobody to stop, and no message appears.
void Tfrm_spielerbewegen::stoppen_klick()
{
    if (m_tisch < 1 || gr_spieler->rowCount() == 0)
        return;
    const double e = moment();
    if (!moment_erlaubt(e))
        return;
    // Starts as refused, so a database error takes the same path as a No: no progress bar, but a
    // fresh tile.
    TStopp s = TStopp::abgelehnt;
    sicher([&] { s = stoppen_befehl(m_tisch, e); });
    if (s == TStopp::gestoppt)
        fortschritt_zeigen(ohne_zugriffstasten(btn_stop->text()));
    else
        tischanzeige_aktualisieren(m_tisch); // the tile is drawn anew after a No as well
    spieler_laden();
}

// Close button and Escape both end here, as accept() and reject() go through done(), so the
// closing steps belong in this method. The window can be opened again afterwards, hence the
// emptied lists and plan.
void Tfrm_spielerbewegen::done(int ergebnis)
{
    // Leaves the time fields in the state that makes moment() follow the clock.
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
    if (m_tisch >= 1) {
        // the rental ends when nobody plays or waits for the bill here any more
        bool angekuendigt = false;
        // The result says whether the table has already been announced; if it stays false, also
        // after an error, the tile is refreshed below.
        sicher([&] { angekuendigt = bewegen_abschliessen(m_tisch); });
        licht_nach_spielern(m_tisch);
        // the window refreshes its table's tile when it closes, whatever was done in it
        if (!angekuendigt)
            tischanzeige_aktualisieren(m_tisch);
    }
    minifeld_leeren();
    gr_spieler->setRowCount(0);
    ls_drinks->clear();
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}
