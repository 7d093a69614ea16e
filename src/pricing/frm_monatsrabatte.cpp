/*
 * Shows the hours played per member since a chosen number of days ago and, on request, the single
 * play records of one member. Showing the window loads the stored settings first and then
 * calculates once; the button and a change of sort order calculate again. Calculating refills the
 * member model, whose first column carries the member number that details_zeigen uses for its own
 * query. The details are emptied whenever the current row changes, so they belong to the selected
 * member. Settings are written back in done, while the window is still visible.
 */
#include "pricing/frm_monatsrabatte.h"
#include "core/hilfe.h"

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/haushalt.h"
#include "core/programmwerte.h"
#include "core/sicher.h"
#include "core/sprachen.h"
#include "core/texte.h"
#include "core/uhr.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>


namespace {
const QString fenstername = QStringLiteral("frm_monatsrabatte");
// The leading slash separates the value name from the group that fenstergruppe returns.
const QString reg_sortierung = QStringLiteral("/rg_sortierung");
const QString reg_berechnetage = QStringLiteral("/ed_berechnetage");

// Lines of sh_monatsrabatte
enum Zeile {
    // These numbers are positions in liste_d and liste_e. A new line needs an entry at the same
    // place in both lists and a higher count than the 18 passed to TSprachfenster in the
    // constructor.
    z_caption = 0,
    z_spielzeit_in = 1,
    z_tagen = 2,
    z_rueckschau = 3,
    z_neuberechnen = 4,
    z_sortierung = 5,
    z_nach_nummer = 6,
    z_nachname = 7, // the sort item and the column
    z_spieldauer = 8,
    z_nummer = 9,
    z_vorname = 10,
    z_stunden = 11,
    z_monatsrabatt = 12,
    z_details = 13,
    z_spieldatum = 14,
    z_archiv = 15,
    z_hilfe = 16,
    z_schliessen = 17,
};

// German default texts, built on the first call and then kept. The ampersands mark access keys;
// texte_setzen strips them where a text serves as a title or accessible name.
const QStringList& liste_d()
{
    static const QStringList l{"Monatsrabatte Übersicht",
                               "Spielzeit in den letzten",
                               "Tagen",
                               "Rückschau bis zu einem Jahr möglich",
                               "&neu berechnen",
                               "Sortierung",
                               "Mitgliedsnummer",
                               "Nachname",
                               "Spieldauer",
                               "Nummer",
                               "Vorname",
                               "Spielzeit in Std.",
                               "Monatsrabatt",
                               "&Detaildaten für gewähltes Mitglied anzeigen",
                               "Spieldatum",
                               "Datenarchivierungsdauer (Tage 40-366)",
                               "&Hilfe",
                               "S&chließen"};
    return l;
}

// English default texts, line for line in the order of liste_d, because both are read with the
// same Zeile index.
const QStringList& liste_e()
{
    static const QStringList l{"Monthly discounts overview",
                               "Playing time in the last",
                               "days",
                               "Look back up to one year",
                               "&recalculate",
                               "Sort order",
                               "Member number",
                               "Last name",
                               "Playing time",
                               "Number",
                               "First name",
                               "Playing time in h",
                               "Monthly discount",
                               "show &details of the selected member",
                               "Date of play",
                               "Data archiving period (days 40-366)",
                               "&Help",
                               "&close"};
    return l;
}

// Makes a right-aligned cell that shows two decimals in the user's locale, so 2.5 reads 2,50 in
// German, and keeps the unrounded value under Qt::UserRole. The caller owns the item until it is
// appended to a model.
QStandardItem* zahl(double wert)
{
    auto* i = new QStandardItem(QLocale().toString(wert, 'f', 2));
    i->setData(wert, Qt::UserRole);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Common set-up of both lists: read-only, with one whole row selected at a time, so a click in any
// column picks the member or record of that row.
void tabelle_einrichten(QTableView* t)
{
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    t->horizontalHeader()->setStretchLastSection(true);
}
}

// Builds all widgets, then connects the signals, then sets the texts. The stored settings are not
// read here but on showing, so the values set below are only starting values.
Tfrm_monatsrabatte::Tfrm_monatsrabatte(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_monatsrabatte"), fenstername, QStringLiteral("sh_monatsrabatte"), 18)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The default texts must be in place before texte_setzen at the end of the constructor reads
    // them through tx.
    texte().captions_setzen(liste_d(), liste_e());

    // --- look-back and recalculation ---
    lbl_berechnetage = new QLabel(this);
    lbl_berechnetage->setObjectName(QStringLiteral("lbl_berechnetage"));
    ed_berechnetage = new QSpinBox(this);
    ed_berechnetage->setObjectName(QStringLiteral("ed_berechnetage"));
    // With 0 the look-back begins at the present moment; 366 covers a full leap year.
    ed_berechnetage->setRange(0, 366);
    ed_berechnetage->setValue(30);
    ed_berechnetage->setAlignment(Qt::AlignRight);
    lbl_berechnetage->setBuddy(ed_berechnetage);
    lbl_tagen = new QLabel(this);
    lbl_tagen->setObjectName(QStringLiteral("lbl_tagen"));
    lbl_rueckschau = new QLabel(this);
    lbl_rueckschau->setObjectName(QStringLiteral("lbl_rueckschau"));
    QFont klein = lbl_rueckschau->font();
    klein.setItalic(true);
    lbl_rueckschau->setFont(klein);
    btn_neuberechnen = new QPushButton(this);
    btn_neuberechnen->setObjectName(QStringLiteral("btn_neuberechnen"));
    btn_neuberechnen->setAutoDefault(false);

    auto* rueckschau = new QHBoxLayout;
    rueckschau->addWidget(lbl_berechnetage);
    rueckschau->addWidget(ed_berechnetage);
    rueckschau->addWidget(lbl_tagen);
    rueckschau->addSpacing(12);
    rueckschau->addWidget(btn_neuberechnen);
    rueckschau->addStretch();

    // --- sort order ---
    rg_sortierung = new QGroupBox(this);
    rg_sortierung->setObjectName(QStringLiteral("rg_sortierung"));
    auto* gruppe = new QButtonGroup(this);
    auto* sortierung_zeile = new QHBoxLayout(rg_sortierung);
    // The button ids 0 to 2 double as the values of TMonatsrabattSortierung and as the stored
    // setting. Their order must therefore match the enumeration and the texts set in texte_setzen.
    for (int i = 0; i < 3; ++i) {
        rb_sortierung[i] = new QRadioButton(rg_sortierung);
        rb_sortierung[i]->setObjectName(QStringLiteral("rg_sortierung_%1").arg(i));
        gruppe->addButton(rb_sortierung[i], i);
        sortierung_zeile->addWidget(rb_sortierung[i]);
    }
    sortierung_zeile->addStretch();
    // Checked before the signals are connected, so this does not start a calculation.
    rb_sortierung[int(TMonatsrabattSortierung::nachname)]->setChecked(true);

    // --- the list per member and the details of one ---
    m_mitglieder = new QStandardItemModel(0, 5, this);
    dgr_mitglieder = new QTableView(this);
    dgr_mitglieder->setObjectName(QStringLiteral("dgr_mitglieder"));
    dgr_mitglieder->setModel(m_mitglieder);
    tabelle_einrichten(dgr_mitglieder);
    dgr_mitglieder->setMinimumSize(520, 280);

    btn_details = new QPushButton(this);
    btn_details->setObjectName(QStringLiteral("btn_details"));
    btn_details->setAutoDefault(false);
    m_details = new QStandardItemModel(0, 2, this);
    dgr_details = new QTableView(this);
    dgr_details->setObjectName(QStringLiteral("dgr_details"));
    dgr_details->setModel(m_details);
    tabelle_einrichten(dgr_details);
    dgr_details->setMinimumWidth(260);

    // --- archive duration, read by the start-up housekeeping ---
    lbl_tage = new QLabel(this);
    lbl_tage->setObjectName(QStringLiteral("lbl_tage"));
    ed_tage = new QSpinBox(this);
    ed_tage->setObjectName(QStringLiteral("ed_tage"));
    ed_tage->setRange(40, 366);
    ed_tage->setValue(40);
    ed_tage->setAlignment(Qt::AlignRight);
    lbl_tage->setBuddy(ed_tage);

    btn_hilfe = new QPushButton(this);
    btn_hilfe->setObjectName(QStringLiteral("btn_hilfe"));
    btn_hilfe->setAutoDefault(false);
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(btn_details);
    rechts->addWidget(dgr_details, 1);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(dgr_mitglieder, 3);
    mitte->addLayout(rechts, 2);
    auto* unten = new QHBoxLayout;
    unten->addWidget(lbl_tage);
    unten->addWidget(ed_tage);
    unten->addStretch();
    unten->addWidget(btn_hilfe);
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(rueckschau);
    haupt->addWidget(lbl_rueckschau);
    haupt->addWidget(rg_sortierung);
    haupt->addLayout(mitte, 1);
    haupt->addLayout(unten);

    connect(btn_neuberechnen, &QPushButton::clicked, this, &Tfrm_monatsrabatte::berechnen);
    // Changing the choice reports two toggles, one button going off and one going on; only the
    // second calculates. While einstellungen_laden runs, m_laedt holds this back.
    connect(gruppe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an && !m_laedt)
            berechnen();
    });
    connect(btn_details, &QPushButton::clicked, this, &Tfrm_monatsrabatte::details_zeigen);
    connect(dgr_mitglieder, &QTableView::doubleClicked, this, &Tfrm_monatsrabatte::details_zeigen);
    // Details of the previously selected member must not stay beside another one. The connection
    // has to follow setModel, because setting a model gives the view a new selection model.
    connect(dgr_mitglieder->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { m_details->removeRows(0, m_details->rowCount()); });
    connect(btn_hilfe, &QPushButton::clicked, this, [] {
        hilfe_zeigen(0);
    });
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_monatsrabatte::reject);

    // Needs every widget and both models to exist already. Called from the constructor, it runs
    // this class's own version even if a derived class overrides it.
    texte_setzen();
    enter_als_tab(this);
    resize(900, 520);
}

// Signs off from the language administration while the widgets and the base classes are still
// intact.
Tfrm_monatsrabatte::~Tfrm_monatsrabatte()
{
    sprachverwaltung().abmelden(this);
}

// Only overwrites texts, so it can be repeated after a change of language without touching the
// rows, the selection or the entered numbers.
void Tfrm_monatsrabatte::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(z_caption)));
    lbl_berechnetage->setText(tx(z_spielzeit_in));
    lbl_tagen->setText(tx(z_tagen));
    lbl_rueckschau->setText(tx(z_rueckschau));
    ed_berechnetage->setToolTip(tx(z_rueckschau));
    btn_neuberechnen->setText(tx(z_neuberechnen));
    rg_sortierung->setTitle(tx(z_sortierung));
    rb_sortierung[0]->setText(tx(z_nach_nummer));
    rb_sortierung[1]->setText(tx(z_nachname));
    rb_sortierung[2]->setText(tx(z_spieldauer));
    btn_details->setText(tx(z_details));
    lbl_tage->setText(tx(z_archiv));
    btn_hilfe->setText(tx(z_hilfe));
    btn_close->setText(tx(z_schliessen));
    dgr_mitglieder->setAccessibleName(ohne_zugriffstasten(tx(z_caption)));
    dgr_details->setAccessibleName(ohne_zugriffstasten(tx(z_details)));
    spaltentitel_setzen();
}

void Tfrm_monatsrabatte::spaltentitel_setzen()
{
    m_mitglieder->setHorizontalHeaderLabels(
        {tx(z_nummer), tx(z_nachname), tx(z_vorname), tx(z_stunden), tx(z_monatsrabatt)});
    m_details->setHorizontalHeaderLabels({tx(z_stunden), tx(z_spieldatum)});
}

// Turns the position of the checked button into the sort order; if none is checked, it falls back
// to sorting by surname.
TMonatsrabattSortierung Tfrm_monatsrabatte::sortierung() const
{
    for (int i = 0; i < 3; ++i)
        if (rb_sortierung[i]->isChecked())
            return TMonatsrabattSortierung(i);
    return TMonatsrabattSortierung::nachname;
}

int Tfrm_monatsrabatte::gewaehltes_mitglied() const
{
    const QModelIndex i = dgr_mitglieder->currentIndex();
    if (!i.isValid())
        return -1;
    // The number is taken from column 0 of the row whichever column was clicked, and from the
    // stored value instead of the displayed text.
    return m_mitglieder->item(i.row(), 0)->data(Qt::UserRole).toInt();
}

void Tfrm_monatsrabatte::berechnen()
{
    // Emptied before the query, so a failed one leaves empty lists instead of outdated figures.
    // removeRows keeps the column titles, which clear() would drop.
    m_mitglieder->removeRows(0, m_mitglieder->rowCount());
    m_details->removeRows(0, m_details->rowCount());
    // Read once, so the start of the look-back and the current time passed to the query fit
    // together.
    const double jetzt = jetzt_tageszahl();
    std::vector<TMonatsrabattZeile> zeilen;
    if (!sicher_ausfuehren(QString(), [&] {
            // Whole days are subtracted and any time of day stays: at 45000.5 a look-back of 30
            // days starts at 44970.5, not at midnight.
            zeilen = monatsrabatt_uebersicht(rudovavo(), jetzt - ed_berechnetage->value(), sortierung(), jetzt);
        }))
        return;
    for (const TMonatsrabattZeile& z : zeilen) {
        auto* nummer = new QStandardItem(QString::number(z.Mitgliedsnummer));
        nummer->setData(z.Mitgliedsnummer, Qt::UserRole);
        nummer->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_mitglieder->appendRow({nummer, new QStandardItem(z.Nachname), new QStandardItem(z.Vorname),
                                 zahl(z.Spielzeit), zahl(z.Monatsrabatt)});
    }
    dgr_mitglieder->resizeColumnsToContents();
    // Selecting the first row lets the details button work at once. With an empty result nothing
    // is selected and gewaehltes_mitglied returns -1.
    if (m_mitglieder->rowCount() > 0)
        dgr_mitglieder->setCurrentIndex(m_mitglieder->index(0, 0));
}

void Tfrm_monatsrabatte::details_zeigen()
{
    // Emptied first, so neither a missing selection nor a failed query leaves old records
    // standing.
    m_details->removeRows(0, m_details->rowCount());
    const int mitglied = gewaehltes_mitglied();
    if (mitglied < 0)
        return;
    std::vector<TMonatsrabattDetail> details;
    try {
        // The start is worked out anew from the clock and the spin box at the time of the call.
        details = monatsrabatt_details(rudovavo(), mitglied, jetzt_tageszahl() - ed_berechnetage->value());
    } catch (const TDatenbankfehler&) {
        // the list just stays empty
        return;
    }
    const QLocale ort;
    for (const TMonatsrabattDetail& d : details) {
        auto* datum = new QStandardItem(ort.toString(aus_tageszahl(d.Spieldatum), QLocale::ShortFormat));
        // The raw day number stays with the cell, as the short date format may leave out part of
        // it.
        datum->setData(d.Spieldatum, Qt::UserRole);
        m_details->appendRow({zahl(d.Spielzeit), datum});
    }
    dgr_details->resizeColumnsToContents();
}

// Puts the stored choices into the widgets and replaces unusable ones, since the stored text could
// hold anything.
void Tfrm_monatsrabatte::einstellungen_laden()
{
    // Checking a radio button below would otherwise start a calculation before the look-back is
    // loaded; showEvent calculates once afterwards.
    m_laedt = true;
    auto s = registry();
    const QString gruppe = fenstergruppe(fenstername);
    bool ok = false;
    const int sortiert = s->value(gruppe + reg_sortierung, 1).toInt(&ok);
    // A value that is not a number or lies outside 0 to 2 would index past the three buttons, so a
    // stored 7 selects button 1 instead.
    rb_sortierung[(ok && sortiert >= 0 && sortiert <= 2) ? sortiert : 1]->setChecked(true);
    const int tage = s->value(gruppe + reg_berechnetage, 30).toInt(&ok);
    // Numbers are brought into the range of the spin box, so 400 becomes 366 and -5 becomes 0;
    // text that is not a number gives 30.
    ed_berechnetage->setValue(ok ? qBound(0, tage, 366) : 30);
    ed_tage->setValue(monatsrabatt_tage_lesen());
    m_laedt = false;
}

void Tfrm_monatsrabatte::einstellungen_speichern()
{
    auto s = registry();
    const QString gruppe = fenstergruppe(fenstername);
    s->setValue(gruppe + reg_sortierung, int(sortierung()));
    s->setValue(gruppe + reg_berechnetage, ed_berechnetage->value());
    // Lets go of the settings object before monatsrabatt_tage_schreiben stores the archive
    // duration, which is kept apart from this window's group.
    s.reset();
    monatsrabatt_tage_schreiben(ed_tage->value());
}

void Tfrm_monatsrabatte::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        fensterposition_laden(this, fenstername);
        // The settings must come before the calculation, which reads the look-back and the sort
        // order from the widgets. Spontaneous show events skip all this and keep the list and
        // selection as they are.
        einstellungen_laden();
        berechnen();
    }
    QDialog::showEvent(e);
}

void Tfrm_monatsrabatte::keyPressEvent(QKeyEvent* e)
{
    // Enter is offered to the shared key handling first; keys it does not take go on to QDialog,
    // which among others closes the window on Escape.
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void Tfrm_monatsrabatte::done(int ergebnis)
{
    // Must precede QDialog::done, which hides the window. A window that was never shown has not
    // loaded its settings, and saving then would overwrite the stored ones with the constructor's
    // starting values.
    if (isVisible()) {
        einstellungen_speichern();
        fensterposition_speichern(this, fenstername);
    }
    QDialog::done(ergebnis);
}
