/*
 * Runs the window in which article groups, the articles of the selected group and three tax rates
 * are edited. Two lists work together: the window itself is the list of groups, and a nested class
 * is the list of articles, which writes into the window's controls. Showing a group row fills the
 * group fields and passes the group number on, whereupon the articles are read. Saving copies the
 * old record, overwrites what the fields hold and passes both to the database functions. The rates
 * belong to neither list; they are posted when typing in them ends and once more in done().
 * m_offen spans the time from oeffnen() to done() and is a condition for adding and deleting.
 */
#include "articles/frm_artikeldaten.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "articles/articles_ui.h"
#include "articles/fensterhilfen.h"
#include "core/eingabegrenzen.h"
#include "core/geld.h"
#include "core/dialoge.h"
#include "core/hilfe.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"

using namespace artikelfenster;

namespace {
// Names the place where the window position and the two check boxes for automatic numbers are
// stored; oeffnen() and done() have to use the same name to find each other's values.
const QString fenstername = QStringLiteral("frm_artikeldaten");
constexpr int hilfekontext = 120;

// Positions in the two text lists below and in the active texts, from which the column titles are
// taken too. A new entry has to go to the same place here and in both lists, or the texts after it
// move to the wrong controls.
enum Zeile {
    z_caption = 0,
    z_gruppenkopf = 1,
    z_artikelkopf = 2,
    z_gruppe = 3,
    z_gruppenbez = 4,
    z_artikel = 5,
    z_artikelbez = 6,
    z_preis = 7,
    z_einheit = 8,
    z_gruppe_auto = 9,
    z_artikel_auto = 10,
    z_hilfe = 11,
    z_schliessen = 12,
};

const QStringList& liste_d()
{
    static const QStringList l{"Drinks & Snacks",
                               "Artikelgruppe z.B. Getränke usw.",
                               "Artikeln zur jeweiligen Artikelgruppe",
                               "Gruppe",
                               "Gruppenbezeichnung",
                               "Artikelnr.",
                               "Artikelbezeichnung",
                               "Preis",
                               "Einheit",
                               "Artikelgruppe automatisch setzen",
                               "Artikelnummer automatisch setzen",
                               "&Hilfe",
                               "&Schließen"};
    return l;
}

// Needs the order and length of liste_d(), since one index serves both: z_preis, 7, picks "Preis"
// there and "Price" here.
const QStringList& liste_e()
{
    static const QStringList l{"Drinks & Snacks",
                               "Article group e.g. drinks etc.",
                               "Articles of the selected article group",
                               "Group",
                               "Group name",
                               "Article no.",
                               "Article",
                               "Price",
                               "Unit",
                               "set article group automatically",
                               "set article number automatically",
                               "&Help",
                               "&Close"};
    return l;
}

// The position of an entry is what gets stored in Anzeige: choosing the third one posts 2. Another
// order of anzeige_texte() would therefore change the meaning of stored records.
QComboBox* anzeigewahl(const QString& name, QWidget* eltern)
{
    auto* c = new QComboBox(eltern);
    c->setObjectName(name);
    c->addItems(anzeige_texte());
    return c;
}

QDoubleSpinBox* satzfeld(const QString& name, QWidget* eltern)
{
    auto* s = new QDoubleSpinBox(eltern);
    s->setObjectName(name);
    s->setRange(eingabegrenzen::mwst.von, eingabegrenzen::mwst.bis); // as in the settings window
    s->setDecimals(2);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setAlignment(Qt::AlignRight);
    // Without tracking, valueChanged waits until the entry is finished, so typing 19 does not
    // report 1 on the way. It still comes before editingFinished, which is why the change is
    // already marked when mwst_posten() runs.
    s->setKeyboardTracking(false);
    s->setMaximumWidth(80);
    return s;
}
}

// The articles of the selected group: the second list of the window.
class Tfrm_artikeldaten::TArtikelteil : public TDatenliste
{
public:
    // Uses the window's grid at once, so dgr_artikeln has to exist before this object is made. The
    // pointer to the window is kept for the whole life of the list, and the window owns the list.
    explicit TArtikelteil(Tfrm_artikeldaten* f)
        : TDatenliste(f, {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                          TDatensatznavigator::letzter})
        , m_f(f)
    {
        grid_verbinden(f->dgr_artikeln);
        f->unterliste_anmelden(this);
    }

    // Reads the articles of another group (nullopt: no group selected, the list stays empty).
    void gruppe_setzen(std::optional<int> gruppe)
    {
        // Has to be stored before starten(), because liste_laden() takes the group to read from
        // m_gruppe.
        m_gruppe = gruppe;
        starten();
    }
    std::optional<int> gruppe() const { return m_gruppe; }
    const QList<TArtikel>& artikel() const { return m_artikel; }

protected:
    void liste_laden() override
    {
        // List and grid are filled in the same order, so row 4 of the grid is m_artikel.at(4). The
        // other methods index the list by row number and rely on this; sorting the grid alone
        // would make them show, save or delete another article.
        m_artikel = m_gruppe ? artikel_der_gruppe(*m_gruppe) : QList<TArtikel>();
        QStandardItemModel* m = m_f->m_artikelmodell;
        m->setRowCount(0);
        for (const TArtikel& a : std::as_const(m_artikel))
            m->appendRow({zelle(QString::number(a.Artikelnummer), true), zelle(a.Artikelbezeichnung),
                          zelle(QString::number(a.Artikelgruppe), true),
                          zelle(betrag_format(a.Artikelverkaufpreis, 100, false), true), zelle(a.Einheit),
                          zelle(a.MWST)});
        // The name in column 1 is left out here and handled below: it keeps its width but never
        // gets narrower than 180, so 250 stays 250 and 100 becomes 180.
        for (int s : {0, 2, 3, 5})
            m_f->dgr_artikeln->resizeColumnToContents(s);
        m_f->dgr_artikeln->setColumnWidth(1, qMax(m_f->dgr_artikeln->columnWidth(1), 180));
    }
    int satzanzahl() const override { return int(m_artikel.size()); }
    // A negative row means that no article is selected and empties the fields. The pointer leads
    // into m_artikel and is valid just until the next load; artikelfelder_zeigen() copies the
    // values and does not keep it.
    void satz_zeigen(int zeile) override { m_f->artikelfelder_zeigen(zeile >= 0 ? &m_artikel.at(zeile) : nullptr); }
    bool neu_vorbereiten() override
    {
        // a new article belongs to the selected group; without one there is nothing to add to
        if (!m_f->m_offen || !m_gruppe)
            return false;
        // The proposal is kept in a member because no row of m_artikel holds it yet.
        // satz_speichern() later uses it as the old record, so values without a field of their own
        // in the window are posted too.
        m_neuer = artikel_vorschlag(*m_gruppe);
        m_f->artikelfelder_zeigen(&m_neuer);
        // The record being typed is not in the grid yet, so no row may look as if it were the one
        // shown in the fields.
        m_f->dgr_artikeln->selectionModel()->clearSelection();
        // with the number set automatically the name comes next; otherwise the number may be typed over
        QLineEdit* ziel = m_f->cb_artikel->isChecked() ? m_f->ed_artikelbez : m_f->ed_artikel;
        ziel->setFocus();
        ziel->selectAll();
        return true;
    }
    TErgebnis satz_speichern(bool neu) override
    {
        const int sprache = textsprache();
        QString grund;
        // Number, group and price are read in a chain in which each step runs if the one before
        // gave a value. grund thus holds the message for the first bad field: with "x" as the
        // number, group and price are not looked at and cannot overwrite it.
        const auto nummer =
            ganzzahl_feld(m_f->ed_artikel, ohne_zugriffstasten(m_f->lbl_artikel->text()), sprache, grund);
        const auto gruppe = nummer ? ganzzahl_feld(m_f->ed_artikelgruppe,
                                                   ohne_zugriffstasten(m_f->lbl_artikelgruppe->text()), sprache, grund)
                                   : std::nullopt;
        const auto preis = gruppe ? zahl_feld(m_f->ed_preis, sprache, grund) : std::nullopt;
        // A price exists just when number and group exist as well, so this one test covers all
        // three and the dereferences below are valid. An empty price field passes as 0.0.
        if (!preis)
            return TErgebnis::fehler(grund_artikel_grenze, {grund});
        // The copy carries over what the window has no field for. For an existing article the
        // current row has to be a valid index into m_artikel, as at() does not accept -1.
        const TArtikel alt = neu ? m_neuer : m_artikel.at(aktuelle_zeile());
        TArtikel a = alt;
        a.Artikelnummer = *nummer;
        // The group is taken from its field and not from m_gruppe, so typing another number here
        // posts the article under that other group.
        a.Artikelgruppe = *gruppe;
        a.Artikelverkaufpreis = *preis;
        a.Artikelbezeichnung = m_f->ed_artikelbez->text();
        a.Einheit = m_f->ed_einheit->text();
        a.MWST = m_f->cb_mwst->currentText();
        // Without a choice the index is -1 and the value copied from alt stays. A stored number
        // that the box cannot show is posted unchanged in this way.
        if (m_f->dl_artikel2->currentIndex() >= 0)
            a.Anzeige = m_f->dl_artikel2->currentIndex();
        a.Rabattfaehig = m_f->cb_rabattfaehig->isChecked();
        const TErgebnis e = neu ? artikel_einfuegen(a, sprache) : artikel_aendern(alt, a, sprache);
        // Set after a successful post alone, so a refused record does not change which article
        // zeile_nach_speichern() looks for.
        if (e.ok())
            m_gespeichert = a.Artikelnummer;
        return e;
    }
    // Looks the article up by number, since its row can differ once the list has been read again.
    // An article posted to another group is not among the articles of this one; the loop then
    // finds nothing and the current row is used.
    int zeile_nach_speichern(bool) const override
    {
        for (int i = 0; i < m_artikel.size(); ++i)
            if (m_artikel.at(i).Artikelnummer == m_gespeichert)
                return i;
        return aktuelle_zeile();
    }
    TErgebnis satz_loeschen(int zeile) override { return artikel_entfernen(m_artikel.at(zeile), textsprache()); }
    // The same shared word for every article, so the row is not needed.
    QString loeschfrage(int) const override { return gemeinsame_woerter().loeschen; }
    // freigeben() sets the buttons of both lists, so a change of state in the articles refreshes
    // the group buttons as well.
    void zustand_geaendert() override { m_f->freigeben(); }

private:
    Tfrm_artikeldaten* m_f;
    std::optional<int> m_gruppe;
    QList<TArtikel> m_artikel;
    // The proposal behind a new article, from neu_vorbereiten() until it is posted.
    TArtikel m_neuer;
    // Number of the article posted last, 0 before the first one.
    int m_gespeichert = 0;
};

// The order of the steps matters: each grid gets its model before it is connected, the article
// list is made after its grid, and texts, empty fields and button states come when all controls
// exist. No records are read here; that waits for oeffnen().
Tfrm_artikeldaten::Tfrm_artikeldaten(QWidget* parent)
    : TDatenfenster(QStringLiteral("Tfrm_artikeldaten"), fenstername, QStringLiteral("sh_artikeldaten"), 13, parent,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter})
{
    texte().captions_setzen(liste_d(), liste_e());
    // closing posts what is typed (articles, groups, rates in turn); what cannot be posted is dropped without a word
    beim_schliessen(Schliessen::posten_sonst_verwerfen);

    // --- groups ---
    gb_artikelgruppen = new QGroupBox(this);
    gb_artikelgruppen->setObjectName(QStringLiteral("gb_artikelgruppen"));
    dgr_artikelgruppen = new QTableView(gb_artikelgruppen);
    dgr_artikelgruppen->setObjectName(QStringLiteral("dgr_artikelgruppen"));
    raster_einrichten(dgr_artikelgruppen);
    m_gruppenmodell = new QStandardItemModel(0, 2, this);
    dgr_artikelgruppen->setModel(m_gruppenmodell);
    grid_verbinden(dgr_artikelgruppen);
    // Called on the window itself, so this is the navigator of the group list. The article list
    // has one of its own, fetched further down.
    nav_artikelgruppen = navigator();
    nav_artikelgruppen->setObjectName(QStringLiteral("nav_artikelgruppen"));

    ed_gruppe = eingabe(QStringLiteral("ed_gruppe"), 11, gb_artikelgruppen);
    // The validator keeps letters out but lets an empty field or a lone "-" stand while typing, so
    // satz_speichern() still has to check the text through ganzzahl_feld().
    ed_gruppe->setValidator(new QIntValidator(ed_gruppe));
    ed_gruppe->setMaximumWidth(100);
    lbl_gruppe = beschriftung(ed_gruppe, QStringLiteral("lbl_gruppe"), gb_artikelgruppen);
    ed_gruppenbez = eingabe(QStringLiteral("ed_gruppenbez"), laenge_bezeichnung, gb_artikelgruppen);
    lbl_gruppenbez = beschriftung(ed_gruppenbez, QStringLiteral("lbl_gruppenbez"), gb_artikelgruppen);
    dl_artikel1 = anzeigewahl(QStringLiteral("dl_artikel1"), gb_artikelgruppen);
    lbl_anzeige1 = beschriftung(dl_artikel1, QStringLiteral("lbl_anzeige1"), gb_artikelgruppen);

    rg_bilder = new QGroupBox(gb_artikelgruppen);
    rg_bilder->setObjectName(QStringLiteral("rg_bilder"));
    m_bilder = new QButtonGroup(this);
    auto* bildgitter = new QGridLayout(rg_bilder);
    bildgitter->setSpacing(4);
    for (int i = 0; i < gruppenbild_anzahl; ++i) {
        auto* r = new QRadioButton(rg_bilder);
        r->setObjectName(QStringLiteral("rb_bild%1").arg(i));
        r->setIcon(gruppenbild(i));
        r->setIconSize(QSize(32, 32));
        // The id of a button is its picture number, so checkedId() can be stored in Bild as it is.
        m_bilder->addButton(r, i);
        m_bildknoepfe << r;
        // Four pictures to a row: number 6 goes to row 1, column 2.
        bildgitter->addWidget(r, i / 4, i % 4);
    }

    btn_neu = knopf(QStringLiteral("btn_neu"), gb_artikelgruppen);
    btn_uebernehmen = knopf(QStringLiteral("btn_uebernehmen"), gb_artikelgruppen);
    btn_loeschen = knopf(QStringLiteral("btn_loeschen"), gb_artikelgruppen);
    btn_cancel = knopf(QStringLiteral("btn_cancel"), gb_artikelgruppen);

    auto* gruppenfelder = new QGridLayout;
    gruppenfelder->addWidget(lbl_gruppe, 0, 0);
    gruppenfelder->addWidget(ed_gruppe, 0, 1);
    gruppenfelder->addWidget(lbl_gruppenbez, 1, 0);
    gruppenfelder->addWidget(ed_gruppenbez, 1, 1, 1, 2);
    gruppenfelder->addWidget(lbl_anzeige1, 2, 0);
    gruppenfelder->addWidget(dl_artikel1, 2, 1);
    gruppenfelder->setColumnStretch(2, 1);
    auto* gruppenknoepfe = new QHBoxLayout;
    for (QPushButton* b : {btn_neu, btn_uebernehmen, btn_loeschen, btn_cancel})
        gruppenknoepfe->addWidget(b);
    auto* gruppenspalte = new QVBoxLayout(gb_artikelgruppen);
    gruppenspalte->addWidget(nav_artikelgruppen);
    gruppenspalte->addWidget(dgr_artikelgruppen, 1);
    gruppenspalte->addLayout(gruppenfelder);
    gruppenspalte->addWidget(rg_bilder);
    gruppenspalte->addLayout(gruppenknoepfe);

    // --- articles ---
    gb_artikeln = new QGroupBox(this);
    gb_artikeln->setObjectName(QStringLiteral("gb_artikeln"));
    dgr_artikeln = new QTableView(gb_artikeln);
    dgr_artikeln->setObjectName(QStringLiteral("dgr_artikeln"));
    raster_einrichten(dgr_artikeln);
    m_artikelmodell = new QStandardItemModel(0, 6, this);
    dgr_artikeln->setModel(m_artikelmodell);
    // The new object connects itself to dgr_artikeln and fills m_artikelmodell on loading, so both
    // are set up first. The group list was connected earlier, which is why satz_zeigen() and
    // freigeben() test this pointer before using it.
    m_artikelteil = std::make_unique<TArtikelteil>(this);
    nav_artikeln = m_artikelteil->navigator();
    nav_artikeln->setObjectName(QStringLiteral("nav_artikeln"));

    ed_artikel = eingabe(QStringLiteral("ed_artikel"), 11, gb_artikeln);
    ed_artikel->setValidator(new QIntValidator(ed_artikel));
    lbl_artikel = beschriftung(ed_artikel, QStringLiteral("lbl_artikel"), gb_artikeln);
    ed_artikelbez = eingabe(QStringLiteral("ed_artikelbez"), laenge_bezeichnung, gb_artikeln);
    lbl_artikelbez = beschriftung(ed_artikelbez, QStringLiteral("lbl_artikelbez"), gb_artikeln);
    ed_artikelgruppe = eingabe(QStringLiteral("ed_artikelgruppe"), 11, gb_artikeln);
    ed_artikelgruppe->setValidator(new QIntValidator(ed_artikelgruppe));
    lbl_artikelgruppe = beschriftung(ed_artikelgruppe, QStringLiteral("lbl_artikelgruppe"), gb_artikeln);
    // Has no validator, so any text can be typed; zahl_feld() decides on posting whether it is a
    // price.
    ed_preis = eingabe(QStringLiteral("ed_preis"), 15, gb_artikeln);
    ed_preis->setAlignment(Qt::AlignRight);
    lbl_preis = beschriftung(ed_preis, QStringLiteral("lbl_preis"), gb_artikeln);
    ed_einheit = eingabe(QStringLiteral("ed_einheit"), laenge_einheit, gb_artikeln);
    lbl_einheit = beschriftung(ed_einheit, QStringLiteral("lbl_einheit"), gb_artikeln);
    // Editable, so that a letter can be typed; only "A", "B" and "C" are posted.
    cb_mwst = new QComboBox(gb_artikeln);
    cb_mwst->setObjectName(QStringLiteral("cb_mwst"));
    cb_mwst->setEditable(true);
    // With the default policy, pressing Enter on a typed letter would add it to the list of
    // choices.
    cb_mwst->setInsertPolicy(QComboBox::NoInsert);
    cb_mwst->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The line edit exists only because setEditable(true) came first; before that lineEdit()
    // returns null.
    cb_mwst->lineEdit()->setMaxLength(1);
    // no completion: a typed "a" must stay "a" and be refused, not become "A"
    cb_mwst->setCompleter(nullptr);
    cb_mwst->setMaximumWidth(70);
    lbl_mwst = beschriftung(cb_mwst, QStringLiteral("lbl_mwst"), gb_artikeln);
    dl_artikel2 = anzeigewahl(QStringLiteral("dl_artikel2"), gb_artikeln);
    lbl_anzeige2 = beschriftung(dl_artikel2, QStringLiteral("lbl_anzeige2"), gb_artikeln);
    cb_rabattfaehig = new QCheckBox(gb_artikeln);
    cb_rabattfaehig->setObjectName(QStringLiteral("cb_rabattfaehig"));

    btn_neu_a = knopf(QStringLiteral("btn_neu_a"), gb_artikeln);
    btn_uebernehmen_a = knopf(QStringLiteral("btn_uebernehmen_a"), gb_artikeln);
    btn_loeschen_a = knopf(QStringLiteral("btn_loeschen_a"), gb_artikeln);
    btn_cancel_a = knopf(QStringLiteral("btn_cancel_a"), gb_artikeln);

    auto* artikelfelder = new QGridLayout;
    artikelfelder->addWidget(lbl_artikel, 0, 0);
    artikelfelder->addWidget(ed_artikel, 0, 1);
    artikelfelder->addWidget(lbl_artikelgruppe, 0, 2);
    artikelfelder->addWidget(ed_artikelgruppe, 0, 3);
    artikelfelder->addWidget(lbl_artikelbez, 1, 0);
    artikelfelder->addWidget(ed_artikelbez, 1, 1, 1, 3);
    artikelfelder->addWidget(lbl_preis, 2, 0);
    artikelfelder->addWidget(ed_preis, 2, 1);
    artikelfelder->addWidget(lbl_einheit, 2, 2);
    artikelfelder->addWidget(ed_einheit, 2, 3);
    artikelfelder->addWidget(lbl_mwst, 3, 0);
    artikelfelder->addWidget(cb_mwst, 3, 1);
    artikelfelder->addWidget(lbl_anzeige2, 3, 2);
    artikelfelder->addWidget(dl_artikel2, 3, 3);
    artikelfelder->addWidget(cb_rabattfaehig, 4, 1, 1, 3);
    artikelfelder->setColumnStretch(1, 1);
    artikelfelder->setColumnStretch(3, 1);
    auto* artikelknoepfe = new QHBoxLayout;
    for (QPushButton* b : {btn_neu_a, btn_uebernehmen_a, btn_loeschen_a, btn_cancel_a})
        artikelknoepfe->addWidget(b);
    auto* artikelspalte = new QVBoxLayout(gb_artikeln);
    artikelspalte->addWidget(nav_artikeln);
    artikelspalte->addWidget(dgr_artikeln, 1);
    artikelspalte->addLayout(artikelfelder);
    artikelspalte->addLayout(artikelknoepfe);

    // --- VAT rates and the bottom row ---
    gb_mwst = new QGroupBox(this);
    gb_mwst->setObjectName(QStringLiteral("gb_mwst"));
    ed_mwst_a = satzfeld(QStringLiteral("ed_mwst_a"), gb_mwst);
    ed_mwst_b = satzfeld(QStringLiteral("ed_mwst_b"), gb_mwst);
    ed_mwst_c = satzfeld(QStringLiteral("ed_mwst_c"), gb_mwst);
    auto* saetze = new QGridLayout(gb_mwst);
    const std::pair<const char*, QDoubleSpinBox*> satzzeilen[] = {{"A", ed_mwst_a}, {"B", ed_mwst_b}, {"C", ed_mwst_c}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QLatin1String(satzzeilen[i].first), gb_mwst);
        // The names follow the letter: "B" gives lbl_mwst_b.
        l->setObjectName(QStringLiteral("lbl_mwst_") + QString::fromLatin1(satzzeilen[i].first).toLower());
        l->setBuddy(satzzeilen[i].second);
        saetze->addWidget(l, i, 0);
        saetze->addWidget(satzzeilen[i].second, i, 1);
        saetze->addWidget(new QLabel(QStringLiteral("%"), gb_mwst), i, 2);
    }

    cb_artikelgruppe = new QCheckBox(this);
    cb_artikelgruppe->setObjectName(QStringLiteral("cb_artikelgruppe"));
    // A starting value; oeffnen() replaces it with the stored choice.
    cb_artikelgruppe->setChecked(true);
    cb_artikel = new QCheckBox(this);
    cb_artikel->setObjectName(QStringLiteral("cb_artikel"));
    cb_artikel->setChecked(true);
    btn_hilfe = knopf(QStringLiteral("btn_hilfe"), this);
    btn_schliessen = knopf(QStringLiteral("btn_schliessen"), this);

    auto* automatik = new QVBoxLayout;
    automatik->addWidget(cb_artikelgruppe);
    automatik->addWidget(cb_artikel);
    automatik->addStretch();
    auto* unten = new QHBoxLayout;
    unten->addWidget(gb_mwst);
    unten->addSpacing(12);
    unten->addLayout(automatik);
    unten->addStretch();
    auto* schluss = new QVBoxLayout;
    schluss->addStretch();
    schluss->addWidget(btn_hilfe);
    schluss->addWidget(btn_schliessen);
    unten->addLayout(schluss);

    auto* oben = new QHBoxLayout;
    oben->addWidget(gb_artikelgruppen, 2);
    oben->addWidget(gb_artikeln, 3);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben, 1);
    haupt->addLayout(unten);

    // --- wiring ---
    for (QLineEdit* e : {ed_gruppe, ed_gruppenbez})
        connect(e, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
    // These signals, like textEdited above, are sent for actions of the user and not when code
    // sets a value. Filling the fields with a record therefore does not mark it as changed, which
    // valueChanged-like signals such as textChanged would do.
    connect(dl_artikel1, &QComboBox::activated, this, &TDatenfenster::geaendert);
    connect(m_bilder, &QButtonGroup::idClicked, this, &TDatenfenster::geaendert);
    const auto artikel_geaendert = [this] { m_artikelteil->geaendert(); };
    for (QLineEdit* e : {ed_artikel, ed_artikelbez, ed_artikelgruppe, ed_preis, ed_einheit, cb_mwst->lineEdit()})
        connect(e, &QLineEdit::textEdited, this, artikel_geaendert);
    // A rate picked from the list does not raise textEdited of the line edit, so both ways of
    // changing the box are connected.
    connect(cb_mwst, &QComboBox::activated, this, artikel_geaendert);
    connect(dl_artikel2, &QComboBox::activated, this, artikel_geaendert);
    connect(cb_rabattfaehig, &QCheckBox::clicked, this, artikel_geaendert);

    connect(btn_neu, &QPushButton::clicked, this, &Tfrm_artikeldaten::gruppe_neu);
    connect(btn_uebernehmen, &QPushButton::clicked, this, &Tfrm_artikeldaten::gruppe_uebernehmen);
    connect(btn_loeschen, &QPushButton::clicked, this, &Tfrm_artikeldaten::gruppe_loeschen);
    connect(btn_cancel, &QPushButton::clicked, this, &Tfrm_artikeldaten::gruppe_abbrechen);
    connect(btn_neu_a, &QPushButton::clicked, this, &Tfrm_artikeldaten::artikel_neu);
    connect(btn_uebernehmen_a, &QPushButton::clicked, this, &Tfrm_artikeldaten::artikel_uebernehmen);
    connect(btn_loeschen_a, &QPushButton::clicked, this, &Tfrm_artikeldaten::artikel_loeschen);
    connect(btn_cancel_a, &QPushButton::clicked, this, &Tfrm_artikeldaten::artikel_abbrechen);

    for (QDoubleSpinBox* s : {ed_mwst_a, ed_mwst_b, ed_mwst_c}) {
        // valueChanged also comes when oeffnen() puts the stored rates into the fields. m_zeigen
        // is set meanwhile, so that they do not count as typed.
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_zeigen)
                m_mwst_geaendert = true;
        });
        // a rate counts from the moment it is typed, for every later receipt
        connect(s, &QDoubleSpinBox::editingFinished, this, [this] { mwst_posten(false); });
    }
    connect(btn_hilfe, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    connect(btn_schliessen, &QPushButton::clicked, this, &TDatenfenster::reject);

    texte_setzen();
    // No record is shown yet, so both sets of fields start empty and disabled until a row or a
    // proposal is passed in.
    gruppenfelder_zeigen(nullptr);
    artikelfelder_zeigen(nullptr);
    freigeben();
    resize(1060, 700);
    // from now on a language applied to this window sets the shared words
    m_gebaut = true;
    sprachverwaltung().anmelden(this);
}

// here, where the article list's class is complete
Tfrm_artikeldaten::~Tfrm_artikeldaten() = default;

// Puts all texts into the existing controls and can be run again for another language. It touches
// both navigators and every button, so it must not be called before the constructor has made them.
void Tfrm_artikeldaten::texte_setzen()
{
    // The new, delete, apply and cancel buttons of many windows take their
    // words from this window's navigator hints when a language is applied.
    const QStringList& hinweise = texte().hints.aktiv;
    // Index 8 is the highest one read, so nine hints are needed; with a shorter list the shared
    // words stay as they are. The first run, from the constructor, is kept out by m_gebaut.
    if (m_gebaut && hinweise.size() > 8) {
        TGemeinsameWoerter& w = gemeinsame_woerter();
        w.add = hinweise.at(4);
        w.loeschen = hinweise.at(5);
        w.apply = hinweise.at(7);
        w.cancel = hinweise.at(8);
    }
    nav_artikelgruppen->hinweise_setzen(hinweise);
    nav_artikeln->hinweise_setzen(hinweise);

    setWindowTitle(tx(z_caption));
    gb_artikelgruppen->setTitle(tx(z_gruppenkopf));
    gb_artikeln->setTitle(tx(z_artikelkopf));
    dgr_artikelgruppen->setAccessibleName(tx(z_gruppenkopf));
    dgr_artikeln->setAccessibleName(tx(z_artikelkopf));
    // the labels of the fields copy the titles of the grid columns
    lbl_gruppe->setText(tx(z_gruppe));
    lbl_gruppenbez->setText(tx(z_gruppenbez));
    lbl_artikel->setText(tx(z_artikel));
    lbl_artikelbez->setText(tx(z_artikelbez));
    lbl_artikelgruppe->setText(tx(z_gruppe));
    lbl_preis->setText(tx(z_preis));
    lbl_einheit->setText(tx(z_einheit));
    lbl_mwst->setText(gemeinsame_woerter().tax);
    cb_artikelgruppe->setText(tx(z_gruppe_auto));
    cb_artikel->setText(tx(z_artikel_auto));
    btn_hilfe->setText(tx(z_hilfe));
    btn_schliessen->setText(tx(z_schliessen));
    spaltentitel_setzen();

    // Read after the block above has updated the shared words, so this window's own buttons show
    // the new ones at once.
    const TGemeinsameWoerter& w = gemeinsame_woerter();
    for (QPushButton* b : {btn_neu, btn_neu_a})
        b->setText(w.add);
    for (QPushButton* b : {btn_uebernehmen, btn_uebernehmen_a})
        b->setText(w.apply);
    for (QPushButton* b : {btn_loeschen, btn_loeschen_a})
        b->setText(w.loeschen);
    for (QPushButton* b : {btn_cancel, btn_cancel_a})
        b->setText(w.cancel);

    // built-in texts, German for language 0 and English otherwise
    const int sprache = textsprache();
    cb_rabattfaehig->setText(dt_en(sprache, QStringLiteral("Rabattfähig"), QStringLiteral("discountable")));
    const QString anzeige = dt_en(sprache, QStringLiteral("Anzeige"), QStringLiteral("Offered"));
    lbl_anzeige1->setText(anzeige);
    lbl_anzeige2->setText(anzeige);
    rg_bilder->setTitle(dt_en(sprache, QStringLiteral("Bild"), QStringLiteral("Picture")));
    // The buttons were added in the order of their picture numbers, so i serves for both. They
    // carry just an icon, which leaves the tooltip and the accessible name to say what it shows.
    for (int i = 0; i < m_bildknoepfe.size(); ++i) {
        const QString name = gruppenbild_name(i, sprache);
        m_bildknoepfe[i]->setAccessibleName(name);
        m_bildknoepfe[i]->setToolTip(name);
    }
    gb_mwst->setTitle(QStringLiteral("Tax/Mwst"));
    // The letter comes from the end of the object name: ed_mwst_b gives "Tax/Mwst B". Renaming
    // these fields would change what is read out.
    for (QDoubleSpinBox* s : {ed_mwst_a, ed_mwst_b, ed_mwst_c})
        s->setAccessibleName(QStringLiteral("Tax/Mwst ") + s->objectName().right(1).toUpper());
}

void Tfrm_artikeldaten::spaltentitel_setzen()
{
    // value() returns an empty text for a missing entry, so a list that is too short gives blank
    // titles and no failed access.
    const QStringList& t = texte().sh.aktiv;
    m_gruppenmodell->setHorizontalHeaderLabels({t.value(z_gruppe), t.value(z_gruppenbez)});
    // The order has to match the cells that liste_laden() of the article list appends: number,
    // name, group, price, unit, tax.
    m_artikelmodell->setHorizontalHeaderLabels({t.value(z_artikel), t.value(z_artikelbez), t.value(z_gruppe),
                                                t.value(z_preis), t.value(z_einheit), gemeinsame_woerter().tax});
}

// Refers to the list inside the article part, whose content is replaced at each load; take a copy
// to keep it longer.
const QList<TArtikel>& Tfrm_artikeldaten::artikel() const
{
    return m_artikelteil->artikel();
}

void Tfrm_artikeldaten::showEvent(QShowEvent* e)
{
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. Opening again then would read everything anew in the middle of an edit.
    if (!e->spontaneous())
        oeffnen();
    TDatenfenster::showEvent(e);
}

void Tfrm_artikeldaten::oeffnen()
{
    auto s = registry();
    s->beginGroup(fenstergruppe(fenstername));
    cb_artikelgruppe->setChecked(s->value(QStringLiteral("cb_artikelgruppe"), true).toBool());
    cb_artikel->setChecked(s->value(QStringLiteral("cb_artikel"), true).toBool());
    s->endGroup();
    fensterposition_laden(this, fenstername);
    sicher(QString(), [this] {
        const TMwstSaetze saetze = mwst_saetze_lesen();
        // Set before the first setValue(), because each of the three calls can raise valueChanged
        // and would otherwise mark the rates as changed.
        m_zeigen = true;
        ed_mwst_a->setValue(saetze.a);
        ed_mwst_b->setValue(saetze.b);
        ed_mwst_c->setValue(saetze.c);
    });
    // Reset outside the block given to sicher(), so that it also happens when reading the rates
    // ends the block early.
    m_zeigen = false;
    m_mwst_geaendert = false;
    // Has to be true before starten(): freigeben() reads it for the new and delete buttons, and
    // neu_vorbereiten() refuses while it is false.
    m_offen = true;
    starten();
    dgr_artikelgruppen->setFocus();
}

void Tfrm_artikeldaten::liste_laden()
{
    // As with the articles, list and grid rows run in parallel, and a row number is used directly
    // as an index into m_gruppen.
    m_gruppen = gruppen_lesen();
    m_gruppenmodell->setRowCount(0);
    for (const TArtikelgruppe& g : std::as_const(m_gruppen))
        m_gruppenmodell->appendRow(
            {zelle(QString::number(g.Artikelgruppe), true), zelle(g.Artikelgruppebezeichnung)});
    dgr_artikelgruppen->resizeColumnToContents(0);
}

void Tfrm_artikeldaten::satz_zeigen(int zeile)
{
    gruppenfelder_zeigen(zeile >= 0 ? &m_gruppen.at(zeile) : nullptr);
    // the article list follows the group; an article being typed stays as it is
    const std::optional<int> gruppe = zeile >= 0 ? std::optional<int>(m_gruppen.at(zeile).Artikelgruppe) : std::nullopt;
    // With no article edit open the list is read again, even for the same group. While an article
    // of group 3 is being typed, showing group 3 again changes nothing, but showing group 4 makes
    // the numbers differ and the articles are read. The first test covers the time before the
    // article list exists.
    if (m_artikelteil && (!m_artikelteil->geaendert_offen() || gruppe != m_artikelteil->gruppe()))
        m_artikelteil->gruppe_setzen(gruppe);
}

bool Tfrm_artikeldaten::neu_vorbereiten()
{
    if (!m_offen)
        return false;
    // Kept as a member because satz_speichern() needs it as the old record of a new group.
    m_neue_gruppe = artikelgruppe_vorschlag();
    gruppenfelder_zeigen(&m_neue_gruppe);
    dgr_artikelgruppen->selectionModel()->clearSelection();
    // with the number set automatically the name comes next; otherwise the number may be typed over
    QLineEdit* ziel = cb_artikelgruppe->isChecked() ? ed_gruppenbez : ed_gruppe;
    ziel->setFocus();
    ziel->selectAll();
    return true;
}

TErgebnis Tfrm_artikeldaten::satz_speichern(bool neu)
{
    const int sprache = textsprache();
    QString grund;
    // The label text names the field in the message for an empty value, without the mark of its
    // access key.
    const auto nummer = ganzzahl_feld(ed_gruppe, ohne_zugriffstasten(lbl_gruppe->text()), sprache, grund);
    if (!nummer)
        return TErgebnis::fehler(grund_artikel_grenze, {grund});
    // As with the articles, the copy keeps what has no field, and an existing group needs a valid
    // current row.
    const TArtikelgruppe alt = neu ? m_neue_gruppe : m_gruppen.at(aktuelle_zeile());
    TArtikelgruppe g = alt;
    g.Artikelgruppe = *nummer;
    g.Artikelgruppebezeichnung = ed_gruppenbez->text();
    if (dl_artikel1->currentIndex() >= 0)
        g.Anzeige = dl_artikel1->currentIndex();
    // No checked button gives -1, and g keeps the number copied from alt: a stored 20 shows no
    // picture and is posted as 20 again.
    if (m_bilder->checkedId() >= 0)
        g.Bild = m_bilder->checkedId();
    // A change gets both states, since the number itself may have been edited: 3 typed over with 5
    // arrives as alt with 3 and g with 5.
    const TErgebnis e = neu ? artikelgruppe_einfuegen(g, sprache) : artikelgruppe_aendern(alt, g, sprache);
    if (e.ok())
        m_gespeichert = g.Artikelgruppe;
    return e;
}

int Tfrm_artikeldaten::zeile_nach_speichern(bool) const
{
    // the posted group stays selected, also under a new number
    for (int i = 0; i < m_gruppen.size(); ++i)
        if (m_gruppen.at(i).Artikelgruppe == m_gespeichert)
            return i;
    // Reached if no group has the posted number; the selection then stays at the current row.
    return aktuelle_zeile();
}

TErgebnis Tfrm_artikeldaten::satz_loeschen(int zeile)
{
    return artikelgruppe_entfernen(m_gruppen.at(zeile), textsprache());
}

QString Tfrm_artikeldaten::loeschfrage(int) const
{
    return gemeinsame_woerter().loeschen;
}

void Tfrm_artikeldaten::gruppenfelder_zeigen(const TArtikelgruppe* g)
{
    ed_gruppe->setText(g ? QString::number(g->Artikelgruppe) : QString());
    ed_gruppenbez->setText(g ? g->Artikelgruppebezeichnung : QString());
    // A stored number outside the list becomes -1 and leaves the box blank: with three entries, 0
    // to 2 are shown and 3 is not. satz_speichern() does not overwrite the stored value in that
    // case.
    dl_artikel1->setCurrentIndex(g && g->Anzeige >= 0 && g->Anzeige < dl_artikel1->count() ? g->Anzeige : -1);
    // a picture number outside 0..15 shows no choice and is kept as stored
    m_bilder->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is off
    // during this loop. Otherwise the picture of the group shown before would stay marked for one
    // that has no valid picture.
    for (QRadioButton* r : std::as_const(m_bildknoepfe))
        r->setChecked(false);
    m_bilder->setExclusive(true);
    if (g && g->Bild >= 0 && g->Bild < m_bildknoepfe.size())
        m_bildknoepfe[g->Bild]->setChecked(true);
    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced. Disabling rg_bilder disables the picture buttons inside it too.
    for (QWidget* w : std::initializer_list<QWidget*>{ed_gruppe, ed_gruppenbez, dl_artikel1, rg_bilder})
        w->setEnabled(g != nullptr);
}

void Tfrm_artikeldaten::artikelfelder_zeigen(const TArtikel* a)
{
    ed_artikel->setText(a ? QString::number(a->Artikelnummer) : QString());
    ed_artikelbez->setText(a ? a->Artikelbezeichnung : QString());
    ed_artikelgruppe->setText(a ? QString::number(a->Artikelgruppe) : QString());
    // Two decimals and no thousands separators: 1234.5 appears as 1234.50 or 1234,50, depending on
    // the locale.
    ed_preis->setText(a ? zahl_text(a->Artikelverkaufpreis, 2) : QString());
    ed_einheit->setText(a ? a->Einheit : QString());
    // Sets the text and not an index, so a stored letter that is not in the list is still shown.
    // satz_speichern() reads the same text back through currentText().
    cb_mwst->setEditText(a ? a->MWST : QString());
    dl_artikel2->setCurrentIndex(a && a->Anzeige >= 0 && a->Anzeige < dl_artikel2->count() ? a->Anzeige : -1);
    cb_rabattfaehig->setChecked(a && a->Rabattfaehig);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_artikel, ed_artikelbez, ed_artikelgruppe, ed_preis,
                                                      ed_einheit, cb_mwst, dl_artikel2, cb_rabattfaehig})
        w->setEnabled(a != nullptr);
}

void Tfrm_artikeldaten::freigeben()
{
    // Can be reached while the constructor is still at work, before there is an article list to
    // ask. The constructor calls this method again at its end, when all buttons exist.
    if (!m_artikelteil)
        return;
    const TArtikelteil& a = *m_artikelteil;
    btn_neu->setEnabled(m_offen);
    btn_uebernehmen->setEnabled(geaendert_offen());
    btn_cancel->setEnabled(geaendert_offen());
    // Delete is also open for a group that is still being typed: with no groups stored it is off,
    // and it comes on once a new one has been started.
    btn_loeschen->setEnabled(m_offen && (!m_gruppen.isEmpty() || zustand() == Zustand::einfuegen));
    // Needs a selected group, the same condition that neu_vorbereiten() of the article list
    // checks.
    btn_neu_a->setEnabled(m_offen && a.gruppe().has_value());
    btn_uebernehmen_a->setEnabled(a.geaendert_offen());
    btn_cancel_a->setEnabled(a.geaendert_offen());
    btn_loeschen_a->setEnabled(m_offen && (!a.artikel().isEmpty() || a.zustand() == Zustand::einfuegen));
}

// The group buttons call the list methods of the window itself, the article buttons further down
// the same methods of m_artikelteil.
void Tfrm_artikeldaten::gruppe_neu()
{
    neu();
}

void Tfrm_artikeldaten::gruppe_uebernehmen()
{
    if (!geaendert_offen())
        return;
    // The focus moves on after a successful post, ready for the next group. After a refusal it is
    // not moved here.
    if (anwenden())
        btn_neu->setFocus();
}

void Tfrm_artikeldaten::gruppe_loeschen()
{
    loeschen();
}

void Tfrm_artikeldaten::gruppe_abbrechen()
{
    abbrechen();
}

void Tfrm_artikeldaten::artikel_neu()
{
    m_artikelteil->neu();
}

void Tfrm_artikeldaten::artikel_uebernehmen()
{
    if (!m_artikelteil->geaendert_offen())
        return;
    if (m_artikelteil->anwenden())
        btn_neu_a->setFocus();
}

void Tfrm_artikeldaten::artikel_loeschen()
{
    m_artikelteil->loeschen();
}

void Tfrm_artikeldaten::artikel_abbrechen()
{
    m_artikelteil->abbrechen();
}

// Returns true also when there was nothing to post, so false means that writing failed. With still
// a database error is swallowed here; without it the write goes through sicher(). editingFinished
// comes even if nothing was typed, and the first test ends those calls.
bool Tfrm_artikeldaten::mwst_posten(bool still)
{
    if (!m_mwst_geaendert)
        return true;
    // The three rates are written together, even if one alone was changed.
    const TMwstSaetze saetze{ed_mwst_a->value(), ed_mwst_b->value(), ed_mwst_c->value()};
    bool ok = false;
    if (still) {
        try {
            mwst_saetze_schreiben(saetze);
            ok = true;
        } catch (const TDatenbankfehler&) {
            // dropped without a word, as a pending edit on closing
        }
    } else {
        ok = sicher(QString(), [&saetze] { mwst_saetze_schreiben(saetze); });
    }
    // After a failure the mark stays, so the next time one of the fields is left the rates are
    // tried again.
    if (ok)
        m_mwst_geaendert = false;
    return ok;
}

void Tfrm_artikeldaten::done(int ergebnis)
{
    // the lists have been posted or dropped on the way here; the rates come last
    if (m_offen) {
        // Cleared first, so a second call without a new oeffnen() skips this block and stores
        // nothing twice.
        m_offen = false;
        // The window is going away, so rates that could not be written are given up; a mark left
        // standing would count them as still pending.
        if (!mwst_posten(true))
            m_mwst_geaendert = false;
        // Group and keys are those that oeffnen() reads, so the two check boxes come back as they
        // were left.
        auto s = registry();
        s->beginGroup(fenstergruppe(fenstername));
        s->setValue(QStringLiteral("cb_artikelgruppe"), cb_artikelgruppe->isChecked());
        s->setValue(QStringLiteral("cb_artikel"), cb_artikel->isChecked());
        s->endGroup();
        fensterposition_speichern(this, fenstername);
    }
    TDatenfenster::done(ergebnis);
}
