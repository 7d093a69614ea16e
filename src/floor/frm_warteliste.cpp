/*
 * Lets the counter edit the list of waiting players and hand one of them to a free table. The base
 * class TDatenfenster runs the record states (reading, changing, inserting); the overrides here
 * load the list, fill the fields, save and delete. Two vectors, m_liste and m_frei, hold the data
 * behind the two grids in the same order, so a grid row doubles as a vector index. A handover
 * passes through uebergeben, which saves an open edit, checks the pair, then leaves the entry in a
 * shared slot and a global call mode for the player window to pick up.
 */
#include "floor/frm_warteliste.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/hilfe.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/uhr.h"
#include "floor/spieler.h"
#include "floor/tischerzeugung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Each value is a position in liste_d and liste_e, so z_frei = 4 picks the fifth string of either
// list. A new text needs the same position in the enum and in both lists; one inserted in the
// middle shifts the rest.
enum Zeile {
    z_caption = 0,
    z_tischtyp = 1,
    z_name_spalte = 2,
    z_zeit = 3,
    z_frei = 4,
    z_tischnr = 5,
    z_typ = 6,
    z_mitglied = 7,
    z_name = 8,
    z_hinweis = 9,
};

const QStringList liste_d{
    "Warteliste", "Tischtyp", "Name", "Zeit", "freie Tische für Wartende", "TischNr", "Typ", "MNr.", "Name :",
    "Spieler auswählen (anklicken) und rechts Tisch klicken um Spieler zu übergeben",
};
const QStringList liste_e{
    "Waitinglist", "Tabletype", "Name", "Time", "free tables for waiting players", "TableNo", "Type", "MNo.", "Name :",
    "select a player and click a table on the right to add him.",
};

const QString f_spieler = QStringLiteral("frm_spielerhinzufuegen");

// Makes a grid read-only with one whole row selected at a time. The rest of the window relies on
// this: it works with row numbers alone and changes data through the fields, not the cells.
void raster_einrichten(QTableView* t)
{
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    t->horizontalHeader()->setStretchLastSection(true);
}

// The item is allocated without an owner; the model takes it over when the row is appended.
QStandardItem* zelle(const QString& text)
{
    auto* i = new QStandardItem(text);
    i->setEditable(false);
    return i;
}
}

Tfrm_warteliste::Tfrm_warteliste(QWidget* eltern)
    : TDatenfenster(QStringLiteral("Tfrm_warteliste"), QStringLiteral("frm_warteliste"), QStringLiteral("sh_warteliste"),
                    10, eltern,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter})
{
    texte().captions_setzen(liste_d, liste_e);

    dbg_spieler = new QTableView(this);
    dbg_spieler->setObjectName(QStringLiteral("dbg_spieler"));
    dbg_spieler->setModel(&m_wartende);
    raster_einrichten(dbg_spieler);
    dbg_spieler->setMinimumSize(330, 220);
    grid_verbinden(dbg_spieler);

    lbl_frei = new QLabel(this);
    lbl_frei->setObjectName(QStringLiteral("lbl_frei"));
    dbg_tisch = new QTableView(this);
    dbg_tisch->setObjectName(QStringLiteral("dbg_tisch"));
    dbg_tisch->setModel(&m_tische);
    raster_einrichten(dbg_tisch);
    dbg_tisch->setMinimumSize(200, 220);
    lbl_frei->setBuddy(dbg_tisch);
    nav_tisch = new TDatensatznavigator({TDatensatznavigator::vorheriger, TDatensatznavigator::naechster}, this);
    nav_tisch->setObjectName(QStringLiteral("nav_tisch"));

    lbl_tischtyp = new QLabel(this);
    ed_tischtyp = new QComboBox(this);
    ed_tischtyp->setObjectName(QStringLiteral("ed_tischtyp"));
    lbl_tischtyp->setBuddy(ed_tischtyp);
    lbl_mitglied = new QLabel(this);
    ed_mitglied = new QLineEdit(this);
    ed_mitglied->setObjectName(QStringLiteral("ed_mitglied"));
    // The validator still lets half-typed text stand, such as a lone minus sign, so satz_speichern
    // checks number and range again. Qt emits editingFinished just for text the validator accepts,
    // so mitglied_verlassen normally sees a complete number.
    ed_mitglied->setValidator(new QIntValidator(warteliste_mitglied_min, warteliste_mitglied_max, ed_mitglied));
    ed_mitglied->setMaximumWidth(110);
    lbl_mitglied->setBuddy(ed_mitglied);
    lbl_name = new QLabel(this);
    ed_name = new QLineEdit(this);
    ed_name->setObjectName(QStringLiteral("ed_name"));
    ed_name->setMaxLength(warteliste_namenslaenge);
    lbl_name->setBuddy(ed_name);

    btn_hinzu = new QPushButton(this);
    btn_hinzu->setObjectName(QStringLiteral("btn_hinzu"));
    btn_uebernehmen = new QPushButton(this);
    btn_uebernehmen->setObjectName(QStringLiteral("btn_uebernehmen"));
    btn_loeschen = new QPushButton(this);
    btn_loeschen->setObjectName(QStringLiteral("btn_loeschen"));
    lbl_hinweis = new QLabel(this);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));
    lbl_hinweis->setWordWrap(true);
    btn_ok = new QPushButton(QStringLiteral("OK"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // In a dialog, push buttons are auto-default, and Enter in a field would press one of them.
    // Switching that off keeps Enter from triggering an add, a delete or a handover.
    for (QPushButton* b : {btn_hinzu, btn_uebernehmen, btn_loeschen, btn_ok, btn_close})
        b->setAutoDefault(false);

    // -- layout --
    auto* felder = new QFormLayout;
    felder->addRow(lbl_tischtyp, ed_tischtyp);
    felder->addRow(lbl_mitglied, ed_mitglied);
    felder->addRow(lbl_name, ed_name);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btn_hinzu);
    knoepfe->addWidget(btn_uebernehmen);
    knoepfe->addWidget(btn_loeschen);
    knoepfe->addStretch();
    auto* links = new QVBoxLayout;
    links->addWidget(dbg_spieler, 1);
    links->addWidget(navigator());
    links->addLayout(felder);
    links->addLayout(knoepfe);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lbl_frei);
    rechts->addWidget(dbg_tisch, 1);
    rechts->addWidget(nav_tisch);
    auto* inhalt = new QHBoxLayout;
    inhalt->addLayout(links, 3);
    inhalt->addSpacing(10);
    inhalt->addLayout(rechts, 2);
    auto* unten = new QHBoxLayout;
    unten->addWidget(lbl_hinweis, 1);
    unten->addWidget(btn_ok);
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(inhalt, 1);
    haupt->addLayout(unten);

    // -- behaviour --
    connect(ed_tischtyp, &QComboBox::activated, this, &TDatenfenster::geaendert);
    // textEdited fires for typing but not for setText, so filling the fields from satz_zeigen or
    // neu_vorbereiten does not count as a change by the user.
    connect(ed_mitglied, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
    connect(ed_name, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
    connect(ed_mitglied, &QLineEdit::editingFinished, this, &Tfrm_warteliste::mitglied_verlassen);
    // An open edit is dropped, not saved, before the new entry starts.
    connect(btn_hinzu, &QPushButton::clicked, this, [this] {
        if (geaendert_offen())
            abbrechen();
        neu();
    });
    connect(btn_uebernehmen, &QPushButton::clicked, this, [this] { anwenden(); });
    connect(btn_loeschen, &QPushButton::clicked, this, [this] {
        if (geaendert_offen())
            abbrechen();
        loeschen();
    });
    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_warteliste::uebergeben);
    // Clicking a free table hands the player over at once, like OK. Moving through the tables with
    // the navigator just changes the choice.
    connect(dbg_tisch, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            uebergeben();
    });
    // The step may leave the list at either end; freie_zeile_waehlen clamps it.
    connect(nav_tisch, &TDatensatznavigator::geklickt, this, [this](TDatensatznavigator::Knopf k) {
        freie_zeile_waehlen(freie_zeile() + (k == TDatensatznavigator::vorheriger ? -1 : 1));
    });
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_warteliste::reject);

    texte_anwenden();
    resize(720, 480);
}

Tfrm_warteliste::~Tfrm_warteliste()
{
    sprachverwaltung().abmelden(this);
}

// Writes to the labels, buttons, grids and both navigators, so they must exist before texts are
// applied; that is why the constructor applies them last.
void Tfrm_warteliste::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_frei->setText(tx(z_frei));
    lbl_tischtyp->setText(tx(z_typ));
    lbl_mitglied->setText(tx(z_mitglied));
    lbl_name->setText(tx(z_name));
    lbl_hinweis->setText(tx(z_hinweis));
    tx(z_tischnr);
    spaltentitel_setzen();
    const TGemeinsameWoerter& w = gemeinsame_woerter();
    btn_hinzu->setText(w.add);
    btn_uebernehmen->setText(w.apply);
    btn_loeschen->setText(w.loeschen);
    btn_close->setText(w.close);
    dbg_spieler->setAccessibleName(ohne_zugriffstasten(tx(z_caption)));
    dbg_tisch->setAccessibleName(ohne_zugriffstasten(tx(z_frei)));
    navigator()->hinweise_setzen(texte().hints.aktiv);
    nav_tisch->hinweise_setzen(texte().hints.aktiv);
}

// Reads the list of the active language directly. QStringList::value yields an empty title for a
// missing position instead of failing.
void Tfrm_warteliste::spaltentitel_setzen()
{
    const QStringList& l = texte().sh.aktiv;
    m_wartende.setHorizontalHeaderLabels({l.value(z_tischtyp), l.value(z_name_spalte), l.value(z_zeit)});
    m_tische.setHorizontalHeaderLabels({l.value(z_tischtyp), l.value(z_tischnr)});
}

// Spontaneous show events come from the window system, for instance on restoring a minimised
// window. They skip the reload, so the record is not started afresh under an open edit.
void Tfrm_warteliste::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        // The table types go in before the records start, because satz_zeigen finds an entry's
        // type by its text in this box.
        ed_tischtyp->clear();
        sicher(QString(), [this] {
            for (const TTischtypwahl& t : tischtypen_lesen())
                ed_tischtyp->addItem(t.Tischtyp);
        });
        texte_anwenden();
        starten(0);
    }
    TDatenfenster::showEvent(e);
}

void Tfrm_warteliste::liste_laden()
{
    m_liste = warteliste_lesen();
    // Removing rows, not clearing the model, keeps columns and titles. The rows are then appended
    // in the order of m_liste, which keeps row and index equal.
    m_wartende.removeRows(0, m_wartende.rowCount());
    for (const TWarteeintrag& w : m_liste)
        m_wartende.appendRow({zelle(w.Tischbezeichnung), zelle(w.Name),
                              zelle(aus_tageszahl(w.Zeit).toString(QStringLiteral("hh:mm")))});
    spaltentitel_setzen();
    freie_laden();
}

// Reloads the free tables and keeps the chosen one by value, as its row may shift. If the table in
// row 2 was chosen and the one in row 0 has since been taken, the choice is found again in row 1;
// if it is gone itself, row 0 is chosen.
void Tfrm_warteliste::freie_laden()
{
    // Guards against re-entry: a nested call during the load would rebuild m_frei and the grid
    // while the outer call is still working on them.
    if (m_laedt)
        return;
    m_laedt = true;
    const int vorher = freie_zeile();
    const TFreierTisch gewaehlt = vorher >= 0 && vorher < int(m_frei.size()) ? m_frei[size_t(vorher)] : TFreierTisch{};
    // If the read throws, the assignment does not happen and m_frei keeps its former content.
    sicher(QString(), [this] { m_frei = freie_tische_fuer_wartende(); });
    m_tische.removeRows(0, m_tische.rowCount());
    int wieder = 0;
    for (size_t i = 0; i < m_frei.size(); ++i) {
        const TFreierTisch& t = m_frei[i];
        m_tische.appendRow({zelle(t.Tischbezeichnung), zelle(QString::number(t.Tischnummer))});
        if (t == gewaehlt)
            wieder = int(i);
    }
    spaltentitel_setzen();
    freie_zeile_waehlen(wieder);
    m_laedt = false;
}

// Without a current row the first table counts as chosen, so OK works before anything was clicked.
// -1 means there are no free tables.
int Tfrm_warteliste::freie_zeile() const
{
    const QModelIndex i = dbg_tisch->currentIndex();
    return i.isValid() ? i.row() : (m_frei.empty() ? -1 : 0);
}

// Clamps the row and sets the two navigator buttons to match. With three tables, a request for row
// 3 becomes row 2: "previous" is enabled, "next" is not, since 2 < 2 fails. With an empty list
// both are disabled and the selection is left alone.
void Tfrm_warteliste::freie_zeile_waehlen(int zeile)
{
    const int n = int(m_frei.size());
    if (n > 0) {
        zeile = qBound(0, zeile, n - 1);
        // Sets the current index along with the selection, because freie_zeile reads the current
        // index.
        dbg_tisch->selectionModel()->setCurrentIndex(m_tische.index(zeile, 0), QItemSelectionModel::ClearAndSelect
                                                                                   | QItemSelectionModel::Rows);
    }
    nav_tisch->freigeben(TDatensatznavigator::vorheriger, n > 0 && zeile > 0);
    nav_tisch->freigeben(TDatensatznavigator::naechster, n > 0 && zeile < n - 1);
}

// A row outside the list empties and disables the fields, so nothing can be typed without a record
// behind it. A type that the box does not contain gives -1 from findText and leaves the box
// without a choice.
void Tfrm_warteliste::satz_zeigen(int zeile)
{
    const bool da = zeile >= 0 && zeile < int(m_liste.size());
    const TWarteeintrag w = da ? m_liste[size_t(zeile)] : TWarteeintrag{};
    ed_tischtyp->setCurrentIndex(da ? ed_tischtyp->findText(w.Tischbezeichnung) : -1);
    ed_mitglied->setText(da ? QString::number(w.Mitglied) : QString());
    ed_name->setText(w.Name);
    for (QWidget* f : std::initializer_list<QWidget*>{ed_tischtyp, ed_mitglied, ed_name})
        f->setEnabled(da);
}

bool Tfrm_warteliste::neu_vorbereiten()
{
    // The waiting time starts when the entry is begun, not when it is saved; satz_speichern uses
    // this stored value.
    m_neue_zeit = jetzt_tageszahl();
    for (QWidget* f : std::initializer_list<QWidget*>{ed_tischtyp, ed_mitglied, ed_name})
        f->setEnabled(true);
    ed_tischtyp->setCurrentIndex(ed_tischtyp->count() > 0 ? 0 : -1);
    // -1 stands for a guest without a member number; uebergeben tells guests and members apart by
    // it.
    ed_mitglied->setText(QStringLiteral("-1"));
    ed_name->clear();
    ed_tischtyp->setFocus();
    return true;
}

// Looks up the name for a typed member number and overwrites the name field with it. Without an
// open edit, for -1 or for an unknown number the name stays as typed.
void Tfrm_warteliste::mitglied_verlassen()
{
    if (!geaendert_offen())
        return;
    bool ok = false;
    const int nummer = ed_mitglied->text().trimmed().toInt(&ok);
    if (!ok || nummer == -1)
        return;
    sicher(QString(), [this, nummer] {
        if (const std::optional<QString> name = name_fuer_mitglied(nummer, sprache_lesen()))
            ed_name->setText(*name);
    });
}

// A changed record starts as a copy of the listed entry, so its id and original waiting time
// survive and just type, member and name are replaced. A new one takes the time noted in
// neu_vorbereiten.
TErgebnis Tfrm_warteliste::satz_speichern(bool neu)
{
    TWarteeintrag e;
    if (!neu)
        e = m_liste.at(size_t(aktuelle_zeile()));
    else
        e.Zeit = m_neue_zeit;
    e.Tischbezeichnung = ed_tischtyp->currentText();
    const QString nummer = ed_mitglied->text().trimmed();
    // Starts as true because an empty field skips toInt and counts as -1, a guest. Text such as
    // "12-" makes toInt clear it, and the entry is refused before anything is written.
    bool ok = true;
    e.Mitglied = nummer.isEmpty() ? -1 : nummer.toInt(&ok);
    if (!ok || e.Mitglied < warteliste_mitglied_min || e.Mitglied > warteliste_mitglied_max)
        return TErgebnis::fehler(warteliste_mitglied_fehlt, {nummer});
    e.Name = ed_name->text();
    return warteeintrag_speichern(e);
}

TErgebnis Tfrm_warteliste::satz_loeschen(int zeile)
{
    // Deletes by the entry's id, not by its position, which may have changed in the stored list
    // since it was loaded.
    return warteeintrag_loeschen(m_liste.at(size_t(zeile)).id);
}

QString Tfrm_warteliste::loeschfrage(int) const
{
    return QStringLiteral("delete player from list ?");
}

// Words the reasons of the waiting list in the current language and leaves other codes to the base
// class. A new reason needs its own case here to get its own text.
QString Tfrm_warteliste::grund_text(const TErgebnis& e) const
{
    const int s = sprache_lesen();
    switch (e.grund) {
    case warteliste_mitglied_fehlt:
        return dt_en(s, QStringLiteral("Mitglied wurde nicht gefunden!\nDatensatz kann nicht übernommen werden."),
                     QStringLiteral("member not found!\ncannot take over dataset."));
    case warteliste_tischtyp_ungleich:
        return dt_en(s, QStringLiteral("ungleicher Tischtyp !"), QStringLiteral("different tabletype !"));
    case warteliste_eintrag_fehlt:
        return dt_en(s, QStringLiteral("Der Eintrag ist nicht mehr auf der Warteliste."),
                     QStringLiteral("The entry is no longer on the waiting list."));
    case warteliste_name_zu_lang:
        return dt_en(s, QStringLiteral("Der Name ist zu lang."), QStringLiteral("The name is too long."));
    default:
        return TDatenfenster::grund_text(e);
    }
}

void Tfrm_warteliste::zustand_geaendert()
{
    const bool lesen = zustand() == Zustand::lesen;
    btn_uebernehmen->setEnabled(!lesen);
    // While inserting, the button stays enabled even if the list is empty and there is no current
    // row.
    btn_loeschen->setEnabled(aktuelle_zeile() >= 0 || zustand() == Zustand::einfuegen);
    // The free tables are read again on each change of state, so the right-hand grid follows what
    // happens on the floor.
    freie_laden();
}

// Hands the chosen person to the chosen table. An open edit is saved first, and a failed save
// stops the handover with the edit still open. The rows are read after that, since saving can
// change the list.
void Tfrm_warteliste::uebergeben()
{
    if (geaendert_offen() && !anwenden())
        return;
    const int w = aktuelle_zeile();
    const int t = freie_zeile();
    if (w >= 0 && w < int(m_liste.size()) && t >= 0 && t < int(m_frei.size())) {
        // Entry and table are copied because a reload while the player window is open would
        // replace the vectors, and references into them would dangle.
        const TWarteeintrag eintrag = m_liste[size_t(w)];
        const TFreierTisch tisch = m_frei[size_t(t)];
        // A refused pair shows its reason and returns without a refresh, so the user can pick
        // another table for the same person.
        if (const TErgebnis e = uebergabe_pruefen(eintrag, tisch); !e) {
            dialoge().meldung(grund_text(e));
            return;
        }
        // the player window seats the person and deletes exactly this waiting row
        programmwerte().aufrufmodus = eintrag.Mitglied == -1 ? aufrufmodus::wartender_gast : aufrufmodus::wartendes_mitglied;
        // The slot and the call mode must be filled before the window opens. The slot is emptied
        // as soon as oeffnen_tisch returns, so the player window has to read it before then.
        wartelisten_uebergabe() = TWartelistenplatz{eintrag.Tischbezeichnung, eintrag.Mitglied, eintrag.Name, eintrag.Zeit};
        fensterregister().oeffnen_tisch(f_spieler, this, tisch.Tischnummer);
        wartelisten_uebergabe().reset();
    }
    // Also reached when no person or table was available. Resetting the mode keeps a later opening
    // of the player window from being taken for a handover, and the refresh drops a person who has
    // been seated.
    programmwerte().aufrufmodus = aufrufmodus::keiner;
    aktualisieren();
}

// Plain F1 opens the help here; with a modifier it goes to the base class like other keys.
void Tfrm_warteliste::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        hilfe_zeigen(340);
        return;
    }
    TDatenfenster::keyPressEvent(e);
}

void Tfrm_warteliste::reject()
{
    // Leaving by the Close button comes through here as well, so no handover mode outlives the
    // window.
    programmwerte().aufrufmodus = aufrufmodus::keiner;
    // a pending edit is posted, and dropped when it cannot be
    if (geaendert_offen() && !anwenden())
        abbrechen();
    TDatenfenster::reject();
}
