/*
 * Runs the shop till as a dialog with three pages: selling, details of stored sales, and settings.
 * A tap on a group button loads that group's items onto the item buttons, and a tap on an item
 * books it through the shared connection m_verbindung, after which the sale list and total are
 * read back from there. The first booked item locks customer and discount until neuer_verkauf
 * unlocks them. The details page works on three lists that anzeigen reads together and that the
 * line view and the exports then reuse. Settings live in the input fields while the dialog is open
 * and are written back as one record on saving, on starting a number range and on closing, so a
 * field must follow each change to its stored value.
 */
#include "sales/frm_barverkauf.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "articles/artikel.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/hilfe.h"
#include "core/programmordner.h"
#include "core/sicher.h"
#include "core/uhr.h"

namespace {

constexpr int hilfekontext = 600;
// Column 0 of both member tables keeps the member number as an int under this role, so lookups do
// not have to parse the displayed text.
constexpr int tag_rolle = Qt::UserRole;

// The tables are read-only and allow one selected row, which is why the handlers can take
// currentRow() as the user's choice. The parent owns the table.
QTableWidget* liste_anlegen(const QString& name, QWidget* eltern)
{
    auto* t = new QTableWidget(eltern);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The new item has no owner until the caller hands it to setItem, which passes it to the table.
QTableWidgetItem* zelle(const QString& text, bool zahl = false)
{
    auto* z = new QTableWidgetItem(text);
    if (zahl)
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return z;
}

// Two fixed decimals in the default locale: with German settings 1234.5 becomes 1.234,50.
QString zahl(double wert)
{
    return QLocale().toString(wert, 'f', 2);
}

// Up to ten significant digits without trailing zeros, so whole counts stay short: 2.0 is shown as
// 2, and 0.5 keeps its fraction.
QString menge(double wert)
{
    return QLocale().toString(wert, 'g', 10);
}

// The "tag" property carries the group or item number that the click handlers read back. A button
// tagged leer is disabled, so tag and enabled state change only together here.
void knopf_setzen(QPushButton* k, int tag, const QString& text)
{
    k->setProperty("tag", tag);
    k->setText(text);
    k->setAccessibleName(text);
    k->setEnabled(tag != Tfrm_barverkauf::leer);
}

} // namespace

// The order matters. Language and connection come first because the page builders call tx() and
// the queries need the database; the fields must exist before the settings are put into them; and
// the member table and ed_einmalkunde must be filled before neuer_verkauf looks for the one-time
// customer's row.
Tfrm_barverkauf::Tfrm_barverkauf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_barverkauf"));
    // Closing only hides the dialog; whoever created the object remains responsible for deleting
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Shop"));
    m_sprache = sprache_lesen();
    m_verbindung = std::make_unique<TBarverkaufsverbindung>();

    seiten = new QTabWidget(this);
    seiten->setObjectName(QStringLiteral("pc_barverkauf"));
    kassa_bauen();
    details_bauen();
    einstellungen_bauen();
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(seiten);

    // Settings kept between runs.
    const TBarverkaufseinstellungen e = barverkauf_einstellungen_lesen();
    cb_printbill->setChecked(e.bon);
    ed_einmalkunde->setText(e.einmalkunde);
    ed_renummer->setText(QString::number(e.letzte_nummer));
    ed_periode->setText(e.periode);

    const QDate heute = jetzt().date();
    // The start lies a fixed 365 days back, so when a leap day falls in between it is one day
    // later than the same calendar date of the previous year.
    ed_vondatum->setDate(heute.addDays(-365));
    ed_bisdatum->setDate(heute);
    // Both lists are filled in one guarded step: a failure in the first skips the second, and the
    // dialog still opens.
    sicher_ausfuehren(tx("Die Mitglieder können nicht gelesen werden.", "The members cannot be read."), [this] {
        mitglieder_fuellen(dg_mitglied1, false);
        mitglieder_fuellen(dg_mitglied2, false);
    });
    seiten->setCurrentWidget(ts_kassa);

    neuer_verkauf();

    // All buttons start empty, so those without a group or an item, or all of them after a failed
    // read, stay disabled.
    for (QPushButton* k : btn_kgr)
        knopf_setzen(k, leer, QString());
    for (QPushButton* k : b)
        knopf_setzen(k, leer, QString());
    // Only the first twelve groups fit; the group buttons here show no pictures.
    sicher_ausfuehren(tx("Die Artikelgruppen können nicht gelesen werden.", "The item groups cannot be read."), [this] {
        const QList<TArtikelgruppe> gruppen = gruppen_im_angebot(angebot_shop, m_verbindung->db());
        for (int i = 0; i < gruppenknoepfe && i < gruppen.size(); ++i)
            knopf_setzen(btn_kgr[size_t(i)], gruppen[i].Artikelgruppe, gruppen[i].Artikelgruppebezeichnung);
    });
    // Groups fill the buttons from the left, so an empty first button means there is no group to
    // open.
    if (btn_kgr[0]->property("tag").toInt() != leer)
        gruppe_waehlen(0);
    resize(1000, 700);
}

// The members, m_verbindung among them, are destroyed before the QWidget base deletes the child
// widgets.
Tfrm_barverkauf::~Tfrm_barverkauf() = default;

// The literals are decoded as UTF-8 because they contain umlauts. Captions are fetched once while
// the pages are built, so a later change of m_sprache would not reach them.
QString Tfrm_barverkauf::tx(const char* deutsch, const char* englisch) const
{
    return dt_en(m_sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
}

// Creates the selling page and connects its signals but loads no data; the constructor does that
// once all pages exist, since the handlers use widgets from other pages, such as ed_einmalkunde.
void Tfrm_barverkauf::kassa_bauen()
{
    ts_kassa = new QWidget;
    ts_kassa->setObjectName(QStringLiteral("ts_kassa"));
    seiten->addTab(ts_kassa, QStringLiteral("Shop"));
    auto* raster = new QGridLayout(ts_kassa);

    auto* gruppenfeld = new QGridLayout;
    // Six buttons per row: index 7 lands in row 1, column 1. Object names count from 1 while the
    // index passed to gruppe_waehlen counts from 0. The lambda must capture i by value, as the
    // loop variable is gone when the click comes.
    for (int i = 0; i < gruppenknoepfe; ++i) {
        auto* k = new QPushButton(ts_kassa);
        k->setObjectName(QStringLiteral("btn_kgr_%1").arg(i + 1));
        k->setMinimumHeight(36);
        connect(k, &QPushButton::clicked, this, [this, i] { gruppe_waehlen(i); });
        gruppenfeld->addWidget(k, i / 6, i % 6);
        btn_kgr[size_t(i)] = k;
    }
    auto* artikelfeld = new QGridLayout;
    // Five buttons per row: index 13 lands in row 2, column 3.
    for (int i = 0; i < artikelknoepfe; ++i) {
        auto* k = new QPushButton(ts_kassa);
        k->setObjectName(QStringLiteral("b_%1").arg(i + 1));
        k->setMinimumHeight(40);
        connect(k, &QPushButton::clicked, this, [this, i] { artikel_tippen(i); });
        artikelfeld->addWidget(k, i / 5, i % 5);
        b[size_t(i)] = k;
    }
    raster->addLayout(gruppenfeld, 0, 0, 1, 2);
    raster->addLayout(artikelfeld, 1, 0);

    auto* rechts = new QVBoxLayout;
    auto* lbl_liste = new QLabel(tx("Verkauf", "Sale"), ts_kassa);
    dbg_liste = liste_anlegen(QStringLiteral("dbg_liste"), ts_kassa);
    dbg_liste->setColumnCount(3);
    dbg_liste->setHorizontalHeaderLabels({tx("Artikel", "Item"), tx("Menge", "Count"), tx("Preis", "Price")});
    lbl_liste->setBuddy(dbg_liste);
    rechts->addWidget(lbl_liste);
    rechts->addWidget(dbg_liste, 2);

    auto* lbl_mitglied = new QLabel(tx("Kunde", "Customer"), ts_kassa);
    dg_mitglied1 = liste_anlegen(QStringLiteral("dg_mitglied1"), ts_kassa);
    lbl_mitglied->setBuddy(dg_mitglied1);
    // Each change of customer recomputes the discount. The list is disabled after the first
    // booking, and kunde_geaendert checks for that.
    connect(dg_mitglied1, &QTableWidget::itemSelectionChanged, this, &Tfrm_barverkauf::kunde_geaendert);
    rechts->addWidget(lbl_mitglied);
    rechts->addWidget(dg_mitglied1, 2);

    auto* summen = new QGridLayout;
    auto* lbl_rabatt = new QLabel(tx("Rabatt %", "Discount %"), ts_kassa);
    ed_rabatt = new QLineEdit(QStringLiteral("0"), ts_kassa);
    ed_rabatt->setObjectName(QStringLiteral("ed_rabatt"));
    // Display only: bookings and saving use m_rabatt, not this text.
    ed_rabatt->setReadOnly(true);
    lbl_rabatt->setBuddy(ed_rabatt);
    auto* lbl_gesamt = new QLabel(tx("Gesamt", "Amount"), ts_kassa);
    ed_gesamt = new QLineEdit(ts_kassa);
    ed_gesamt->setObjectName(QStringLiteral("ed_gesamt"));
    ed_gesamt->setReadOnly(true);
    ed_gesamt->setAlignment(Qt::AlignRight);
    QFont gross = ed_gesamt->font();
    gross.setPointSize(gross.pointSize() + 6);
    gross.setBold(true);
    ed_gesamt->setFont(gross);
    lbl_gesamt->setBuddy(ed_gesamt);
    summen->addWidget(lbl_rabatt, 0, 0);
    summen->addWidget(ed_rabatt, 0, 1);
    summen->addWidget(lbl_gesamt, 1, 0);
    summen->addWidget(ed_gesamt, 1, 1);
    rechts->addLayout(summen);

    auto* schalter = new QHBoxLayout;
    lbl_dazu = new QLabel(tx("Dazu", "Add"), ts_kassa);
    lbl_dazu->setObjectName(QStringLiteral("lbl_dazu"));
    // One box stands for two modes, unchecked for adding and checked for taking away. It has no
    // caption of its own because a label sits on either side, so the accessible name has to say
    // what it switches.
    sw_dazu_weg = new QCheckBox(ts_kassa);
    sw_dazu_weg->setObjectName(QStringLiteral("sw_dazu_weg"));
    sw_dazu_weg->setAccessibleName(tx("Dazu / Weg", "Add / Reduce"));
    lbl_weg = new QLabel(tx("Weg", "Reduce"), ts_kassa);
    lbl_weg->setObjectName(QStringLiteral("lbl_weg"));
    lbl_dazu->setBuddy(sw_dazu_weg);
    lbl_weg->setBuddy(sw_dazu_weg);
    cb_printbill = new QCheckBox(QStringLiteral("BON"), ts_kassa);
    cb_printbill->setObjectName(QStringLiteral("cb_printbill"));
    schalter->addWidget(lbl_dazu);
    schalter->addWidget(sw_dazu_weg);
    schalter->addWidget(lbl_weg);
    schalter->addStretch();
    schalter->addWidget(cb_printbill);
    rechts->addLayout(schalter);
    // Shows the active mode in bold. One copied font serves both labels, with the bold flag
    // inverted in between.
    auto zeige_modus = [this](bool weg) {
        QFont f = lbl_weg->font();
        f.setBold(weg);
        lbl_weg->setFont(f);
        f.setBold(!weg);
        lbl_dazu->setFont(f);
    };
    connect(sw_dazu_weg, &QCheckBox::toggled, this, zeige_modus);
    // The shortcut belongs to the dialog, so it switches the mode whichever page is in front.
    auto* umschalten = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(umschalten, &QShortcut::activated, sw_dazu_weg, &QCheckBox::toggle);

    auto* knoepfe = new QHBoxLayout;
    btn_neu = new QPushButton(tx("Neu", "New"), ts_kassa);
    btn_neu->setObjectName(QStringLiteral("btn_neu"));
    btn_speichern = new QPushButton(tx("Speichern", "Save"), ts_kassa);
    btn_speichern->setObjectName(QStringLiteral("btn_speichern"));
    btn_schliessen = new QPushButton(tx("&Schließen", "&Close"), ts_kassa);
    btn_schliessen->setObjectName(QStringLiteral("btn_schliessen"));
    btn_help = new QPushButton(QStringLiteral("?"), ts_kassa);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->setAccessibleName(tx("Hilfe", "Help"));
    btn_help->setToolTip(btn_help->accessibleName());
    knoepfe->addWidget(btn_neu);
    knoepfe->addWidget(btn_speichern);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_help);
    knoepfe->addWidget(btn_schliessen);
    rechts->addLayout(knoepfe);
    connect(btn_neu, &QPushButton::clicked, this, &Tfrm_barverkauf::neuer_verkauf);
    connect(btn_speichern, &QPushButton::clicked, this, &Tfrm_barverkauf::speichern);
    // accept() ends in done(), which writes the settings before the dialog closes.
    connect(btn_schliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });

    raster->addLayout(rechts, 1, 1);
    raster->setColumnStretch(0, 3);
    raster->setColumnStretch(1, 2);
}

// Builds the details page with empty tables; they stay empty until anzeigen is run by its button.
// The three result tables and the total there belong to one query and change together.
void Tfrm_barverkauf::details_bauen()
{
    ts_details = new QWidget;
    ts_details->setObjectName(QStringLiteral("ts_details"));
    seiten->addTab(ts_details, QStringLiteral("Details"));
    auto* raster = new QGridLayout(ts_details);

    auto* oben = new QHBoxLayout;
    auto* lbl_von = new QLabel(tx("von Datum", "from Date"), ts_details);
    ed_vondatum = new QDateEdit(ts_details);
    ed_vondatum->setObjectName(QStringLiteral("ed_vondatum"));
    ed_vondatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ed_vondatum->setCalendarPopup(true);
    lbl_von->setBuddy(ed_vondatum);
    auto* lbl_bis = new QLabel(tx("bis Datum", "to Date"), ts_details);
    ed_bisdatum = new QDateEdit(ts_details);
    ed_bisdatum->setObjectName(QStringLiteral("ed_bisdatum"));
    ed_bisdatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ed_bisdatum->setCalendarPopup(true);
    lbl_bis->setBuddy(ed_bisdatum);
    auto* rg_auswahl = new QGroupBox(tx("Auswahl", "Choose"), ts_details);
    rg_auswahl->setObjectName(QStringLiteral("rg_auswahl"));
    rb_alle = new QRadioButton(tx("Alle Kunden", "all Customers"), rg_auswahl);
    rb_alle->setObjectName(QStringLiteral("rb_alle"));
    rb_kunde = new QRadioButton(tx("Spez. Kunde", "spec. Customer"), rg_auswahl);
    rb_kunde->setObjectName(QStringLiteral("rb_kunde"));
    rb_alle->setChecked(true);
    auto* rg = new QHBoxLayout(rg_auswahl);
    rg->addWidget(rb_alle);
    rg->addWidget(rb_kunde);
    btn_anzeigen = new QPushButton(tx("Barverkäufe neu anzeigen", "show new"), ts_details);
    btn_anzeigen->setObjectName(QStringLiteral("btn_anzeigen"));
    connect(btn_anzeigen, &QPushButton::clicked, this, &Tfrm_barverkauf::anzeigen);
    oben->addWidget(lbl_von);
    oben->addWidget(ed_vondatum);
    oben->addWidget(lbl_bis);
    oben->addWidget(ed_bisdatum);
    oben->addWidget(rg_auswahl);
    oben->addWidget(btn_anzeigen);
    oben->addStretch();
    raster->addLayout(oben, 0, 0, 1, 2);

    dg_mitglied2 = liste_anlegen(QStringLiteral("dg_mitglied2"), ts_details);
    // Matches the initial choice of all customers. From then on the radio button's toggled signal
    // enables or disables the list.
    dg_mitglied2->setEnabled(false);
    connect(rb_kunde, &QRadioButton::toggled, dg_mitglied2, &QWidget::setEnabled);
    auto* lbl_m2 = new QLabel(tx("Kunde", "Customer"), ts_details);
    lbl_m2->setBuddy(dg_mitglied2);

    dg_verkaeufe = liste_anlegen(QStringLiteral("dg_verkaeufe"), ts_details);
    dg_verkaeufe->setColumnCount(9);
    dg_verkaeufe->setHorizontalHeaderLabels(
        {tx("Erfassung", "Timestamp"), QStringLiteral("Periode"), tx("Barverkauf Nr.", "Selling Nr."),
         tx("Kunde", "Customer"), tx("Kundenname", "Customer"), tx("Gesamtbetrag", "Amount"), tx("MWST A", "VAT A"),
         tx("MWST B", "VAT B"), tx("MWST C", "VAT C")});
    // The line table follows the selected sale. The handler uses the row number as an index into
    // m_verkaeufe, so the rows must keep the order of that list; switching on sorting here would
    // break this.
    connect(dg_verkaeufe, &QTableWidget::itemSelectionChanged, this, &Tfrm_barverkauf::positionen_zeigen);
    auto* lbl_v = new QLabel(tx("Barverkäufe", "Cash sales"), ts_details);
    lbl_v->setBuddy(dg_verkaeufe);

    dg_positionen = liste_anlegen(QStringLiteral("dg_positionen"), ts_details);
    dg_positionen->setColumnCount(5);
    dg_positionen->setHorizontalHeaderLabels({tx("Artikel", "Item"), tx("Artikelname", "Itemname"),
                                              tx("Menge", "Count"), tx("Preis", "Price"), tx("Rabatt", "Discount")});
    auto* lbl_p = new QLabel(tx("Details zum oben gewählten Barverkauf", "details too above selected cash sale"), ts_details);
    lbl_p->setBuddy(dg_positionen);

    dg_artikel = liste_anlegen(QStringLiteral("dg_artikel"), ts_details);
    dg_artikel->setColumnCount(5);
    dg_artikel->setHorizontalHeaderLabels({tx("Gruppe", "Group"), tx("Artikel", "Item"), tx("Artikelname", "Itemname"),
                                           tx("Anzahl", "Count"), tx("Umsatz", "Turnover")});
    auto* lbl_a = new QLabel(tx("Artikel zu obigen Barverkäufen", "listing of items to above cash sales"), ts_details);
    lbl_a->setBuddy(dg_artikel);

    dg_gruppen = liste_anlegen(QStringLiteral("dg_gruppen"), ts_details);
    dg_gruppen->setColumnCount(3);
    dg_gruppen->setHorizontalHeaderLabels({tx("Gruppe", "Group"), tx("Anzahl", "Count"), tx("Umsatz", "Turnover")});
    auto* lbl_g = new QLabel(tx("Artikelgruppen zu obigen Barverkäufen", "sum of itemgroups to above cash sales"), ts_details);
    lbl_g->setBuddy(dg_gruppen);

    // The index is the contract with exportieren: 0 exports the sales, 1 the items, 2 the groups.
    // The layout below puts each button next to the table it belongs to, so all three places have
    // to agree.
    for (size_t i = 0; i < btn_excel.size(); ++i) {
        btn_excel[i] = new QPushButton(QStringLiteral("--> EXCEL"), ts_details);
        btn_excel[i]->setObjectName(QStringLiteral("btn_excel%1").arg(i + 1));
        const int welche = int(i);
        connect(btn_excel[i], &QPushButton::clicked, this, [this, welche] { exportieren(welche); });
    }
    // The three captions are identical, so the accessible name, repeated as a tooltip, tells the
    // buttons apart by their target file. The tooltips are copied from the names and therefore
    // have to be set after them.
    btn_excel[0]->setAccessibleName(QStringLiteral("--> EXCEL ") + datei_shopsumme);
    btn_excel[1]->setAccessibleName(QStringLiteral("--> EXCEL ") + datei_shopitems);
    btn_excel[2]->setAccessibleName(QStringLiteral("--> EXCEL ") + datei_shopgroupsum);
    for (QPushButton* k : btn_excel)
        k->setToolTip(k->accessibleName());

    auto* lbl_summe = new QLabel(tx("Gesamt", "All"), ts_details);
    ed_gesamtbar = new QLineEdit(ts_details);
    ed_gesamtbar->setObjectName(QStringLiteral("ed_gesamtbar"));
    ed_gesamtbar->setReadOnly(true);
    ed_gesamtbar->setAlignment(Qt::AlignRight);
    lbl_summe->setBuddy(ed_gesamtbar);

    auto* links = new QVBoxLayout;
    links->addWidget(lbl_m2);
    links->addWidget(dg_mitglied2);
    // The member list spans the rows beside both the sales and the item and group tables.
    raster->addLayout(links, 1, 0, 3, 1);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(lbl_v);
    kopf->addStretch();
    kopf->addWidget(lbl_summe);
    kopf->addWidget(ed_gesamtbar);
    kopf->addWidget(btn_excel[0]);
    auto* mitte = new QVBoxLayout;
    mitte->addLayout(kopf);
    mitte->addWidget(dg_verkaeufe, 2);
    mitte->addWidget(lbl_p);
    mitte->addWidget(dg_positionen, 1);
    raster->addLayout(mitte, 1, 1);
    auto* unten = new QHBoxLayout;
    auto* ua = new QVBoxLayout;
    auto* ua_kopf = new QHBoxLayout;
    ua_kopf->addWidget(lbl_a);
    ua_kopf->addStretch();
    ua_kopf->addWidget(btn_excel[1]);
    ua->addLayout(ua_kopf);
    ua->addWidget(dg_artikel);
    auto* ug = new QVBoxLayout;
    auto* ug_kopf = new QHBoxLayout;
    ug_kopf->addWidget(lbl_g);
    ug_kopf->addStretch();
    ug_kopf->addWidget(btn_excel[2]);
    ug->addLayout(ug_kopf);
    ug->addWidget(dg_gruppen);
    unten->addLayout(ua, 3);
    unten->addLayout(ug, 2);
    raster->addLayout(unten, 2, 1);
    raster->setColumnStretch(0, 1);
    raster->setColumnStretch(1, 3);
}

// Builds the settings page. The validators here restrict typing only: text set by code bypasses
// them and unfinished input may remain, so einstellungen_aus_feldern checks the values again.
void Tfrm_barverkauf::einstellungen_bauen()
{
    ts_einstellungen = new QWidget;
    ts_einstellungen->setObjectName(QStringLiteral("ts_einstellungen"));
    seiten->addTab(ts_einstellungen, tx("Einstellungen", "Settings"));
    auto* raster = new QGridLayout(ts_einstellungen);

    auto* lbl_einmal = new QLabel(tx("Einmalkunde", "once Customer"), ts_einstellungen);
    ed_einmalkunde = new QLineEdit(ts_einstellungen);
    ed_einmalkunde->setObjectName(QStringLiteral("ed_einmalkunde"));
    ed_einmalkunde->setValidator(new QIntValidator(ed_einmalkunde));
    lbl_einmal->setBuddy(ed_einmalkunde);
    auto* lbl_einmal_hinweis = new QLabel(tx("hier die Mitgliedsnummer des *Einmalkunden* eingeben",
                                             "enter here the membership number of the *once member*"),
                                          ts_einstellungen);
    auto* lbl_nummer = new QLabel(tx("letzte Nummer", "last number"), ts_einstellungen);
    ed_renummer = new QLineEdit(ts_einstellungen);
    ed_renummer->setObjectName(QStringLiteral("ed_renummer"));
    ed_renummer->setValidator(new QIntValidator(0, hoechste_verkaufsnummer, ed_renummer));
    lbl_nummer->setBuddy(ed_renummer);
    auto* lbl_periode = new QLabel(tx("Periode JJJJMMTT", "Periode YYYYMMDD"), ts_einstellungen);
    ed_periode = new QLineEdit(ts_einstellungen);
    ed_periode->setObjectName(QStringLiteral("ed_periode"));
    ed_periode->setMaxLength(8);
    // Lets through up to eight digits, including none. Whether they form a date is decided only
    // when the field is read for storing.
    ed_periode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), ed_periode));
    lbl_periode->setBuddy(ed_periode);
    btn_neuerkreis = new QPushButton(tx("<< neuen Nummernkreis beginnen", "<< begin on zero"), ts_einstellungen);
    btn_neuerkreis->setObjectName(QStringLiteral("btn_neuerkreis"));
    // The fields are stored first so that the new range starts from what is on the screen.
    // Afterwards the fields must show the new period and number, because the next save or close
    // writes them back and old texts would undo the new range.
    connect(btn_neuerkreis, &QPushButton::clicked, this, [this] {
        einstellungen_aus_feldern();
        TBarverkaufseinstellungen e = barverkauf_einstellungen_lesen();
        neuer_nummernkreis(e);
        barverkauf_einstellungen_schreiben(e);
        ed_periode->setText(e.periode);
        ed_renummer->setText(QString::number(e.letzte_nummer));
    });
    raster->addWidget(lbl_einmal, 0, 0);
    raster->addWidget(ed_einmalkunde, 0, 1);
    raster->addWidget(lbl_einmal_hinweis, 0, 2);
    raster->addWidget(lbl_nummer, 1, 0);
    raster->addWidget(ed_renummer, 1, 1);
    raster->addWidget(lbl_periode, 2, 0);
    raster->addWidget(ed_periode, 2, 1);
    raster->addWidget(btn_neuerkreis, 2, 2, Qt::AlignLeft);

    pnl_loeschen = new QFrame(ts_einstellungen);
    pnl_loeschen->setObjectName(QStringLiteral("pnl_loeschen"));
    pnl_loeschen->setFrameShape(QFrame::StyledPanel);
    auto* lz = new QHBoxLayout(pnl_loeschen);
    auto* lbl_loeschen = new QLabel(tx("Barverkäufe älter als eingegebenes Datum löschen",
                                       "delete Cash sales older than entered date"),
                                    pnl_loeschen);
    ed_loeschdatum = new QLineEdit(pnl_loeschen);
    ed_loeschdatum->setObjectName(QStringLiteral("ed_loeschdatum"));
    ed_loeschdatum->setPlaceholderText(QStringLiteral("dd.mm.yyyy"));
    lbl_loeschen->setBuddy(ed_loeschdatum);
    btn_loeschen = new QPushButton(tx("Daten löschen", "delete Cash sales"), pnl_loeschen);
    btn_loeschen->setObjectName(QStringLiteral("btn_loeschen"));
    connect(btn_loeschen, &QPushButton::clicked, this, &Tfrm_barverkauf::loeschen);
    lz->addWidget(lbl_loeschen);
    lz->addWidget(ed_loeschdatum);
    lz->addWidget(btn_loeschen);
    // Starts hidden; only the Shift+F2 shortcut below brings the deletion panel up.
    pnl_loeschen->hide();
    raster->addWidget(pnl_loeschen, 3, 0, 1, 3);
    raster->setRowStretch(4, 1);
    raster->setColumnStretch(2, 1);
    auto* verdeckt = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2), this);
    connect(verdeckt, &QShortcut::activated, this, &Tfrm_barverkauf::loeschfeld_umschalten);
}

// Tests isHidden() and not isVisible(): while another page is in front the panel is not visible
// even if it is switched on, and a test on visibility would then never switch it off.
void Tfrm_barverkauf::loeschfeld_umschalten()
{
    pnl_loeschen->setVisible(pnl_loeschen->isHidden());
}

// Fills one of the two member tables. A failed read throws to the caller.
void Tfrm_barverkauf::mitglieder_fuellen(QTableWidget* liste, bool nach_nummer)
{
    // Read before the table is touched, so a failure leaves the old rows standing.
    const QList<TBarkunde> kunden = aktuelle_mitglieder(jetzt().date(), nach_nummer, m_verbindung->db());
    // Keeps itemSelectionChanged from reaching kunde_geaendert while the rows are only partly
    // built. Only the table's own signals are blocked; its model still updates the view.
    const QSignalBlocker still(liste);
    liste->clear();
    liste->setColumnCount(3);
    // clear() removed the headers as well, so they are set again on each fill.
    liste->setHorizontalHeaderLabels({QStringLiteral("Nr."), tx("Nachname", "Surname"), tx("Vorname", "First Name")});
    liste->setRowCount(int(kunden.size()));
    for (int i = 0; i < kunden.size(); ++i) {
        auto* nr = zelle(QString::number(kunden[i].Mitgliedsnummer), true);
        nr->setData(tag_rolle, kunden[i].Mitgliedsnummer);
        liste->setItem(i, 0, nr);
        liste->setItem(i, 1, zelle(kunden[i].Nachname));
        liste->setItem(i, 2, zelle(kunden[i].Vorname));
    }
    liste->resizeColumnsToContents();
}

// Gives the customer for the current sale: the member in the selected row, read afresh by number,
// or else the number from the settings field. A selected member that the database no longer
// returns also ends in this second case.
TBarkunde Tfrm_barverkauf::kunde() const
{
    const int zeile = dg_mitglied1->currentRow();
    if (zeile >= 0 && dg_mitglied1->item(zeile, 0)) {
        const int nummer = dg_mitglied1->item(zeile, 0)->data(tag_rolle).toInt();
        if (auto k = barkunde_lesen(nummer, m_verbindung->db())) // throws: the caller's action fails
            return *k;
    }
    // Nobody chosen: the walk-in customer's number, without a name.
    TBarkunde k;
    // An empty or non-numeric field gives 0.
    k.Mitgliedsnummer = ed_einmalkunde->text().toInt();
    return k;
}

// Recomputes m_rabatt and its display, on a changed selection and at the end of neuer_verkauf.
void Tfrm_barverkauf::kunde_geaendert()
{
    // A disabled list means that items have been booked already, so the discount must stay as it
    // was at the first of them.
    if (!dg_mitglied1->isEnabled())
        return;
    // Without the member's turnover there is no discount rather than a guessed one.
    double rabatt = 0;
    sicher_ausfuehren(tx("Der Rabatt des Kunden kann nicht berechnet werden.",
                         "The customer's discount cannot be computed."),
                      [this, &rabatt] {
                          const TBarkunde k = kunde();
                          // Without a selected row the customer is only the number from the
                          // settings, and no discount is worked out for it.
                          rabatt = dg_mitglied1->currentRow() >= 0 ? kundenrabatt(k, jetzt().date(), m_verbindung->db())
                                                                   : 0.0;
                      });
    // Assigned on failure too, where it is 0; otherwise the previous customer's discount would
    // carry over to this one.
    m_rabatt = rabatt;
    ed_rabatt->setText(QLocale().toString(m_rabatt, 'g', 6));
}

// Resets the discount, total and mode, empties the current sale, unlocks the customer and selects
// the one-time customer. Used by the constructor, by the button for a new sale and after each
// successful save.
void Tfrm_barverkauf::neuer_verkauf()
{
    m_rabatt = 0;
    ed_rabatt->setText(QStringLiteral("0"));
    ed_gesamt->setText(betrag_format(0));
    sw_dazu_weg->setChecked(false);
    sicher_ausfuehren(tx("Ein neuer Verkauf kann nicht begonnen werden.", "A new sale cannot be started."), [this] {
        barverkauf_leeren(m_verbindung->db());
    });
    // Read back from the database instead of just clearing the table, so the list shows what is
    // really there even if emptying failed.
    liste_zeigen();
    // Has to come before the selection and the call at the end, since kunde_geaendert returns at
    // once while the list is disabled.
    dg_mitglied1->setEnabled(true);
    ed_rabatt->setEnabled(true);
    bool ok = false;
    const int einmal = ed_einmalkunde->text().toInt(&ok);
    // If the field holds no number, or no member has it, the present selection stays.
    if (ok) {
        for (int i = 0; i < dg_mitglied1->rowCount(); ++i)
            if (dg_mitglied1->item(i, 0)->data(tag_rolle).toInt() == einmal) {
                dg_mitglied1->selectRow(i);
                break;
            }
    }
    // Called explicitly because selecting a row that is already selected, or finding no match,
    // sends no signal and m_rabatt would stay at 0.
    kunde_geaendert();
}

// Puts the items of the tapped group onto the item buttons. The index is a button position; the
// group number comes from the button's tag.
void Tfrm_barverkauf::gruppe_waehlen(int knopf)
{
    const int gruppe = btn_kgr[size_t(knopf)]->property("tag").toInt();
    if (gruppe == leer)
        return;
    // Emptied before reading, so that after a failure or with a smaller group no item of the
    // previous group can still be tapped.
    for (QPushButton* k : b)
        knopf_setzen(k, leer, QString());
    sicher_ausfuehren(tx("Die Artikel der Gruppe können nicht gelesen werden.", "The group's items cannot be read."),
                      [this, gruppe] {
                          const QList<TArtikel> artikel = artikel_im_angebot(gruppe, angebot_shop, m_verbindung->db());
                          // Items beyond the number of buttons are not offered.
                          for (int i = 0; i < artikelknoepfe && i < artikel.size(); ++i)
                              knopf_setzen(b[size_t(i)], artikel[i].Artikelnummer, artikel[i].Artikelbezeichnung);
                      });
}

// Books one tap on an item button, adding or taking away according to the switch, with the
// discount in m_rabatt. Both early exits after the booking come before the lock at the end, so a
// failed first tap leaves the customer free to change.
void Tfrm_barverkauf::artikel_tippen(int knopf)
{
    QPushButton* k = b[size_t(knopf)];
    const int artikel = k->property("tag").toInt();
    if (artikel == leer)
        return;
    const bool weg = sw_dazu_weg->isChecked();
    bool gefunden = false;
    if (!sicher_ausfuehren(tx("Der Artikel kann nicht gebucht werden.", "The item cannot be booked."), [&] {
            gefunden = barverkauf_tippen(artikel, weg, m_rabatt, windowTitle(),
                                         lbl_weg->text() + QLatin1Char(' ') + k->text(), m_verbindung->db());
        }))
        return;
    // The call itself went through but did not find the item; this is reported separately from a
    // failed database access.
    if (!gefunden) {
        dialoge().meldung(meldung_artikel_fehlt());
        return;
    }
    // The list and total are read again after each booking, with the line of the tapped item
    // highlighted.
    liste_zeigen(artikel);
    // The customer and the discount are fixed for the rest of this sale.
    dg_mitglied1->setEnabled(false);
    ed_rabatt->setEnabled(false);
}

// Shows the lines and total of the current sale as the database has them. If the lines cannot be
// read, the table is emptied and the total shows zero.
void Tfrm_barverkauf::liste_zeigen(int markieren)
{
    QList<TBarverkaufszeile> zeilen;
    double summe = 0;
    sicher_ausfuehren(tx("Der Verkauf kann nicht gelesen werden.", "The sale cannot be read."), [&] {
        zeilen = barverkauf_zeilen(m_verbindung->db());
        summe = barverkauf_summe(m_verbindung->db());
    });
    ed_gesamt->setText(betrag_format(summe));
    dbg_liste->setRowCount(int(zeilen.size()));
    for (int i = 0; i < zeilen.size(); ++i) {
        dbg_liste->setItem(i, 0, zelle(zeilen[i].Artikel));
        dbg_liste->setItem(i, 1, zelle(QString::number(zeilen[i].Menge), true));
        dbg_liste->setItem(i, 2, zelle(zahl(zeilen[i].Betrag), true));
        // The table allows one selected row, so if several lines carry this item the last of them
        // ends up selected.
        if (zeilen[i].ArtikelID == markieren)
            dbg_liste->selectRow(i);
    }
    dbg_liste->resizeColumnToContents(1);
}

// Writes the complete settings record from the fields, replacing the stored one. Any code that
// changes a stored setting must therefore update its field too, or the next call here brings the
// old value back.
void Tfrm_barverkauf::einstellungen_aus_feldern()
{
    TBarverkaufseinstellungen e;
    e.bon = cb_printbill->isChecked();
    // A blank field is stored as "0", the same number that kunde() makes of it.
    e.einmalkunde = ed_einmalkunde->text().trimmed().isEmpty() ? QStringLiteral("0") : ed_einmalkunde->text().trimmed();
    // Empty text converts to 0, a negative number is raised to 0 and one above the limit is
    // lowered to hoechste_verkaufsnummer.
    e.letzte_nummer = std::clamp(ed_renummer->text().toInt(), 0, hoechste_verkaufsnummer);
    // A period that is not a date is kept as it was.
    e.periode = periode_lesen(ed_periode->text()) ? ed_periode->text().trimmed() : barverkauf_einstellungen_lesen().periode;
    barverkauf_einstellungen_schreiben(e);
}

// Stores the current sale: settings first, then the customer, then the sale itself, and only after
// success a new sale and the receipt check. If reading the customer or storing fails, the method
// returns before neuer_verkauf, so the entered lines remain on the screen for another try.
void Tfrm_barverkauf::speichern()
{
    einstellungen_aus_feldern();
    TBarkunde k;
    if (!sicher_ausfuehren(tx("Der Kunde kann nicht gelesen werden; der Verkauf wurde nicht gespeichert.",
                              "The customer cannot be read; the sale was not saved."),
                           [this, &k] { k = kunde(); }))
        return;
    const TBarverkaufsergebnis r =
        barverkauf_speichern(k, m_rabatt, cb_printbill->isChecked(), m_sprache, windowTitle(), m_verbindung->db());
    // Takes over the number as it stands after the save, whether or not that succeeded; a stale
    // field would overwrite the stored number at the next save or close.
    ed_renummer->setText(QString::number(barverkauf_einstellungen_lesen().letzte_nummer));
    if (!r.gespeichert) {
        dialoge().meldung(meldung_speichern_fehlgeschlagen(r.fehler, m_sprache));
        return;
    }
    // The till is cleared before the receipt dialog appears. That works because r holds the sale
    // number and the receipt data independently of the current sale.
    neuer_verkauf();
    bon_nachdrucken(r);
}

// Repeats printing until a receipt is on paper or the user declines.
void Tfrm_barverkauf::bon_nachdrucken(const TBarverkaufsergebnis& r)
{
    TErgebnis bon = r.bon;
    // The sale is stored whatever the printer does; the receipt may be printed again.
    while (!bon_auf_papier(bon)) {
        // The printer's message is inserted last, so percent signs in it are not taken for
        // placeholders.
        if (!dialoge().frage(tx("Der Verkauf Nr. %1 ist gespeichert, aber der Bon wurde nicht gedruckt.\n%2\n\n"
                                "Bon nochmals drucken?",
                                "Sale no. %1 is saved, but its receipt was not printed.\n%2\n\nPrint the receipt again?")
                                 .arg(r.nummer)
                                 .arg(bondruck_text(bon, m_sprache))))
            return;
        // Prints from the receipt data kept in the result; the sale is not stored a second time.
        bon = barverkauf_bon_drucken(r.kassabon);
    }
    // on paper, but a later copy failed
    if (!bon)
        dialoge().meldung(bondruck_text(bon, m_sprache));
}

// Reads sales, item turnover, group turnover and the period total for the chosen dates and
// customer, then fills the tables. The lists are kept as members because positionen_zeigen and
// exportieren work on them later.
void Tfrm_barverkauf::anzeigen()
{
    TBarverkaufsauswahl a{ed_vondatum->date(), ed_bisdatum->date(), std::nullopt};
    if (rb_kunde->isChecked()) {
        const int zeile = dg_mitglied2->currentRow();
        // No member chosen: -1 matches nobody, so nothing is listed.
        a.kunde = zeile >= 0 ? dg_mitglied2->item(zeile, 0)->data(tag_rolle).toInt() : -1;
    }
    const QSqlDatabase db = m_verbindung->db();
    double periodensumme = 0;
    // All four reads count as one. If any fails, the three lists are cleared so that no table
    // shows results of a different selection; the total is read last and then still holds 0.
    if (!sicher_ausfuehren(tx("Die Barverkäufe können nicht gelesen werden.", "The cash sales cannot be read."), [&] {
            m_verkaeufe = barverkaeufe_lesen(a, db);
            m_artikel = artikelumsaetze(a, db);
            m_gruppen = gruppenumsaetze(a, db);
            periodensumme = barverkauf_periodensumme(a, db);
        })) {
        m_verkaeufe.clear();
        m_artikel.clear();
        m_gruppen.clear();
    }

    {
        // Without the block, changes to the rows could start positionen_zeigen on a half-filled
        // table. The inner scope lifts it again before the first row is selected.
        const QSignalBlocker still(dg_verkaeufe);
        dg_verkaeufe->setRowCount(int(m_verkaeufe.size()));
        for (int i = 0; i < m_verkaeufe.size(); ++i) {
            const TBarverkaufskopf& k = m_verkaeufe[i];
            // The time of entry is stored as a number and has to be converted before it can be
            // formatted.
            dg_verkaeufe->setItem(i, 0, zelle(aus_tageszahl(k.Erfassung).toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
            dg_verkaeufe->setItem(i, 1, zelle(QString::number(k.Periode_bv)));
            dg_verkaeufe->setItem(i, 2, zelle(QString::number(k.Barverkauf_nr), true));
            dg_verkaeufe->setItem(i, 3, zelle(QString::number(k.Kunde), true));
            dg_verkaeufe->setItem(i, 4, zelle(k.Kundenname));
            dg_verkaeufe->setItem(i, 5, zelle(zahl(k.Gesamtbetrag), true));
            dg_verkaeufe->setItem(i, 6, zelle(zahl(k.MWSTABetrag), true));
            dg_verkaeufe->setItem(i, 7, zelle(zahl(k.MWSTBBetrag), true));
            dg_verkaeufe->setItem(i, 8, zelle(zahl(k.MWSTCBetrag), true));
        }
        dg_verkaeufe->resizeColumnsToContents();
    }
    if (!m_verkaeufe.isEmpty())
        dg_verkaeufe->selectRow(0);
    // Needed besides the signal: if row 0 was already selected nothing is sent although the sale
    // behind it may be another, and with no sales the old lines have to be removed.
    positionen_zeigen();

    dg_artikel->setRowCount(int(m_artikel.size()));
    for (int i = 0; i < m_artikel.size(); ++i) {
        dg_artikel->setItem(i, 0, zelle(m_artikel[i].Gruppe));
        dg_artikel->setItem(i, 1, zelle(QString::number(m_artikel[i].Artikel), true));
        dg_artikel->setItem(i, 2, zelle(m_artikel[i].Artikelname));
        dg_artikel->setItem(i, 3, zelle(menge(m_artikel[i].Anzahl), true));
        dg_artikel->setItem(i, 4, zelle(zahl(m_artikel[i].UmsatzArtikel), true));
    }
    dg_gruppen->setRowCount(int(m_gruppen.size()));
    for (int i = 0; i < m_gruppen.size(); ++i) {
        dg_gruppen->setItem(i, 0, zelle(m_gruppen[i].Gruppe));
        dg_gruppen->setItem(i, 1, zelle(menge(m_gruppen[i].Anzahl), true));
        dg_gruppen->setItem(i, 2, zelle(zahl(m_gruppen[i].UmsatzGruppe), true));
    }
    ed_gesamtbar->setText(betrag_format(periodensumme));
}

// Loads the lines of the selected sale, on a changed selection and after each reload by anzeigen.
void Tfrm_barverkauf::positionen_zeigen()
{
    const int zeile = dg_verkaeufe->currentRow();
    // Covers both no selection and a row that the current list does not have; in either case the
    // line table is emptied.
    if (zeile < 0 || zeile >= m_verkaeufe.size()) {
        dg_positionen->setRowCount(0);
        return;
    }
    QList<TBarverkaufsposition> pos;
    sicher_ausfuehren(tx("Die Positionen können nicht gelesen werden.", "The lines cannot be read."), [&] {
        // A sale is looked up by period and number together. If the read fails, pos stays empty
        // and the lines of the previously selected sale disappear.
        pos = barverkauf_positionen(m_verkaeufe[zeile].Periode_bv, m_verkaeufe[zeile].Barverkauf_nr, m_verbindung->db());
    });
    dg_positionen->setRowCount(int(pos.size()));
    for (int i = 0; i < pos.size(); ++i) {
        dg_positionen->setItem(i, 0, zelle(QString::number(pos[i].Artikel), true));
        dg_positionen->setItem(i, 1, zelle(pos[i].Artikelname));
        dg_positionen->setItem(i, 2, zelle(menge(pos[i].Menge), true));
        dg_positionen->setItem(i, 3, zelle(zahl(pos[i].Preis), true));
        dg_positionen->setItem(i, 4, zelle(QLocale().toString(pos[i].Rabatt, 'g', 6), true));
    }
}

// Writes one of the lists last read by anzeigen to its file in the program folder. Nothing is
// queried again, so dates or a customer changed since then have no effect until the sales are
// shown anew.
void Tfrm_barverkauf::exportieren(int welche)
{
    QString fehler;
    bool ok = false;
    switch (welche) {
    case 0:
        ok = barverkaeufe_exportieren(m_verkaeufe, m_sprache, programmpfad(datei_shopsumme), &fehler);
        break;
    case 1:
        ok = artikelumsaetze_exportieren(m_artikel, m_sprache, programmpfad(datei_shopitems), &fehler);
        break;
    // Takes index 2, the group button; any other value would end up here as well.
    default:
        ok = gruppenumsaetze_exportieren(m_gruppen, m_sprache, programmpfad(datei_shopgroupsum), &fehler);
        break;
    }
    if (!ok)
        dialoge().meldung(fehler);
}

// Deletes sales older than the entered date after one or two confirmations. Nothing is deleted
// before the date has been read successfully and every question answered with yes. The result
// tells the caller where it ended; the button's signal ignores it.
TLoeschergebnis Tfrm_barverkauf::loeschen()
{
    const std::optional<QDate> datum = loeschdatum_lesen(ed_loeschdatum->text());
    if (!datum) {
        dialoge().meldung(loeschtext(TLoeschtext::ungueltig, m_sprache));
        return TLoeschergebnis::ungueltig;
    }
    if (!dialoge().frage(loeschtext(TLoeschtext::frage, m_sprache)))
        return TLoeschergebnis::abgebrochen;
    // The second question is asked only for dates for which loeschen_zweimal_fragen demands it.
    if (loeschen_zweimal_fragen(*datum) && !dialoge().frage(loeschtext(TLoeschtext::zweite_frage, m_sprache)))
        return TLoeschergebnis::abgebrochen;
    TErgebnis e;
    // Two kinds of failure give the same result: an action that breaks off is caught here, while
    // one that completes but reports no success is handled below, with its detail put into the
    // message.
    if (!sicher_ausfuehren(QString(), [&] { e = barverkaeufe_loeschen(*datum, windowTitle(), m_verbindung->db()); }))
        return TLoeschergebnis::fehler;
    if (!e) {
        dialoge().meldung(loeschtext(TLoeschtext::nicht_geloescht, m_sprache, e.datum(0)));
        return TLoeschergebnis::fehler;
    }
    dialoge().meldung(loeschtext(TLoeschtext::geloescht, m_sprache));
    return TLoeschergebnis::geloescht;
}

// The close button, Escape and the window's close box all end here, so the settings are stored
// even when the dialog is cancelled.
void Tfrm_barverkauf::done(int ergebnis)
{
    einstellungen_aus_feldern();
    QDialog::done(ergebnis);
}
