/*
 * Keeps a grid, a set of edit fields and the list m_zeilen in step, and turns the base window's
 * steps for new, apply and delete into reads and writes of inventory rows. Opening restores the
 * stored order and starts the base window, whose overrides read the rows with inventar_lesen(),
 * show one through felder_zeigen() and save one from the fields. Grid row i is m_zeilen[i], so
 * both are refilled together. Whether a field holds a number is checked here; limits and duplicate
 * numbers are checked by the functions that write the row.
 */
#include "articles/frm_inventar.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "articles/fensterhilfen.h"
#include "core/bericht.h"
#include "core/berichtdruck.h"
#include "core/dialoge.h"
#include "core/hilfe.h"
#include "core/dienste.h"
#include "core/frm_rechner.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/uhr.h"

using namespace artikelfenster;

namespace {
// The window position and the chosen order are kept in the registry under this name, so a changed
// text would no longer find the values already kept.
const QString fenstername = QStringLiteral("frm_inventar");
constexpr int hilfekontext = 300;
// The date field shows nothing at its lowest date: the row has no date.
const QDate kein_datum(1900, 1, 1);

// Positions in the two caption lists below. The numbers are fixed, so a caption added in the
// middle shifts those behind it and needs the same place in the enum, in liste_d() and in
// liste_e(): z_drucken = 12 must find "&Drucken" in one and "&Print" in the other.
enum Zeile {
    z_caption = 0,
    z_nummer = 1,
    z_name = 2,
    z_kategorie = 3,
    z_datum = 4,
    z_bestand = 5,
    z_wert = 6,
    z_verwalten_kurz = 7,
    z_beschreibung = 8,
    z_verwalten = 9,
    z_ordnung = 10,
    z_ordnung_nummer = 11,
    z_drucken = 12,
    z_rechner = 13,
    z_schliessen = 14,
    z_hilfe = 15,
    z_listentitel = 16,
};

// Built on the first call and kept, as the function hands out a reference to it.
const QStringList& liste_d()
{
    static const QStringList l{"Inventar", "Inventar Nr.", "Name", "Kategorie", "Datum", "Bestand",
                               "Preis", "Verw.", "Beschreibung", "autom. bei Verkauf reduzieren",
                               "sortieren nach", "Inventarnummer", "&Drucken", "&Rechner", "&Schließen",
                               "&Hilfe", "Inventar - Liste"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Inventory", "Item Nr.", "Name", "Category", "Date", "Stock",
                               "Price", "Adm.", "Description", "reduce when sold",
                               "order by", "Item Number", "&Print", "&Rechner", "&Close",
                               "&Help", "Inventory - List"};
    return l;
}
}

// Builds captions, widgets, layout, tab order and signals first and only then sets the texts and
// the empty state, because texte_setzen() and satz_zeigen() reach into these widgets. The
// navigator gets the four moves only; adding and deleting go through the window's own buttons.
Tfrm_inventar::Tfrm_inventar(QWidget* parent)
    : TDatenfenster(QStringLiteral("Tfrm_inventar"), fenstername, QStringLiteral("sh_inventar"), 17, parent,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter})
{
    texte().captions_setzen(liste_d(), liste_e());
    // closing posts what is typed; what cannot be posted is dropped without a word
    beim_schliessen(Schliessen::posten_sonst_verwerfen);

    dgr_inventar = new QTableView(this);
    dgr_inventar->setObjectName(QStringLiteral("dgr_inventar"));
    raster_einrichten(dgr_inventar);
    // Seven columns, as many as the header labels in texte_setzen() and the cells that
    // liste_laden() appends; a new column has to be added in all three places.
    m_modell = new QStandardItemModel(0, 7, this);
    dgr_inventar->setModel(m_modell);
    dgr_inventar->setMinimumHeight(240);
    grid_verbinden(dgr_inventar);
    nav_inventar = navigator();

    ed_nummer = eingabe(QStringLiteral("ed_nummer"), 11, this);
    // Without bounds the validator takes the whole int range, a minus sign included.
    ed_nummer->setValidator(new QIntValidator(ed_nummer));
    ed_nummer->setMaximumWidth(120);
    lbl_nummer = beschriftung(ed_nummer, QStringLiteral("lbl_nummer"), this);
    ed_name = eingabe(QStringLiteral("ed_name"), 60, this);
    lbl_name = beschriftung(ed_name, QStringLiteral("lbl_name"), this);
    ed_kategorie = eingabe(QStringLiteral("ed_kategorie"), 60, this);
    lbl_kategorie = beschriftung(ed_kategorie, QStringLiteral("lbl_kategorie"), this);
    ed_datum = new QDateEdit(this);
    ed_datum->setObjectName(QStringLiteral("ed_datum"));
    ed_datum->setCalendarPopup(true);
    ed_datum->setMaximumWidth(170);
    // Qt puts in the special text only at the minimum date, so the minimum must be kein_datum
    // itself; with a lower one the field would show 1 January 1900 for a row without a date.
    ed_datum->setMinimumDate(kein_datum);
    ed_datum->setSpecialValueText(QStringLiteral(" "));
    ed_datum->setDate(kein_datum);
    // Lets eventFilter() see the Delete key before the date field does.
    ed_datum->installEventFilter(this);
    lbl_datum = beschriftung(ed_datum, QStringLiteral("lbl_datum"), this);
    ed_bestand = eingabe(QStringLiteral("ed_bestand"), 20, this);
    ed_bestand->setAlignment(Qt::AlignRight);
    ed_bestand->setMaximumWidth(120);
    lbl_bestand = beschriftung(ed_bestand, QStringLiteral("lbl_bestand"), this);
    lbl_verwalten = new QCheckBox(this);
    lbl_verwalten->setObjectName(QStringLiteral("lbl_verwalten"));
    me_beschreibung = new QPlainTextEdit(this);
    me_beschreibung->setObjectName(QStringLiteral("me_beschreibung"));
    me_beschreibung->setTabChangesFocus(true);
    me_beschreibung->setMaximumHeight(90);
    lbl_beschreibung = beschriftung(me_beschreibung, QStringLiteral("lbl_beschreibung"), this);
    ed_wert = eingabe(QStringLiteral("ed_wert"), 20, this);
    ed_wert->setAlignment(Qt::AlignRight);
    ed_wert->setMaximumWidth(120);
    ed_wert->installEventFilter(this);
    lbl_wert = beschriftung(ed_wert, QStringLiteral("lbl_wert"), this);

    rg_order = new QGroupBox(this);
    rg_order->setObjectName(QStringLiteral("rg_order"));
    m_ordnung_wahl = new QButtonGroup(this);
    auto* ordnungen = new QVBoxLayout(rg_order);
    rb_name = new QRadioButton(rg_order);
    rb_name->setObjectName(QStringLiteral("rb_name"));
    rb_kategorie = new QRadioButton(rg_order);
    rb_kategorie->setObjectName(QStringLiteral("rb_kategorie"));
    rb_nummer = new QRadioButton(rg_order);
    rb_nummer->setObjectName(QStringLiteral("rb_nummer"));
    // Each button's id is the enum value of its order, so ordnung_aus_index() can turn a clicked
    // id or a stored one straight back into the order.
    m_ordnung_wahl->addButton(rb_name, int(TInventarordnung::si_name));
    m_ordnung_wahl->addButton(rb_kategorie, int(TInventarordnung::si_kategorie));
    m_ordnung_wahl->addButton(rb_nummer, int(TInventarordnung::si_nummer));
    for (QRadioButton* r : {rb_name, rb_kategorie, rb_nummer})
        ordnungen->addWidget(r);
    // Agrees with the start value of m_ordnung.
    rb_name->setChecked(true);

    btn_neu = knopf(QStringLiteral("btn_neu"), this);
    btn_uebernehmen = knopf(QStringLiteral("btn_uebernehmen"), this);
    btn_loeschen = knopf(QStringLiteral("btn_loeschen"), this);
    btn_cancel = knopf(QStringLiteral("btn_cancel"), this);
    btn_drucken = knopf(QStringLiteral("btn_drucken"), this);
    btn_rechner = knopf(QStringLiteral("btn_rechner"), this);
    btn_hilfe = knopf(QStringLiteral("btn_hilfe"), this);
    btn_schliessen = knopf(QStringLiteral("btn_schliessen"), this);

    auto* felder = new QGridLayout;
    felder->addWidget(lbl_nummer, 0, 0);
    felder->addWidget(ed_nummer, 0, 1);
    felder->addWidget(lbl_datum, 0, 2);
    felder->addWidget(ed_datum, 0, 3);
    felder->addWidget(lbl_name, 1, 0);
    felder->addWidget(ed_name, 1, 1, 1, 3);
    felder->addWidget(lbl_kategorie, 2, 0);
    felder->addWidget(ed_kategorie, 2, 1, 1, 3);
    felder->addWidget(lbl_bestand, 3, 0);
    felder->addWidget(ed_bestand, 3, 1);
    felder->addWidget(lbl_verwalten, 3, 2, 1, 2);
    felder->addWidget(lbl_beschreibung, 4, 0, Qt::AlignTop);
    felder->addWidget(me_beschreibung, 4, 1, 1, 3);
    felder->addWidget(lbl_wert, 5, 0);
    felder->addWidget(ed_wert, 5, 1);
    felder->setColumnStretch(3, 1);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(rg_order);
    rechts->addStretch();
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(felder, 1);
    mitte->addSpacing(12);
    mitte->addLayout(rechts);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {btn_neu, btn_uebernehmen, btn_loeschen, btn_cancel})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    for (QPushButton* b : {btn_drucken, btn_rechner, btn_hilfe, btn_schliessen})
        knoepfe->addWidget(b);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(nav_inventar);
    haupt->addWidget(dgr_inventar, 1);
    haupt->addLayout(mitte);
    haupt->addLayout(knoepfe);

    // the value is the last field: leaving it forward goes to apply
    setTabOrder(ed_nummer, ed_name);
    setTabOrder(ed_name, ed_kategorie);
    setTabOrder(ed_kategorie, ed_datum);
    setTabOrder(ed_datum, ed_bestand);
    setTabOrder(ed_bestand, lbl_verwalten);
    setTabOrder(lbl_verwalten, me_beschreibung);
    setTabOrder(me_beschreibung, ed_wert);
    setTabOrder(ed_wert, btn_uebernehmen);

    for (QLineEdit* e : {ed_nummer, ed_name, ed_kategorie, ed_bestand, ed_wert})
        connect(e, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
    // textEdited and clicked report the user's input only, whereas dateChanged here and
    // textChanged below also fire when felder_zeigen() puts in a different value.
    connect(ed_datum, &QDateEdit::dateChanged, this, &TDatenfenster::geaendert);
    connect(lbl_verwalten, &QCheckBox::clicked, this, &TDatenfenster::geaendert);
    connect(me_beschreibung, &QPlainTextEdit::textChanged, this, &TDatenfenster::geaendert);
    // idClicked comes from a click and not from setChecked(), so the places that check a button in
    // code do not run ordnung_waehlen() again.
    connect(m_ordnung_wahl, &QButtonGroup::idClicked, this, &Tfrm_inventar::ordnung_waehlen);

    connect(btn_neu, &QPushButton::clicked, this, [this] { neu(); });
    connect(btn_uebernehmen, &QPushButton::clicked, this, &Tfrm_inventar::uebernehmen);
    connect(btn_loeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { abbrechen(); });
    connect(btn_drucken, &QPushButton::clicked, this, &Tfrm_inventar::drucken);
    connect(btn_rechner, &QPushButton::clicked, this, [this] { rechner_oeffnen(this, textsprache()); });
    connect(btn_hilfe, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    connect(btn_schliessen, &QPushButton::clicked, this, &TDatenfenster::reject);

    texte_setzen();
    // Row -1 empties and disables the fields, and zustand_geaendert() still finds m_offen false,
    // so nothing can be edited until oeffnen() has run.
    satz_zeigen(-1);
    zustand_geaendert();
    resize(900, 640);
    sprachverwaltung().anmelden(this);
}

void Tfrm_inventar::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_nummer->setText(tx(z_nummer));
    lbl_name->setText(tx(z_name));
    lbl_kategorie->setText(tx(z_kategorie));
    lbl_datum->setText(tx(z_datum));
    lbl_bestand->setText(tx(z_bestand));
    lbl_wert->setText(tx(z_wert));
    lbl_beschreibung->setText(tx(z_beschreibung));
    lbl_verwalten->setText(tx(z_verwalten));
    rg_order->setTitle(tx(z_ordnung));
    rb_name->setText(tx(z_name));
    rb_kategorie->setText(tx(z_kategorie));
    rb_nummer->setText(tx(z_ordnung_nummer));
    btn_drucken->setText(tx(z_drucken));
    btn_rechner->setText(tx(z_rechner));
    btn_schliessen->setText(tx(z_schliessen));
    btn_hilfe->setText(tx(z_hilfe));
    dgr_inventar->setAccessibleName(tx(z_caption));
    // Same column order as the cells in liste_laden(). The last header is a short form, so it
    // carries the full wording as a tooltip.
    m_modell->setHorizontalHeaderLabels({tx(z_nummer), tx(z_name), tx(z_kategorie), tx(z_datum), tx(z_bestand),
                                         tx(z_wert), tx(z_verwalten_kurz)});
    m_modell->setHeaderData(6, Qt::Horizontal, tx(z_verwalten), Qt::ToolTipRole);

    const TGemeinsameWoerter& w = gemeinsame_woerter();
    btn_neu->setText(w.add);
    btn_uebernehmen->setText(w.apply);
    btn_loeschen->setText(w.loeschen);
    btn_cancel->setText(w.cancel);
    navigator()->hinweise_setzen(texte().hints.aktiv);
}

void Tfrm_inventar::showEvent(QShowEvent* e)
{
    // A spontaneous show event comes from the window system, for instance on restoring a minimised
    // window; opening again then would read the list anew in the middle of the work.
    if (!e->spontaneous())
        oeffnen();
    TDatenfenster::showEvent(e);
}

void Tfrm_inventar::oeffnen()
{
    // texts of the shared words may have changed since the window was built
    texte_anwenden();
    fensterposition_laden(this, fenstername);
    // A missing entry reads as 0, and an index that fits no order becomes si_name in
    // ordnung_aus_index(), so m_ordnung is valid whatever number the registry holds.
    const int index = registry()->value(fenstergruppe(fenstername) + QStringLiteral("/rg_order"), 0).toInt();
    m_ordnung = ordnung_aus_index(index);
    if (QAbstractButton* b = m_ordnung_wahl->button(int(m_ordnung)))
        b->setChecked(true);
    // Must be set before starten(): neu_vorbereiten() and zustand_geaendert() take the window as
    // closed while it is false. The order has to be known by then too, since liste_laden() reads
    // by it.
    m_offen = true;
    starten();
    dgr_inventar->setFocus();
}

void Tfrm_inventar::liste_laden()
{
    m_zeilen = inventar_lesen(m_ordnung);
    // Drops the rows but keeps the header labels, which clear() would remove as well.
    m_modell->setRowCount(0);
    for (const TInventarzeile& z : std::as_const(m_zeilen)) {
        // The flag is shown as a check mark without text, so its wording is set as accessible text
        // for screen readers; an unchecked cell gets an empty one.
        auto* verwaltet = zelle(QString());
        verwaltet->setCheckState(z.Lagerverwalten ? Qt::Checked : Qt::Unchecked);
        verwaltet->setData(z.Lagerverwalten ? tx(z_verwalten) : QString(), Qt::AccessibleTextRole);
        m_modell->appendRow({zelle(QString::number(z.Inventar_id), true), zelle(z.Name), zelle(z.Kategorie),
                             zelle(inventardatum_format(z.Datum)), zelle(lagerbestand_format(z.Lagerbestand), true),
                             zelle(inventarwert_format(z.Wert), true), verwaltet});
    }
    dgr_inventar->resizeColumnsToContents();
    // The widths fit the contents but have a floor: a name column that needs 150 pixels still gets
    // 200, one that needs 260 stays at 260.
    dgr_inventar->setColumnWidth(1, qMax(dgr_inventar->columnWidth(1), 200));
    dgr_inventar->setColumnWidth(2, qMax(dgr_inventar->columnWidth(2), 140));
}

// A negative row stands for no row and is passed on as a null pointer.
void Tfrm_inventar::satz_zeigen(int zeile)
{
    felder_zeigen(zeile >= 0 ? &m_zeilen.at(zeile) : nullptr, false);
}

// Has three cases: null clears and disables the fields, a stored row fills them all, and an empty
// row with neu set enables them but leaves the number blank. Without neu the number of the empty
// row would stand there as if it had been typed.
void Tfrm_inventar::felder_zeigen(const TInventarzeile* z, bool neu)
{
    // a new row starts without a number: the user types it
    ed_nummer->setText(z && !neu ? QString::number(z->Inventar_id) : QString());
    ed_name->setText(z ? z->Name : QString());
    ed_kategorie->setText(z ? z->Kategorie : QString());
    // A row without a date is shown as kein_datum; satz_speichern() does the way back.
    ed_datum->setDate(z && z->Datum.isValid() ? z->Datum : kein_datum);
    ed_bestand->setText(z ? zahl_text(z->Lagerbestand, -1) : QString());
    lbl_verwalten->setChecked(z && z->Lagerverwalten);
    me_beschreibung->setPlainText(z ? z->Beschreibung : QString());
    ed_wert->setText(z ? zahl_text(z->Wert, 2) : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{ed_nummer, ed_name, ed_kategorie, ed_datum, ed_bestand,
                                                      lbl_verwalten, me_beschreibung, ed_wert})
        w->setEnabled(z != nullptr);
}

// Fills the fields from an empty row and adds nothing to m_zeilen, which holds stored rows only.
// The selection is cleared so that the grid marks no row that the fields do not show. Returns
// false while the window is not open, and then leaves the fields alone.
bool Tfrm_inventar::neu_vorbereiten()
{
    if (!m_offen)
        return false;
    const TInventarzeile leer;
    felder_zeigen(&leer, true);
    dgr_inventar->selectionModel()->clearSelection();
    ed_nummer->setFocus();
    return true;
}

// Reads the fields, builds the row and hands it to the insert or the update. If a field cannot be
// read, nothing is written and the reason goes back in the result.
TErgebnis Tfrm_inventar::satz_speichern(bool neu)
{
    const int sprache = textsprache();
    QString grund;
    const auto nummer = ganzzahl_feld(ed_nummer, ohne_zugriffstasten(lbl_nummer->text()), sprache, grund);
    // Each field is read only if the one before it was good, so grund keeps the first failure and
    // the one test of wert covers all three. With a bad stock, bestand is empty, the value is not
    // even read, and grund still speaks of the stock.
    const auto bestand = nummer ? zahl_feld(ed_bestand, sprache, grund) : std::nullopt;
    const auto wert = bestand ? zahl_feld(ed_wert, sprache, grund) : std::nullopt;
    if (!wert)
        return TErgebnis::fehler(grund_artikel_grenze, {grund});
    // The current row is looked up for a change only; a new one has no place in m_zeilen yet.
    TInventarzeile z = neu ? TInventarzeile{} : m_zeilen.at(aktuelle_zeile());
    z.Inventar_id = *nummer;
    z.Name = ed_name->text();
    z.Kategorie = ed_kategorie->text();
    // kein_datum becomes an invalid date again, which is stored as NULL.
    z.Datum = ed_datum->date() == kein_datum ? QDate() : ed_datum->date();
    z.Lagerbestand = *bestand;
    z.Lagerverwalten = lbl_verwalten->isChecked();
    z.Beschreibung = me_beschreibung->toPlainText();
    z.Wert = *wert;
    // The old row goes along because the number itself may have been edited: the update finds the
    // record by the old number and writes the new one.
    const TErgebnis e = neu ? inventarzeile_einfuegen(z, sprache)
                            : inventarzeile_aendern(m_zeilen.at(aktuelle_zeile()), z, sprache);
    // Kept on success only, for zeile_nach_speichern() to find the row by.
    if (e.ok())
        m_gespeichert = z.Inventar_id;
    return e;
}

// Searches by number because a changed name can move the row: in name order a first row renamed
// from "Apfel" to "Zitrone" may end up last, and its number still finds it. This works for new and
// changed rows alike, so the argument is not used. If the number is not in the list, the current
// row is kept.
int Tfrm_inventar::zeile_nach_speichern(bool) const
{
    // the posted row stays selected wherever its order puts it
    for (int i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen.at(i).Inventar_id == m_gespeichert)
            return i;
    return aktuelle_zeile();
}

// inventarzeile_entfernen() returns nothing, so once it is back the deletion counts as done.
TErgebnis Tfrm_inventar::satz_loeschen(int zeile)
{
    inventarzeile_entfernen(m_zeilen.at(zeile));
    return TErgebnis::erfolg();
}

QString Tfrm_inventar::loeschfrage(int) const
{
    return gemeinsame_woerter().loeschen;
}

// Apply and cancel need a pending edit, new and print only an open window. Delete needs a row or
// an insert in progress, so it is enabled even with an empty list while the first row is being
// typed.
void Tfrm_inventar::zustand_geaendert()
{
    const bool offen = geaendert_offen();
    btn_neu->setEnabled(m_offen);
    btn_uebernehmen->setEnabled(offen);
    btn_cancel->setEnabled(offen);
    btn_loeschen->setEnabled(m_offen && (!m_zeilen.isEmpty() || zustand() == Zustand::einfuegen));
    btn_drucken->setEnabled(m_offen);
}

void Tfrm_inventar::uebernehmen()
{
    if (!geaendert_offen())
        return;
    // The focus moves on only when the row was accepted; after a refusal this method leaves it
    // alone.
    if (anwenden())
        btn_neu->setFocus();
}

// Takes a clicked button's id or an index passed in by a call. Choosing the order already in force
// ends at once, without posting anything.
void Tfrm_inventar::ordnung_waehlen(int index)
{
    const TInventarordnung o = ordnung_aus_index(index);
    if (o == m_ordnung)
        return;
    // what is typed is posted before the list is read again in the new order
    if (!anwenden()) {
        // The click has already moved the mark, so it is put back to the order still in force.
        if (QAbstractButton* b = m_ordnung_wahl->button(int(m_ordnung)))
            b->setChecked(true);
        return;
    }
    // Changes nothing after a click, but sets the mark when the order came in by a call.
    if (QAbstractButton* b = m_ordnung_wahl->button(int(o)))
        b->setChecked(true);
    // Read after anwenden(), which may have changed the number, and before starten(), which has
    // the rows read again. The 0 is only a filler: hatte_zeile tells whether there was a row to
    // look for.
    const int nummer = aktuelle_zeile() >= 0 ? m_zeilen.at(aktuelle_zeile()).Inventar_id : 0;
    const bool hatte_zeile = aktuelle_zeile() >= 0;
    // Must be set before starten(), since liste_laden() reads by m_ordnung.
    m_ordnung = o;
    registry()->setValue(fenstergruppe(fenstername) + QStringLiteral("/rg_order"), int(o));
    starten();
    // the selected row stays selected
    for (int i = 0; hatte_zeile && i < m_zeilen.size(); ++i)
        if (m_zeilen.at(i).Inventar_id == nummer)
            gehe_zu(i);
}

// Gathers the wording in the current language and leaves the layout to inventarliste_bauen(). With
// the German texts and the order by name, the line under the title reads "sortieren nach : Name"
// after the date.
std::unique_ptr<TTextbericht> Tfrm_inventar::liste_bauen() const
{
    TInventarlistentexte t;
    t.titel = tx(z_listentitel);
    t.ordnung_nach = ohne_zugriffstasten(tx(z_ordnung)) + QStringLiteral(" :");
    const QAbstractButton* gewaehlt = m_ordnung_wahl->checkedButton();
    t.ordnung = gewaehlt ? ohne_zugriffstasten(gewaehlt->text()) : QString();
    t.seite = dt_en(textsprache(), QStringLiteral("Seite :"), QStringLiteral("Page :"));
    // These seven captions must stand in the order in which inventarliste_bauen() fills its
    // columns. The printed list has the description where the grid has the managed flag.
    for (int z : {z_nummer, z_name, z_kategorie, z_datum, z_bestand, z_wert, z_beschreibung})
        t.spalten << ohne_zugriffstasten(tx(z));
    return inventarliste_bauen(m_zeilen, t, jetzt().date());
}

void Tfrm_inventar::drucken()
{
    // the list shows what is stored: a pending edit is posted first
    if (!anwenden())
        return;
    // The report belongs to this method and lives until bericht_vorschau() has returned.
    auto bericht = liste_bauen();
    bericht_vorschau(*bericht, this);
}

void Tfrm_inventar::done(int ergebnis)
{
    // The flag is cleared first, so order and position are saved once for each opening, and not at
    // all for a window that was never opened.
    if (m_offen) {
        m_offen = false;
        registry()->setValue(fenstergruppe(fenstername) + QStringLiteral("/rg_order"), m_ordnung_wahl->checkedId());
        fensterposition_speichern(this, fenstername);
    }
    TDatenfenster::done(ergebnis);
}

bool Tfrm_inventar::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Only a forward Tab counts; Shift+Tab has a reason of its own and still goes back to the
    // description. The call is queued because the focus is still moving during FocusOut, and a
    // direct one could be overtaken by the change under way. The event itself goes on to the
    // field.
    if (ziel == ed_wert && ereignis->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(ereignis)->reason() == Qt::TabFocusReason && btn_uebernehmen->isEnabled()) {
        // leaving the value goes to apply
        QMetaObject::invokeMethod(btn_uebernehmen, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    if (ziel == ed_datum && ereignis->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Delete) {
        // Delete empties the date
        ed_datum->setDate(kein_datum);
        // True swallows the key, so that the date field does not also delete inside its text.
        return true;
    }
    return TDatenfenster::eventFilter(ziel, ereignis);
}
