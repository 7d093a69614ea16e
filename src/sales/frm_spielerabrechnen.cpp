/*
 * Bills the players and served articles of one table. Each showing runs vorbereiten, which resets
 * the choices and loads both lists; edits in the player grid are written to the database at once,
 * while the article ticks live only in the list. A preview and a real bill take the same path
 * through abrechnung_starten, which packs the choices into an order and keeps the answer in
 * m_ergebnis. The result grids, the split and the breakdown all draw on that one result. Two flags
 * guard the flow: m_laden silences the grid while it is filled, m_laeuft blocks a second run and
 * the closing.
 */
#include "sales/frm_spielerabrechnen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/benachrichtiger.h"
#include "core/rechte.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/frm_progress.h"
#include "core/frm_rechner.h"
#include "core/geld.h"
#include "core/hilfe.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/uhr.h"
#include "sales/frm_postleitzahlen.h"
#include "sales/verkaufstexte.h"

namespace {
const QString fenstername = QStringLiteral("frm_spielerabrechnen");
constexpr int hilfekontext = 140;

// columns of the player grid
enum { sp_abr, sp_name, sp_start, sp_stop, sp_prozente, sp_mitglied, sp_anzahl };
// columns of the result per player
enum { sb_name, sb_abo, sb_prozente, sb_md, sb_start, sb_stop, sb_min, sb_uebertrag, sb_betrag, sb_aufschl, sb_anzahl };

// Gives no text for an invalid time or a year from 2999 on, the mark of a player who has not
// stopped. Such a stop shows as an empty cell, not as a far-off date.
QString zeit_text(const QDateTime& t)
{
    if (!t.isValid() || t.date().year() >= 2999)
        return {};
    return QLocale().toString(t, QLocale::ShortFormat);
}

// Edits of the player grid: times with a date-time field, the member number
// with a number field, the name at most 30 characters.
class TSpielerDelegat : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Affects only what is painted; the model keeps the full QDateTime, including the far-off stop
    // of a running game.
    QString displayText(const QVariant& wert, const QLocale& locale) const override
    {
        if (wert.typeId() == QMetaType::QDateTime)
            return zeit_text(wert.toDateTime());
        return QStyledItemDelegate::displayText(wert, locale);
    }

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Columns without a case get Qt's default editor, but only if their cell is editable. The
        // tick and percent cells are made without the editable flag, so double-clicking them opens
        // none.
        switch (index.column()) {
        case sp_start:
        case sp_stop: {
            auto* e = new QDateTimeEdit(eltern);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            e->setCalendarPopup(true);
            return e;
        }
        case sp_mitglied: {
            auto* e = new QSpinBox(eltern);
            e->setRange(-1, 99999999);
            return e;
        }
        case sp_name: {
            auto* e = new QLineEdit(eltern);
            e->setMaxLength(30);
            return e;
        }
        default:
            return QStyledItemDelegate::createEditor(eltern, option, index);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Recognises the editor by its type, not by the column, so start and stop share this
        // branch.
        if (auto* e = qobject_cast<QDateTimeEdit*>(editor)) {
            const QDateTime t = index.data(Qt::EditRole).toDateTime();
            // a player still playing gets a stop proposed at now
            e->setDateTime(t.isValid() && t.date().year() < 2999 ? t : jetzt());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // Storing the value makes the grid emit itemChanged, which carries the edit to the database. A
    // proposed stop that is confirmed unchanged is therefore written too, because it differs from
    // the stored far-off time.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* e = qobject_cast<QDateTimeEdit*>(editor)) {
            // Kept as a QDateTime: spieler_geaendert reads it back with toDateTime, and
            // displayText tells times by this type.
            model->setData(index, e->dateTime(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The article check list lays its lines out in three columns.
class TDreispaltenliste : public QListWidget
{
public:
    explicit TDreispaltenliste(QWidget* eltern) : QListWidget(eltern)
    {
        // Left to right with wrapping makes the list run along rows; the grid width set in
        // resizeEvent decides how many items fit into one.
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QListWidget::resizeEvent(e);
        // the view keeps room for a scroll bar before it wraps a line
        const int breite = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
        // With a viewport of 700 and a scroll bar of 16 pixels, 680 / 3 gives cells 226 wide, and
        // three fit. The lower bound of 60 keeps the cells usable while the window is still tiny.
        setGridSize(QSize(qMax(60, breite / 3), fontMetrics().height() + 8));
    }
};

// Leaves out the editable flag, so the cell stays read-only even in the player grid, whose edit
// triggers are on.
QTableWidgetItem* zelle(const QString& text, bool rechts = false)
{
    auto* z = new QTableWidgetItem(text);
    z->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (rechts)
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return z;
}

QLineEdit* betragsfeld(const QString& name, QWidget* eltern)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setAlignment(Qt::AlignRight);
    f->setMaximumWidth(140);
    return f;
}

void raster_einrichten(QTableWidget* t)
{
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    // Tab leaves the grid for the next field instead of walking through its cells.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    t->horizontalHeader()->setHighlightSections(false);
}
}

Tfrm_spielerabrechnen::Tfrm_spielerabrechnen(QWidget* parent)
    : QDialog(parent),
      TSprachfenster(QStringLiteral("Tfrm_spielerabrechnen"), fenstername, QStringLiteral("sh_spielerabrechnen"),
                     spielerabrechnen_zeilen)
{
    // The same name is the object name, the key of the window position and the settings group, so
    // changing it loses what was stored.
    setObjectName(fenstername);
    spielerabrechnen_texte_setzen(texte());

    // --- head: table, rate, all/partial, article discount, bill moment ---
    m_lbl_tisch = new QLabel(this);
    ed_tisch = new QLineEdit(this);
    ed_tisch->setObjectName(QStringLiteral("ed_tisch"));
    ed_tisch->setReadOnly(true);
    ed_tisch->setFocusPolicy(Qt::NoFocus);
    ed_tisch->setAlignment(Qt::AlignCenter);
    ed_tisch->setFixedWidth(60);
    ed_tisch->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: black; font-weight: bold; font-size: 14pt; }"));
    m_lbl_tisch->setBuddy(ed_tisch);

    rg_tarif = new QGroupBox(this);
    // The position in stufen is the button id: S is 0, R1 is 1, R2 is 2 and R3 is 3. That number
    // goes into the order and into the stored settings, so the order of the four must stay.
    rg_tarif->setObjectName(QStringLiteral("rg_tarif"));
    m_tarif = new QButtonGroup(this);
    auto* tarife = new QHBoxLayout(rg_tarif);
    tarife->setContentsMargins(6, 2, 6, 2);
    const std::array<const char*, 4> stufen{"S", "R1", "R2", "R3"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(stufen[size_t(i)]), rg_tarif);
        r->setObjectName(QStringLiteral("rb_%1").arg(QString::fromLatin1(stufen[size_t(i)]).toLower()));
        m_tarif->addButton(r, i);
        tarife->addWidget(r);
        rb_tarif[size_t(i)] = r;
    }

    lbl_alles = new QLabel(this);
    lbl_alles->setObjectName(QStringLiteral("lbl_alles"));
    sw_partial = new QCheckBox(this);
    sw_partial->setObjectName(QStringLiteral("sw_partial"));
    lbl_partial = new QLabel(this);
    lbl_partial->setObjectName(QStringLiteral("lbl_partial"));
    lbl_alles->setBuddy(sw_partial);
    lbl_partial->setBuddy(sw_partial);

    m_lbl_prozente = new QLabel(this);
    ed_prozente = new QSpinBox(this);
    ed_prozente->setObjectName(QStringLiteral("ed_prozente"));
    ed_prozente->setRange(0, 100);
    ed_prozente->setSuffix(QStringLiteral(" %"));
    m_lbl_prozente->setBuddy(ed_prozente);

    m_lbl_datum = new QLabel(this);
    dtp_datum = new QDateEdit(this);
    dtp_datum->setObjectName(QStringLiteral("dtp_datum"));
    dtp_datum->setCalendarPopup(true);
    dtp_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_lbl_datum->setBuddy(dtp_datum);
    m_lbl_zeit = new QLabel(this);
    dtp_zeit = new QTimeEdit(this);
    dtp_zeit->setObjectName(QStringLiteral("dtp_zeit"));
    dtp_zeit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_lbl_zeit->setBuddy(dtp_zeit);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(m_lbl_tisch);
    kopf->addWidget(ed_tisch);
    kopf->addSpacing(12);
    kopf->addWidget(rg_tarif);
    kopf->addSpacing(12);
    kopf->addWidget(lbl_alles);
    kopf->addWidget(sw_partial);
    kopf->addWidget(lbl_partial);
    kopf->addSpacing(12);
    kopf->addWidget(m_lbl_prozente);
    kopf->addWidget(ed_prozente);
    kopf->addStretch(1);
    kopf->addWidget(m_lbl_datum);
    kopf->addWidget(dtp_datum);
    kopf->addWidget(m_lbl_zeit);
    kopf->addWidget(dtp_zeit);

    // --- what to bill: the open players and the served units ---
    m_lbl_spieler = new QLabel(this);
    gr_spieler = new QTableWidget(0, sp_anzahl, this);
    gr_spieler->setObjectName(QStringLiteral("gr_spieler"));
    raster_einrichten(gr_spieler);
    gr_spieler->setItemDelegate(new TSpielerDelegat(gr_spieler));
    gr_spieler->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    gr_spieler->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gr_spieler->horizontalHeader()->setSectionResizeMode(sp_name, QHeaderView::Stretch);
    // Room for six rows: with rows of 24 and a header of 26 pixels this makes 24 * 6 + 26 + 6 =
    // 176. It has to come after raster_einrichten, which sets the row height.
    gr_spieler->setFixedHeight(gr_spieler->verticalHeader()->defaultSectionSize() * 6
                               + gr_spieler->horizontalHeader()->sizeHint().height() + 6);
    m_lbl_spieler->setBuddy(gr_spieler);

    m_lbl_artikelliste = new QLabel(this);
    ls_drinks = new TDreispaltenliste(this);
    ls_drinks->setObjectName(QStringLiteral("ls_drinks"));
    // Takes over the height just fixed for the player grid so the two lists line up; this must
    // stay below that call.
    ls_drinks->setFixedHeight(gr_spieler->height());
    m_lbl_artikelliste->setBuddy(ls_drinks);

    auto* auswahl = new QGridLayout;
    auswahl->addWidget(m_lbl_spieler, 0, 0);
    auswahl->addWidget(m_lbl_artikelliste, 0, 1);
    auswahl->addWidget(gr_spieler, 1, 0);
    auswahl->addWidget(ls_drinks, 1, 1);
    auswahl->setColumnStretch(0, 3);
    auswahl->setColumnStretch(1, 2);

    // --- the run ---
    btn_vorschau = new QPushButton(this);
    btn_vorschau->setObjectName(QStringLiteral("btn_vorschau"));
    btn_abrechnen = new QPushButton(this);
    btn_abrechnen->setObjectName(QStringLiteral("btn_abrechnen"));
    btn_abrechnen->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; padding: 4px 18px; }"));
    cb_printbill = new QCheckBox(this);
    cb_printbill->setObjectName(QStringLiteral("cb_printbill"));
    cb_ohnedrinks = new QCheckBox(this);
    cb_ohnedrinks->setObjectName(QStringLiteral("cb_ohnedrinks"));
    cb_vorschau = new QCheckBox(this);
    cb_vorschau->setObjectName(QStringLiteral("cb_vorschau"));
    auto* lauf = new QHBoxLayout;
    lauf->addWidget(btn_vorschau);
    lauf->addWidget(btn_abrechnen);
    lauf->addSpacing(16);
    lauf->addWidget(cb_printbill);
    lauf->addWidget(cb_ohnedrinks);
    lauf->addWidget(cb_vorschau);
    lauf->addStretch(1);

    // --- the result ---
    gr_spielerbetrag = new QTableWidget(0, sb_anzahl, this);
    gr_spielerbetrag->setObjectName(QStringLiteral("gr_spielerbetrag"));
    raster_einrichten(gr_spielerbetrag);
    gr_spielerbetrag->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_spielerbetrag->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gr_spielerbetrag->horizontalHeader()->setSectionResizeMode(sb_name, QHeaderView::Stretch);

    gr_artikeln = new QTableWidget(0, 4, this);
    gr_artikeln->setObjectName(QStringLiteral("gr_artikeln"));
    raster_einrichten(gr_artikeln);
    gr_artikeln->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_artikeln->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gr_artikeln->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    pnl_splitting = new QWidget(this);
    pnl_splitting->setObjectName(QStringLiteral("pnl_splitting"));
    auto* teilen = new QFormLayout(pnl_splitting);
    m_lbl_aufteilen = new QLabel(pnl_splitting);
    m_lbl_aufteilen->setStyleSheet(QStringLiteral("font-weight: bold;"));
    teilen->addRow(m_lbl_aufteilen);
    // Index 0 to 5 stands for 2 to 7 persons. aufteilung_fuellen adds the same 2, so both loops
    // must change together.
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QStringLiteral("%1 Pers.").arg(i + 2), pnl_splitting);
        auto* f = betragsfeld(QStringLiteral("ed_pers%1").arg(i + 2), pnl_splitting);
        l->setBuddy(f);
        teilen->addRow(l, f);
        m_lbl_pers[size_t(i)] = l;
        ed_pers[size_t(i)] = f;
    }
    stk_artikel = new QStackedWidget(this);
    stk_artikel->setObjectName(QStringLiteral("stk_artikel"));
    stk_artikel->addWidget(gr_artikeln);
    stk_artikel->addWidget(pnl_splitting);

    gb_aufschluesselung = new QGroupBox(this);
    gb_aufschluesselung->setObjectName(QStringLiteral("gb_aufschluesselung"));
    me_aufschluesselung = new QPlainTextEdit(gb_aufschluesselung);
    me_aufschluesselung->setObjectName(QStringLiteral("me_aufschluesselung"));
    me_aufschluesselung->setReadOnly(true);
    me_aufschluesselung->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* aufschl = new QVBoxLayout(gb_aufschluesselung);
    aufschl->addWidget(me_aufschluesselung);
    // The breakdown takes up room only after a player's button is pressed; its visibility also
    // serves as the open or closed state.
    gb_aufschluesselung->setVisible(false);

    auto* ergebnis = new QGridLayout;
    ergebnis->addWidget(gr_spielerbetrag, 0, 0);
    ergebnis->addWidget(stk_artikel, 0, 1);
    ergebnis->addWidget(gb_aufschluesselung, 1, 0, 1, 2);
    ergebnis->setColumnStretch(0, 3);
    ergebnis->setColumnStretch(1, 2);
    ergebnis->setRowStretch(0, 2);
    ergebnis->setRowStretch(1, 3);

    // --- totals ---
    m_lbl_betragtisch = new QLabel(this);
    m_lbl_drinks = new QLabel(this);
    m_lbl_betrag = new QLabel(this);
    ed_betragtisch = betragsfeld(QStringLiteral("ed_betragtisch"), this);
    ed_drinksundsnacks = betragsfeld(QStringLiteral("ed_drinksundsnacks"), this);
    ed_betrag = betragsfeld(QStringLiteral("ed_betrag"), this);
    ed_betrag->setStyleSheet(QStringLiteral("QLineEdit { font-weight: bold; font-size: 13pt; }"));
    m_lbl_betragtisch->setBuddy(ed_betragtisch);
    m_lbl_drinks->setBuddy(ed_drinksundsnacks);
    m_lbl_betrag->setBuddy(ed_betrag);
    lbl_abrechnen = new QLabel(programmwerte().waehrung, this);
    lbl_abrechnen->setObjectName(QStringLiteral("lbl_abrechnen"));
    lbl_abrechnen->setStyleSheet(QStringLiteral("font-weight: bold;"));

    btn_help = new QPushButton(QStringLiteral("?"), this);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->setFixedWidth(32);
    btn_rechner = new QPushButton(this);
    btn_rechner->setObjectName(QStringLiteral("btn_rechner"));
    btn_bon = new QPushButton(this);
    btn_bon->setObjectName(QStringLiteral("btn_bon"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // QDialog makes push buttons auto-default, so Enter in a field could press one of them, and
    // the billing button is among them.
    for (QPushButton* k : {btn_help, btn_rechner, btn_bon, btn_close, btn_vorschau, btn_abrechnen})
        k->setAutoDefault(false);

    auto* summen = new QHBoxLayout;
    summen->addWidget(m_lbl_betragtisch);
    summen->addWidget(ed_betragtisch);
    summen->addSpacing(10);
    summen->addWidget(m_lbl_drinks);
    summen->addWidget(ed_drinksundsnacks);
    summen->addSpacing(10);
    summen->addWidget(m_lbl_betrag);
    summen->addWidget(ed_betrag);
    summen->addWidget(lbl_abrechnen);
    summen->addStretch(1);
    summen->addWidget(btn_help);
    summen->addWidget(btn_rechner);
    summen->addWidget(btn_bon);
    summen->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addLayout(auswahl);
    haupt->addLayout(lauf);
    haupt->addLayout(ergebnis, 1);
    haupt->addLayout(summen);

    // --- behaviour ---
    connect(sw_partial, &QCheckBox::toggled, this, &Tfrm_spielerabrechnen::partial_setzen);
    connect(gr_spieler, &QTableWidget::itemChanged, this, &Tfrm_spielerabrechnen::spieler_geaendert);
    connect(btn_abrechnen, &QPushButton::clicked, this, [this] { abrechnung_starten(false); });
    connect(btn_vorschau, &QPushButton::clicked, this, [this] { abrechnung_starten(true); });
    // accept ends in done, the same place Escape and the title bar reach, so the settings are kept
    // whichever way the window closes.
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    connect(btn_rechner, &QPushButton::clicked, this, [this] { rechner_oeffnen(this, sprache_lesen() == 0 ? 0 : 1); });
    connect(btn_bon, &QPushButton::clicked, this,
            [this] { fensterregister().oeffnen(QStringLiteral("frm_bondruck"), this); });
    // While the breakdown is open it follows the current row. Row -1, reported when the grid is
    // emptied, is ignored. The comparison with m_aufschluesselung_zeile matters because
    // aufschluesselung_zeigen treats a second call for the same row as a wish to close.
    connect(gr_spielerbetrag, &QTableWidget::currentCellChanged, this, [this](int zeile) {
        if (gb_aufschluesselung->isVisible() && zeile >= 0 && zeile != m_aufschluesselung_zeile)
            aufschluesselung_zeigen(zeile);
    });
    connect(&benachrichtiger(), &TBenachrichtiger::waehrung_geaendert, lbl_abrechnen, &QLabel::setText);

    // Unlocks the pickers for a bill at a chosen time. Their enabled state is itself the switch
    // that abrechnungsmoment tests, so enabling them anywhere else would also change the time that
    // is billed.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        dtp_datum->setEnabled(true);
        dtp_zeit->setEnabled(true);
        dtp_datum->setFocus();
    });
    // Brings out the box that sends the bill to the screen. It is not the preview button: the box
    // sets rechnung_auf_bildschirm in the order, the button sets vorschau. vorbereiten hides and
    // clears it again.
    auto* vorschau = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2), this);
    connect(vorschau, &QShortcut::activated, this, [this] {
        cb_vorschau->setVisible(true);
        cb_vorschau->setChecked(true);
    });
    auto* tauschen = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(tauschen, &QShortcut::activated, this, &Tfrm_spielerabrechnen::aufteilung_umschalten);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this,
            [this] { fensterregister().oeffnen(QStringLiteral("frm_translation"), this); });

    // the window settings kept between runs
    auto s = registry();
    const QString g = fenstergruppe(fenstername) + QLatin1Char('/');
    cb_printbill->setChecked(s->value(g + QStringLiteral("cb_printbill"), true).toBool());
    cb_ohnedrinks->setChecked(s->value(g + QStringLiteral("cb_ohnedrinks"), false).toBool());
    const int stufe = s->value(g + QStringLiteral("rg_tarif"), 0).toInt();
    // A stored number outside 0 to 3 falls back to S, as it would index past the four buttons.
    rb_tarif[size_t(stufe >= 0 && stufe < 4 ? stufe : 0)]->setChecked(true);
    stk_artikel->setCurrentIndex(s->value(g + QStringLiteral("aufteilung"), false).toBool() ? 1 : 0);

    // Signed on only here, after all widgets exist, because setting the texts touches nearly all
    // of them. The destructor signs off again.
    sprachverwaltung().anmelden(this);
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
    enter_als_tab(this);
    resize(1180, 800);
}

Tfrm_spielerabrechnen::~Tfrm_spielerabrechnen()
{
    sprachverwaltung().abmelden(this);
}

// Sets the fixed texts and also refreshes what a shown result has already built. It changes a
// shared word as well, so its effect reaches beyond this window.
void Tfrm_spielerabrechnen::texte_setzen()
{
    using namespace abrechnungszeile;
    setWindowTitle(tx(caption));
    // the word "player" of the players window
    gemeinsame_woerter().player = tx(spieler);
    m_lbl_tisch->setText(tx(tischnummer));
    m_lbl_spieler->setText(tx(spieler));
    // The order has to follow the sp_ columns; a new column needs its label at the same place.
    gr_spieler->setHorizontalHeaderLabels(
        {tx(abrechnen_spalte), tx(name), tx(startzeit), tx(stopzeit), QStringLiteral("%"), tx(mitgliedsnummer)});
    rg_tarif->setTitle(tx(tarif));
    lbl_alles->setText(gemeinsame_woerter().all);
    lbl_partial->setText(gemeinsame_woerter().particular);
    sw_partial->setAccessibleName(ohne_zugriffstasten(gemeinsame_woerter().particular));
    m_lbl_prozente->setText(tx(prozente));
    m_lbl_datum->setText(tx(datum));
    m_lbl_zeit->setText(tx(zeit));
    m_lbl_artikelliste->setText(tx(artikelliste));
    btn_abrechnen->setText(tx(abrechnungszeile::abrechnen));
    btn_vorschau->setText(tx(vorschau));
    cb_printbill->setText(tx(printbill));
    cb_ohnedrinks->setText(tx(ohnedrinks));
    cb_vorschau->setText(tx(vorschau_box));
    // Follows the sb_ columns in the same way, ten labels for ten columns.
    gr_spielerbetrag->setHorizontalHeaderLabels({tx(name), QStringLiteral("ABO"), QStringLiteral("%"),
                                                 QStringLiteral("MD%"), tx(startzeit), tx(stopzeit), tx(minuten),
                                                 tx(uebertrag), tx(betrag), tx(aufschluesselung)});
    gr_artikeln->setHorizontalHeaderLabels({tx(artikel).trimmed(), tx(menge), tx(preis), QStringLiteral("%")});
    m_lbl_aufteilen->setText(tx(aufteilen));
    gb_aufschluesselung->setTitle(tx(aufschluesselung));
    m_lbl_betragtisch->setText(tx(betragtisch));
    m_lbl_drinks->setText(tx(drinksundsnacks));
    m_lbl_betrag->setText(tx(gesamt));
    btn_rechner->setText(tx(rechner));
    btn_bon->setText(tx(bon));
    btn_close->setText(tx(schliessen));
    btn_help->setAccessibleName(tx(hilfe));
    btn_help->setToolTip(tx(hilfe));
    // the breakdown buttons of a shown result follow the language too
    for (int i = 0; i < gr_spielerbetrag->rowCount(); ++i)
        if (auto* k = qobject_cast<QToolButton*>(gr_spielerbetrag->cellWidget(i, sb_aufschl))) {
            // Every button shows the same three dots, so the player's name goes into the
            // accessible name and tooltip to tell them apart.
            k->setAccessibleName(tx(aufschluesselung) + QStringLiteral(": ") + gr_spielerbetrag->item(i, sb_name)->text());
            k->setToolTip(k->accessibleName());
        }
}

// Has to be called before the window is shown, since vorbereiten loads players and articles for
// this number.
void Tfrm_spielerabrechnen::tisch_setzen(int tisch)
{
    ed_tisch->setText(QString::number(tisch));
}

// The field itself is the only store of the table number; an empty field reads as table 0.
int Tfrm_spielerabrechnen::tisch() const
{
    return ed_tisch->text().toInt();
}

void Tfrm_spielerabrechnen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimised window
    // returns. Preparing again then would wipe choices and a result still on screen.
    if (e->spontaneous())
        return;
    fensterposition_laden(this, fenstername);
    vorbereiten();
}

// Brings a reused window back to its starting state. Database errors are reported and the opening
// goes on. The articles must be loaded before the all-or-partial choice, because that choice ticks
// the lines already in the list.
void Tfrm_spielerabrechnen::vorbereiten()
{
    ed_prozente->setValue(0);
    // Goes back to rate S unless the option to remember the rate is on.
    if (!programmwerte().optionen.cb_tarif_merken)
        rb_tarif[0]->setChecked(true);
    cb_vorschau->setChecked(false);
    cb_vorschau->setVisible(false);
    zeitwahl_zuruecksetzen();
    lbl_abrechnen->setText(programmwerte().waehrung);
    // Emptied together with the grids, so that no row or breakdown can refer to an earlier bill.
    m_ergebnis = TAbrechnung{};
    betraege_leeren();
    cb_ohnedrinks->setChecked(false);
    try {
        abrechnung_leeren();
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    btn_abrechnen->setEnabled(true);
    btn_vorschau->setEnabled(true);
    // The button opens its window through the register, so it is live only if that window is known
    // there.
    btn_bon->setEnabled(fensterregister().vorhanden(QStringLiteral("frm_bondruck")));
    artikel_laden();
    // everything chosen
    if (sw_partial->isChecked())
        sw_partial->setChecked(false);
    else
        partial_setzen(false);
    // Starts on the preview, the button that does not post a bill.
    btn_vorschau->setFocus();
}

// Disabling the pickers is more than looks: it returns abrechnungsmoment to the current time after
// F4 was used.
void Tfrm_spielerabrechnen::zeitwahl_zuruecksetzen()
{
    const QDateTime j = jetzt();
    dtp_datum->setDate(j.date());
    dtp_zeit->setTime(j.time());
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
}

// Opened at 14:00 and billed at 17:30, the bill runs to 17:30; with F4 pressed and 16:00 picked it
// runs to 16:00. Without F4 the pickers are moved along, so they show the moment that was billed.
// The result is a day number, the form the order expects.
double Tfrm_spielerabrechnen::abrechnungsmoment()
{
    // The window may stay open for hours: unless F4 unlocked the pickers, a
    // bill is charged to the moment of its click, not to the window's opening.
    if (!dtp_datum->isEnabled()) {
        const QDateTime j = jetzt();
        dtp_datum->setDate(j.date());
        dtp_zeit->setTime(j.time());
        return zu_tageszahl(j);
    }
    return zu_tageszahl(QDateTime(dtp_datum->date(), dtp_zeit->time()));
}

// Partial starts with nothing chosen, otherwise everything is. The article ticks change only in
// the list, but the player marks are stored.
void Tfrm_spielerabrechnen::partial_setzen(bool partial)
{
    for (int i = 0; i < ls_drinks->count(); ++i)
        ls_drinks->item(i)->setCheckState(partial ? Qt::Unchecked : Qt::Checked);
    try {
        alle_abrechnen_setzen(tisch(), !partial);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    // Read back from the database rather than ticked here, so after a failed write the grid still
    // shows what is really stored.
    spieler_laden();
}

void Tfrm_spielerabrechnen::spieler_laden()
{
    // setItem and the cell changes would emit itemChanged; without the flag every loaded value
    // would be written straight back as if the user had edited it.
    m_laden = true;
    gr_spieler->setRowCount(0);
    try {
        const std::vector<TSpielerzeile> zeilen = offene_spieler_lesen(tisch());
        gr_spieler->setRowCount(int(zeilen.size()));
        for (int i = 0; i < int(zeilen.size()); ++i) {
            const TSpielerzeile& z = zeilen[size_t(i)];
            auto* abr = new QTableWidgetItem;
            // Can be ticked but not edited as text, as the editable flag is missing.
            abr->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            abr->setCheckState(z.Abrechnen ? Qt::Checked : Qt::Unchecked);
            // The tick cell carries the player's number for the whole row; spieler_geaendert finds
            // the player through it, not through the row position.
            abr->setData(Qt::UserRole, z.Spieler);
            gr_spieler->setItem(i, sp_abr, abr);
            auto* name = new QTableWidgetItem(z.Name);
            name->setData(Qt::AccessibleTextRole, z.Name);
            gr_spieler->setItem(i, sp_name, name);
            auto* start = new QTableWidgetItem;
            // Stored as a QDateTime under the edit role, which is what the delegate looks for when
            // it paints and edits the cell.
            start->setData(Qt::EditRole, aus_tageszahl(z.Startzeit));
            gr_spieler->setItem(i, sp_start, start);
            auto* stop = new QTableWidgetItem;
            stop->setData(Qt::EditRole, aus_tageszahl(z.Stopzeit));
            gr_spieler->setItem(i, sp_stop, stop);
            // The discount is for information only and cannot be changed in this grid.
            gr_spieler->setItem(i, sp_prozente, zelle(betrag_format(z.Prozente), true));
            auto* mitglied = new QTableWidgetItem;
            mitglied->setData(Qt::EditRole, z.Mitgliedsnummer);
            mitglied->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gr_spieler->setItem(i, sp_mitglied, mitglied);
        }
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    m_laden = false;
}

// Writes one changed cell to the database at once; there is no save step. A refusal by the rules
// comes back as a result, a failing database as an exception, and both end in the same message and
// reload.
void Tfrm_spielerabrechnen::spieler_geaendert(QTableWidgetItem* item)
{
    if (m_laden || !item)
        return;
    // The row may still lack its first cell, and without it the player is unknown.
    const QTableWidgetItem* erste = gr_spieler->item(item->row(), sp_abr);
    if (!erste)
        return;
    const int spieler = erste->data(Qt::UserRole).toInt();
    QString fehler;
    try {
        TSpielerfeld feld = TSpielerfeld::Name;
        QVariant wert;
        switch (item->column()) {
        case sp_abr:
            // The tick has a call of its own and needs no field check, hence the early return; a
            // database error still lands in the catch below.
            abrechnen_setzen(tisch(), spieler, item->checkState() == Qt::Checked);
            return;
        case sp_name:
            wert = item->text();
            break;
        case sp_start:
            feld = TSpielerfeld::Startzeit;
            // The cell holds a QDateTime, while the store works with day numbers.
            wert = zu_tageszahl(item->data(Qt::EditRole).toDateTime());
            break;
        case sp_stop:
            feld = TSpielerfeld::Stopzeit;
            wert = zu_tageszahl(item->data(Qt::EditRole).toDateTime());
            break;
        case sp_mitglied:
            feld = TSpielerfeld::Mitgliedsnummer;
            wert = item->data(Qt::EditRole);
            break;
        default:
            return;
        }
        // A result that tests as false is a refusal, and spielerfeld_text turns it into the
        // message for that field.
        if (const TErgebnis e = spielerfeld_setzen(tisch(), spieler, feld, wert); !e)
            fehler = spielerfeld_text(e, feld, sprache_lesen());
    } catch (const TDatenbankfehler& f) {
        fehler = f.text();
    }
    if (!fehler.isEmpty()) {
        // The reload waits for the event loop because this runs inside the signal of the very item
        // that spieler_laden would delete.
        dialoge().meldung(fehler);
        // the refused edit is dropped: the grid shows the stored row again
        QTimer::singleShot(0, this, &Tfrm_spielerabrechnen::spieler_laden);
    }
}

// Lists the table's articles unticked. Each caller follows with the all-or-partial choice, which
// sets the ticks; calling this alone would leave nothing chosen.
void Tfrm_spielerabrechnen::artikel_laden()
{
    ls_drinks->clear();
    try {
        for (const TArtikellinie& l : artikellinien_lesen(tisch())) {
            auto* z = new QListWidgetItem(l.text, ls_drinks);
            z->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            z->setCheckState(Qt::Unchecked);
            // The article number travels with the line and goes into the order with the line's
            // text.
            z->setData(Qt::UserRole, l.Artikelnummer);
        }
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
}

void Tfrm_spielerabrechnen::format_setzen(QLineEdit* feld, double betrag)
{
    feld->setText(betrag_format(betrag));
}

// Clears what is on screen but not m_ergebnis. The breakdown row has to go back to -1 here, or the
// next result could take the old row for one already shown.
void Tfrm_spielerabrechnen::betraege_leeren()
{
    for (QLineEdit* f : {ed_betragtisch, ed_drinksundsnacks, ed_betrag})
        format_setzen(f, 0);
    for (QLineEdit* f : ed_pers)
        format_setzen(f, 0);
    gr_spielerbetrag->setRowCount(0);
    gr_artikeln->setRowCount(0);
    me_aufschluesselung->clear();
    gb_aufschluesselung->setVisible(false);
    m_aufschluesselung_zeile = -1;
}

// Runs a preview or a real bill from the present choices. A preview leaves the choices alone, so
// the same selection can be billed afterwards; a finished bill resets them for whatever remains at
// the table.
void Tfrm_spielerabrechnen::abrechnung_starten(bool vorschau)
{
    // a key that reaches the run must not get around the billing right
    if (m_laeuft || !hat_recht(TRecht::Abrechnung))
        return;
    // Set before the postcode and progress windows, which let events through: a second click must
    // not start another run, and done refuses to close the window meanwhile.
    m_laeuft = true;
    if (!vorschau) {
        btn_abrechnen->setEnabled(false);
        btn_vorschau->setEnabled(false);
    }
    if (programmwerte().optionen.cb_plzerfassen)
        postleitzahl_abfragen(this);
    // Clears the old amounts first, so they cannot be mistaken for the new result while the run is
    // under way.
    betraege_leeren();
    // an edit still open in the player grid is posted before the run
    gr_spieler->setCurrentIndex(QModelIndex());

    TAbrechnungsauftrag a;
    a.tisch = tisch();
    // checkedId is -1 if no rate is chosen, which then counts as S.
    a.stufe = qMax(0, m_tarif->checkedId());
    a.artikelrabatt = ed_prozente->value();
    a.bis = abrechnungsmoment();
    a.vorschau = vorschau;
    a.ohne_drinks = cb_ohnedrinks->isChecked();
    // Only ticked lines enter the order. Players are not listed here; their choice was stored when
    // it was ticked and the order names just the table.
    for (int i = 0; i < ls_drinks->count(); ++i) {
        const QListWidgetItem* z = ls_drinks->item(i);
        if (z->checkState() == Qt::Checked)
            a.artikel.push_back({z->data(Qt::UserRole).toInt(), z->text()});
    }
    a.rechnung_drucken = cb_printbill->isChecked();
    a.rechnung_auf_bildschirm = cb_vorschau->isChecked();
    a.tischlabel = ohne_zugriffstasten(tx(abrechnungszeile::tischnummer));
    a.uebertrag_titel = tx(abrechnungszeile::uebertrag);
    // the settings are read once, here; the run itself reads none
    const int sprache = sprache_lesen();
    a.einstellungen = TAbrechnungseinstellungen::aus_programmwerten(sprache);

    QWidget* fokus = focusWidget();
    // The two callbacks show the progress and close it again. The order is complete at this point,
    // so later changes on screen do not reach the run.
    m_ergebnis = abrechnen(a, rudovavo(), {fortschritt_anzeige(), [] { fortschritt_schliessen(); }});
    // the progress window took the keyboard: the keys of this window work again at once
    activateWindow();
    if (fokus)
        fokus->setFocus();
    // One run can leave several messages; they are shown one after another before the result
    // appears.
    for (const QString& meldung : abrechnung_meldungen(m_ergebnis, sprache))
        dialoge().meldung(meldung);
    // Shown whatever the status, since a preview needs the grids as well.
    ergebnis_zeigen();
    // Only a finished real bill resets the time and the choices. After a preview or an unfinished
    // run they stay, including a time picked with F4.
    if (!vorschau && m_ergebnis.status == TAbrechnungsstatus::fertig) {
        // the next bill is at its own click again, unless F4 is pressed anew
        zeitwahl_zuruecksetzen();
        // what is left of the table is chosen again
        artikel_laden();
        // Unticking the box calls partial_setzen through its signal. If it is already unticked no
        // signal comes, so the call is made directly; doing both would do the work twice.
        if (sw_partial->isChecked())
            sw_partial->setChecked(false);
        else
            partial_setzen(false);
    }
    btn_abrechnen->setEnabled(true);
    btn_vorschau->setEnabled(true);
    // Cleared last, so the window cannot be closed while messages are shown or the lists are
    // reloaded.
    m_laeuft = false;
}

// Fills the grids from m_ergebnis. Row i belongs to spieler[i], and the breakdown relies on that,
// so these rows must not be sorted on their own.
void Tfrm_spielerabrechnen::ergebnis_zeigen()
{
    const TAbrechnung& e = m_ergebnis;
    gr_spielerbetrag->setRowCount(int(e.spieler.size()));
    for (int i = 0; i < int(e.spieler.size()); ++i) {
        const TAbgerechneterSpieler& s = e.spieler[size_t(i)];
        gr_spielerbetrag->setItem(i, sb_name, zelle(s.Name));
        gr_spielerbetrag->setItem(i, sb_abo, zelle(s.ABO));
        gr_spielerbetrag->setItem(i, sb_prozente, zelle(betrag_format(s.Prozente), true));
        gr_spielerbetrag->setItem(i, sb_md, zelle(betrag_format(s.Monatsrabatt), true));
        gr_spielerbetrag->setItem(i, sb_start, zelle(zeit_text(aus_tageszahl(s.Startzeit))));
        // A stop that is still open comes out as an empty cell through zeit_text.
        gr_spielerbetrag->setItem(i, sb_stop, zelle(zeit_text(aus_tageszahl(s.Stopzeit))));
        gr_spielerbetrag->setItem(i, sb_min, zelle(QString::number(s.Laufzeit), true));
        gr_spielerbetrag->setItem(i, sb_uebertrag, zelle(betrag_format(s.Uebertrag), true));
        gr_spielerbetrag->setItem(i, sb_betrag, zelle(betrag_format(s.Betrag), true));
        auto* k = new QToolButton(gr_spielerbetrag);
        k->setObjectName(QStringLiteral("btn_aufschluesselung_%1").arg(i + 1));
        k->setText(QStringLiteral("…"));
        k->setAutoRaise(true);
        k->setAccessibleName(tx(abrechnungszeile::aufschluesselung) + QStringLiteral(": ") + s.Name);
        k->setToolTip(k->accessibleName());
        // Captures the row number by value. It stays right because the rows and their buttons are
        // built anew for each result.
        connect(k, &QToolButton::clicked, this, [this, i] { aufschluesselung_zeigen(i); });
        gr_spielerbetrag->setCellWidget(i, sb_aufschl, k);
    }
    gr_artikeln->setRowCount(int(e.artikel.size()));
    for (int i = 0; i < int(e.artikel.size()); ++i) {
        const TAbgerechneterArtikel& a = e.artikel[size_t(i)];
        gr_artikeln->setItem(i, 0, zelle(a.Artikel));
        gr_artikeln->setItem(i, 1, zelle(QString::number(a.Menge), true));
        gr_artikeln->setItem(i, 2, zelle(betrag_format(a.Betrag), true));
        gr_artikeln->setItem(i, 3, zelle(betrag_format(a.Rabatt), true));
    }
    format_setzen(ed_betragtisch, e.betragtisch);
    format_setzen(ed_drinksundsnacks, e.drinksundsnacks);
    format_setzen(ed_betrag, e.betrag);
    // The split is worked out only while its page is in front; switching to it later fills it
    // then.
    if (stk_artikel->currentWidget() == pnl_splitting)
        aufteilung_fuellen();
}

void Tfrm_spielerabrechnen::aufteilung_fuellen()
{
    // Field 0 shows the share for 2 persons, field 5 the share for 7. The dividing itself is left
    // to TAbrechnung.
    for (int i = 0; i < 6; ++i)
        format_setzen(ed_pers[size_t(i)], m_ergebnis.aufteilung(i + 2));
}

void Tfrm_spielerabrechnen::aufteilung_umschalten()
{
    // True when the split is about to be shown. Its amounts may date from an earlier result, so
    // they are filled again on the way in; going back to the articles needs nothing.
    const bool teilen = stk_artikel->currentWidget() != pnl_splitting;
    stk_artikel->setCurrentWidget(teilen ? pnl_splitting : static_cast<QWidget*>(gr_artikeln));
    if (teilen)
        aufteilung_fuellen();
}

// Opens, switches or closes the breakdown: pressing row 2 opens it, pressing row 0 then switches
// to that player, and pressing row 0 again closes it.
void Tfrm_spielerabrechnen::aufschluesselung_zeigen(int zeile)
{
    // Covers calls with no matching player, such as a row number from a result already emptied.
    if (zeile < 0 || zeile >= int(m_ergebnis.spieler.size()))
        return;
    if (gb_aufschluesselung->isVisible() && zeile == m_aufschluesselung_zeile) {
        gb_aufschluesselung->setVisible(false);
        m_aufschluesselung_zeile = -1;
        return;
    }
    // Recorded before selectRow below, which can move the current cell and so call the handler on
    // the grid. The handler then sees the same row and does nothing; otherwise it would come back
    // here and close the box.
    m_aufschluesselung_zeile = zeile;
    const TProgrammwerte& w = programmwerte();
    // The lines are built anew at each opening, in the present language and with the present
    // rounding settings.
    const QStringList zeilen = aufschluesselung_zeilen(m_ergebnis.spieler[size_t(zeile)], m_ergebnis,
                                                       sprache_lesen() == 0 ? 0 : 1, w.rundungsfaktor,
                                                       w.zwei_nachkommastellen);
    me_aufschluesselung->setPlainText(zeilen.join(QLatin1Char('\n')));
    gb_aufschluesselung->setTitle(tx(abrechnungszeile::aufschluesselung) + QStringLiteral(": ")
                                  + m_ergebnis.spieler[size_t(zeile)].Name);
    gb_aufschluesselung->setVisible(true);
    gr_spielerbetrag->selectRow(zeile);
}

// Keeps only lasting habits. The article discount, the billing time and the on-screen box are left
// out, as vorbereiten resets them at each showing.
void Tfrm_spielerabrechnen::einstellungen_speichern()
{
    auto s = registry();
    const QString g = fenstergruppe(fenstername) + QLatin1Char('/');
    s->setValue(g + QStringLiteral("cb_printbill"), cb_printbill->isChecked());
    s->setValue(g + QStringLiteral("cb_ohnedrinks"), cb_ohnedrinks->isChecked());
    s->setValue(g + QStringLiteral("rg_tarif"), qMax(0, m_tarif->checkedId()));
    // Stored as a yes or no, not as a page number; the constructor turns it back into page 1 or 0.
    s->setValue(g + QStringLiteral("aufteilung"), stk_artikel->currentWidget() == pnl_splitting);
}

// Every way of closing a QDialog ends here, so this one check keeps the window open during a run.
void Tfrm_spielerabrechnen::done(int ergebnis)
{
    if (m_laeuft)
        return;
    einstellungen_speichern();
    fensterposition_speichern(this, fenstername);
    // The lists are dropped at once; the next showing loads them again from the database.
    gr_spieler->setRowCount(0);
    ls_drinks->clear();
    QDialog::done(ergebnis);
}
