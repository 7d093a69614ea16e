/*
 * Dialog that books articles to one table and takes them off again. A tap on a group button loads
 * its articles onto the article buttons; a tap on one of those books at once and then reads the
 * table's list anew, so closing has no bookings left to save. The buttons carry their group or
 * article number in a dynamic property, with leer on the unused ones. tisch_setzen must come
 * before the window is shown, because showing it loads the data for the number in ed_tisch. done()
 * prints the order receipt if ticked, using the m_bonstart taken at opening or ticking.
 */
#include "sales/frm_artikelzutisch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "articles/articles_ui.h"
#include "articles/artikel.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/hilfe.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/uhr.h"
#include "sales/verkaufstexte.h"

namespace {
const QString fenstername = QStringLiteral("frm_artikelzutisch");
// Key of the dynamic property that holds a button's group or article number, or leer.
const char* tag = "tag";
constexpr int hilfekontext = 100;

// A caption shows "&" as typed, not as an access key.
QString ohne_zugriff(const QString& text)
{
    // "Gin & Tonic" becomes "Gin && Tonic", which Qt draws with a single "&".
    QString t = text;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}

Tfrm_artikelzutisch::Tfrm_artikelzutisch(QWidget* parent)
    : QDialog(parent),
      TSprachfenster(QStringLiteral("Tfrm_artikelzutisch"), fenstername, QStringLiteral("sh_drinks"), drinks_zeilen)
{
    setObjectName(fenstername);
    drinks_texte_setzen(texte());

    m_lbl_tisch = new QLabel(this);
    ed_tisch = new QLineEdit(this);
    ed_tisch->setObjectName(QStringLiteral("ed_tisch"));
    // This field is also where the table number is kept: tisch() reads it back from the text, so
    // staff must not be able to type here.
    ed_tisch->setReadOnly(true);
    ed_tisch->setFocusPolicy(Qt::NoFocus);
    ed_tisch->setAlignment(Qt::AlignCenter);
    ed_tisch->setFixedWidth(70);
    ed_tisch->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: black; font-weight: bold; font-size: 16pt; }"));
    m_lbl_tisch->setBuddy(ed_tisch);

    lbl_dazu = new QLabel(this);
    lbl_dazu->setObjectName(QStringLiteral("lbl_dazu"));
    sw_dazu_weg = new QCheckBox(this);
    sw_dazu_weg->setObjectName(QStringLiteral("sw_dazu_weg"));
    lbl_weg = new QLabel(this);
    lbl_weg->setObjectName(QStringLiteral("lbl_weg"));
    lbl_dazu->setBuddy(sw_dazu_weg);
    lbl_weg->setBuddy(sw_dazu_weg);
    cb_printbill = new QCheckBox(this);
    cb_printbill->setObjectName(QStringLiteral("cb_printbill"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_help = new QPushButton(QStringLiteral("?"), this);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->setFixedWidth(32);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(m_lbl_tisch);
    kopf->addWidget(ed_tisch);
    kopf->addSpacing(24);
    kopf->addWidget(lbl_dazu);
    kopf->addWidget(sw_dazu_weg);
    kopf->addWidget(lbl_weg);
    kopf->addStretch(1);
    kopf->addWidget(cb_printbill);
    kopf->addSpacing(12);
    kopf->addWidget(btn_help);
    kopf->addWidget(btn_close);

    auto* gruppen = new QGridLayout;
    gruppen->setSpacing(3);
    for (int i = 0; i < gruppenknoepfe; ++i) {
        auto* k = new QToolButton(this);
        k->setObjectName(QStringLiteral("btn_kgr_%1").arg(i + 1));
        k->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        k->setIconSize(QSize(32, 32));
        k->setFixedSize(112, 62);
        k->setCheckable(true);
        // Buttons with the same parent exclude each other, so the chosen group stays visibly
        // pressed and the one before it is released.
        k->setAutoExclusive(true);
        connect(k, &QToolButton::clicked, this, [this, i] { gruppe_waehlen(i); });
        // Eight to a row: index 10 lands in row 1, column 2. Object names count from 1, so that
        // button is btn_kgr_11.
        gruppen->addWidget(k, i / 8, i % 8);
        btn_kgr[size_t(i)] = k;
    }
    auto* artikel = new QGridLayout;
    artikel->setSpacing(3);
    for (int i = 0; i < artikelknoepfe; ++i) {
        auto* k = new QPushButton(this);
        k->setObjectName(QStringLiteral("b_%1").arg(i + 1));
        k->setFixedSize(112, 44);
        // Push buttons in a dialog react to Enter by default; switched off so that Enter does not
        // book the focused article.
        k->setAutoDefault(false);
        connect(k, &QPushButton::clicked, this, [this, i] { artikel_tippen(i); });
        artikel->addWidget(k, i / 8, i % 8);
        b[size_t(i)] = k;
    }

    dbg_liste = new QTableWidget(0, 2, this);
    dbg_liste->setObjectName(QStringLiteral("dbg_liste"));
    dbg_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg_liste->setAlternatingRowColors(true);
    dbg_liste->setStyleSheet(QStringLiteral("QTableWidget { background: #fffbe6; alternate-background-color: #e6f2ff; }"));
    dbg_liste->verticalHeader()->hide();
    dbg_liste->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbg_liste->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    dbg_liste->setMinimumWidth(240);

    auto* links = new QVBoxLayout;
    links->addLayout(gruppen);
    links->addSpacing(8);
    links->addLayout(artikel);
    links->addStretch(1);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links);
    mitte->addWidget(dbg_liste, 1);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addLayout(mitte, 1);

    // Restored before toggled is connected below; otherwise a saved tick would take the starting
    // state now, while no table is set. oeffnen takes it once the table is known.
    cb_printbill->setChecked(registry()->value(fenstergruppe(fenstername) + QStringLiteral("/cb_printbill"), false).toBool());
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    connect(sw_dazu_weg, &QCheckBox::toggled, this, [this] { modus_zeigen(); });
    // Ticking takes the table's state afresh and replaces an earlier one; unticking leaves it
    // alone, as schliessen looks at the tick first.
    connect(cb_printbill, &QCheckBox::toggled, this, [this](bool an) {
        if (an)
            bon_start_nehmen();
    });
    auto* umschalten = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(umschalten, &QShortcut::activated, this, [this] { sw_dazu_weg->toggle(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this,
            [this] { fensterregister().oeffnen(QStringLiteral("frm_translation"), this); });

    sprachverwaltung().anmelden(this);
    // Must follow the creation of the widgets, because texte_setzen writes into them.
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
    knoepfe_leeren();
    resize(1240, 640);
}

Tfrm_artikelzutisch::~Tfrm_artikelzutisch()
{
    // Counterpart of anmelden in the constructor: the language manager was given this window's
    // address and must not use it once the window is gone.
    sprachverwaltung().abmelden(this);
}

void Tfrm_artikelzutisch::texte_setzen()
{
    setWindowTitle(tx(drinkszeile::caption));
    lbl_dazu->setText(tx(drinkszeile::dazu));
    lbl_weg->setText(tx(drinkszeile::weg));
    m_lbl_tisch->setText(tx(drinkszeile::tischnummer));
    dbg_liste->setHorizontalHeaderLabels({tx(drinkszeile::artikel), tx(drinkszeile::menge)});
    cb_printbill->setText(tx(drinkszeile::bon));
    btn_close->setText(tx(drinkszeile::schliessen));
    // The check box has no caption of its own, so its accessible name comes from the decrease
    // label, without the access-key mark.
    sw_dazu_weg->setAccessibleName(ohne_zugriffstasten(tx(drinkszeile::weg)));
    btn_help->setAccessibleName(dt_en(sprache_lesen(), QStringLiteral("Hilfe"), QStringLiteral("Help")));
    btn_help->setToolTip(btn_help->accessibleName());
}

void Tfrm_artikelzutisch::tisch_setzen(int tisch)
{
    ed_tisch->setText(QString::number(tisch));
}

// Gives 0 while ed_tisch holds no number, as before the first tisch_setzen.
int Tfrm_artikelzutisch::tisch() const
{
    return ed_tisch->text().toInt();
}

void Tfrm_artikelzutisch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns. Going on would switch back to adding, reset the receipt's time and take a new
    // starting state in the middle of the work.
    if (e->spontaneous())
        return;
    fensterposition_laden(this, fenstername);
    oeffnen();
}

void Tfrm_artikelzutisch::modus_zeigen()
{
    const bool weg = sw_dazu_weg->isChecked();
    lbl_dazu->setStyleSheet(weg ? QString() : QStringLiteral("font-weight: bold; color: #006400;"));
    lbl_weg->setStyleSheet(weg ? QStringLiteral("font-weight: bold; color: #b00000;") : QString());
}

// Puts all buttons into the empty state. Disabling stops taps; the leer tag also stops
// gruppe_waehlen and artikel_tippen when they are called from code.
void Tfrm_artikelzutisch::knoepfe_leeren()
{
    for (QToolButton* k : btn_kgr) {
        k->setText({});
        k->setIcon({});
        k->setToolTip({});
        k->setAccessibleName({});
        k->setProperty(tag, leer);
        k->setEnabled(false);
        k->setChecked(false);
    }
    for (QPushButton* k : b) {
        k->setText({});
        k->setAccessibleName({});
        k->setProperty(tag, leer);
        k->setEnabled(false);
    }
}

// Brings the window to its starting state on each opening. A database error is told, but the
// window stays usable and the steps after the catch still run.
void Tfrm_artikelzutisch::oeffnen()
{
    sw_dazu_weg->setChecked(false);
    // Called directly because toggled is sent only on a change: on the first opening the box is
    // already unchecked and the labels would stay without their colours.
    modus_zeigen();
    knoepfe_leeren();
    try {
        const QList<TArtikelgruppe> gruppen = gruppen_im_angebot(angebot_gastro);
        // Groups beyond the 24 buttons are not shown.
        for (int i = 0; i < gruppen.size() && i < gruppenknoepfe; ++i) {
            const TArtikelgruppe& g = gruppen[i];
            QToolButton* k = btn_kgr[size_t(i)];
            k->setProperty(tag, g.Artikelgruppe);
            k->setText(ohne_zugriff(g.Artikelgruppebezeichnung));
            k->setAccessibleName(g.Artikelgruppebezeichnung);
            k->setToolTip(g.Artikelgruppebezeichnung);
            // picture 0 leaves the button with its text only
            if (g.Bild != 0)
                k->setIcon(gruppenbild(g.Bild));
            k->setEnabled(true);
        }
        // With no group on offer the first button still holds leer. Otherwise the group is loaded
        // by an explicit call, since setChecked does not send clicked.
        if (btn_kgr[0]->property(tag).toInt() != leer) {
            btn_kgr[0]->setChecked(true);
            gruppe_waehlen(0);
        }
        // No article has just been booked, hence -1 in place of an article number.
        tab_zeigen(-1);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    // The order receipt carries this time of opening, not the time of printing.
    m_geoeffnet = jetzt_tageszahl();
    if (cb_printbill->isChecked())
        bon_start_nehmen();
}

void Tfrm_artikelzutisch::gruppe_waehlen(int knopf)
{
    if (knopf < 0 || knopf >= gruppenknoepfe)
        return;
    const int gruppe = btn_kgr[size_t(knopf)]->property(tag).toInt();
    if (gruppe == leer)
        return;
    // Needed for calls from code; after a click the button is already checked.
    btn_kgr[size_t(knopf)]->setChecked(true);
    // Emptied before the database is asked, so if reading fails no article of the previous group
    // can be booked under the new one.
    for (QPushButton* k : b) {
        k->setText({});
        k->setAccessibleName({});
        k->setProperty(tag, leer);
        k->setEnabled(false);
    }
    // Errors are caught here, so when oeffnen calls this method it still goes on to show the
    // table's list.
    try {
        const QList<TArtikel> artikel = artikel_im_angebot(gruppe, angebot_gastro);
        for (int i = 0; i < artikel.size() && i < artikelknoepfe; ++i) {
            QPushButton* k = b[size_t(i)];
            k->setProperty(tag, artikel[i].Artikelnummer);
            k->setText(ohne_zugriff(artikel[i].Artikelbezeichnung));
            k->setAccessibleName(artikel[i].Artikelbezeichnung);
            k->setEnabled(true);
        }
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
}

void Tfrm_artikelzutisch::artikel_tippen(int knopf)
{
    if (knopf < 0 || knopf >= artikelknoepfe)
        return;
    QPushButton* k = b[size_t(knopf)];
    const int artikel = k->property(tag).toInt();
    if (artikel == leer)
        return;
    // Taken from the accessible name because the button's text has its "&" doubled.
    const QString beschriftung = k->accessibleName();
    try {
        // The switch is read at each tap, so the mode can change between two taps.
        if (sw_dazu_weg->isChecked())
            artikel_vermindern(tisch(), artikel, windowTitle(), lbl_weg->text() + QLatin1Char(' ') + beschriftung);
        else
            artikel_hinzufuegen(tisch(), artikel, beschriftung);
        // Reached only when the booking did not throw; the list then comes from the stored data
        // and not from counting along.
        tab_zeigen(artikel);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
}

// Fills the list from the database and marks the row of artikel. It catches nothing itself; its
// callers, oeffnen and artikel_tippen, both call it inside their try blocks.
void Tfrm_artikelzutisch::tab_zeigen(int artikel)
{
    const std::vector<TTabzeile> tab = tab_lesen(tisch());
    dbg_liste->setRowCount(int(tab.size()));
    // Stays -1 when the article has no row, for example after its last unit was taken off; the
    // selection is then not moved. If several rows match, the last one is marked.
    int gewaehlt = -1;
    for (int i = 0; i < int(tab.size()); ++i) {
        const TTabzeile& z = tab[size_t(i)];
        auto* name = new QTableWidgetItem(z.Artikelbezeichnung);
        name->setData(Qt::UserRole, z.Artikel);
        auto* menge = new QTableWidgetItem(QString::number(z.Menge));
        menge->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the items and deletes those they replace.
        dbg_liste->setItem(i, 0, name);
        dbg_liste->setItem(i, 1, menge);
        if (z.Artikel == artikel)
            gewaehlt = i;
    }
    if (gewaehlt >= 0) {
        dbg_liste->selectRow(gewaehlt);
        dbg_liste->scrollToItem(dbg_liste->item(gewaehlt, 0));
    }
}

void Tfrm_artikelzutisch::bon_start_nehmen()
{
    try {
        m_bonstart = bonstart_nehmen(tisch());
    } catch (const TDatenbankfehler&) {
        // A state from an earlier opening or another table must not serve as the start of this
        // receipt.
        m_bonstart.clear();
    }
}

// The close button, Escape and the window's close box all end here, so the closing work hangs on
// this one place. It runs before QDialog::done hides the window.
void Tfrm_artikelzutisch::done(int ergebnis)
{
    schliessen();
    QDialog::done(ergebnis);
}

void Tfrm_artikelzutisch::schliessen()
{
    const int n = tisch();
    // the tile was recoloured by each booking as it was made
    if (cb_printbill->isChecked()) {
        // the order receipt never stands in the way of closing; one that did not come out is told
        TErgebnis gedruckt;
        // Whatever is thrown stops here, because the settings below must still be saved and done()
        // must still close the window.
        try {
            TBestellbon bon;
            bon.tisch = n;
            bon.tischlabel = ohne_zugriffstasten(m_lbl_tisch->text());
            bon.zeit = m_geoeffnet;
            bon.zeilen = bestellbon_zeilen(n, m_bonstart);
            // The printer is called only when there are lines; with none, or after an exception
            // before the result arrived, gedruckt keeps its initial value.
            if (!bon.zeilen.empty())
                gedruckt = bondrucker().bestellbon_drucken(bon);
        } catch (...) {
        }
        if (!gedruckt)
            dialoge().meldung(bondruck_text(gedruckt, sprache_lesen()));
    }
    // Emptied with the list, so that a later opening of the same object does not begin with this
    // table's data.
    m_bonstart.clear();
    dbg_liste->setRowCount(0);
    // Read back only in the constructor; while the object lives, the check box itself keeps the
    // choice from one opening to the next.
    registry()->setValue(fenstergruppe(fenstername) + QStringLiteral("/cb_printbill"), cb_printbill->isChecked());
    fensterposition_speichern(this, fenstername);
}
