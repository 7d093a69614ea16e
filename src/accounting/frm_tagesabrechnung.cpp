/*
 * Lists the open bills and cancellations of the day, shows their sums and carries out the day
 * closing. The rows go from offene_abrechnungen into m_zeilen, and the grid's model shows them
 * from there; the row actions use the current row as an index into the same list. abrechnen
 * commits the closing first and prints its report afterwards, so a printer problem can't undo the
 * closing. Changes announced by the notifier reload the list, except while the window's own
 * closing runs. The printing function can be exchanged, and the heading text is also available
 * when no window exists.
 */
#include "accounting/frm_tagesabrechnung.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/abrechnungsraster.h"
#include "accounting/abschlussberichte.h"
#include "accounting/frm_alleabschluessereport.h"
#include "accounting/frm_detaildaten.h"
#include "accounting/frm_stornoerfassung.h"
#include "accounting/storno.h"
#include "core/benachrichtiger.h"
#include "core/bericht.h"
#include "core/berichtdruck.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/hilfe.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "sales/beleg.h"

using namespace abrechnungsraster;
using S = abrechnungsraster::TSpalte;

namespace {
const QString fenstername = QStringLiteral("frm_Tagesabrechnung");
constexpr int hilfekontext = 150;

// The position in the list is the line number used with tx, so liste_e must keep the same order.
// The drinks caption exists in two forms, because a label with a buddy takes a single & as its
// shortcut mark and shows && as one, whereas a column header prints the text as it stands.
const QStringList& liste_d()
{
    static const QStringList l{"TAGESABRECHNUNG",   "Tischnummer",      "Betrag",          "Tisch abgerechnet am",
                               "Summe :",           "Abrechnungdatum ", "&Abrechnen",      "&Schließen",
                               "Tagesabrechnung",   "Tischbetrag",      "Drinks & Snacks", "Drinks && Snacks",
                               "&akt. Beträge ",    "Startzeit",        "Stopzeit"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Daily Accounting", "tablenumber",        "amount",         "table calculated",
                               "sum :",            "date of calculation", "&calculate",     "&close",
                               "Daily Accounting", "tableamount",        "drinks & snacks", "drinks && snacks",
                               "j&ust look",       "start",              "stop"};
    return l;
}

// The values index meldungen_d and meldungen_e, so all three keep the same order.
enum Meldung { m_storno_loeschen = 0, m_kein_recht, m_nicht_abgeschlossen, m_nicht_gedruckt, m_fehler };

// In the closing and print messages the marks are filled in order; the print message takes the
// closing number as %1 and the cause as %2.
const QStringList& meldungen_d()
{
    static const QStringList l{
        "Storno wirklich löschen?",
        "Sie haben kein Recht, den Tag abzuschließen oder Stornos zu bearbeiten.",
        "Der Tagesabschluss wurde nicht gemacht, die Abrechnungen sind unverändert:\n%1",
        "Der Tagesabschluss %1 ist gemacht, aber sein Bericht wurde nicht gedruckt:\n%2",
        "Das Storno wurde nicht gelöscht:\n%1",
    };
    return l;
}

const QStringList& meldungen_e()
{
    static const QStringList l{
        "Really delete the cancellation?",
        "You have no right to close the day or to work on cancellations.",
        "The day was not closed, the bills are as they were:\n%1",
        "Closing %1 is made, but its report was not printed:\n%2",
        "The cancellation was not deleted:\n%1",
    };
    return l;
}

// Fixes the column order of the grid; the titles in spaltentitel_setzen are matched to it by
// position.
const QList<S> spalten{S::Tischnummer, S::AnzahlStorno, S::BetragStorno, S::Betrag, S::DrinksundSnacks,
                       S::Einschreibdatum, S::Startzeit, S::Stopzeit};

// The window built last, for tagesabrechnung_kopftext; its destructor sets it back to null.
const Tfrm_Tagesabrechnung* instanz = nullptr;

// The static inside the function is created at the first call, so the printer can be set or used
// no matter in which order global objects are built. It returns a reference, through which
// abschlussdrucker_setzen replaces the function.
TAbschlussdrucker& drucker()
{
    static TAbschlussdrucker d = abschluss_drucken_bondrucker;
    return d;
}

}

// An empty function restores the receipt printer instead of leaving a target that would throw when
// called.
void abschlussdrucker_setzen(TAbschlussdrucker d)
{
    drucker() = d ? std::move(d) : TAbschlussdrucker(abschluss_drucken_bondrucker);
}

// Prefers the window's text, which follows the loaded language. Without a window, or when the
// language lacks the line, it takes the built-in list: German for language 0, English for the
// others.
QString tagesabrechnung_kopftext()
{
    if (instanz) {
        try {
            return instanz->texte().text(tagesabrechnungzeile::kopf);
        } catch (const TZeileFehlt&) {
            // a language without that line: the built-in text below
        }
    }
    return sprache() == 0 ? liste_d().at(tagesabrechnungzeile::kopf) : liste_e().at(tagesabrechnungzeile::kopf);
}

// Prints with printer, paper and feed of the receipt settings, read anew for each report so that a
// change there counts at once. A result of zero or less from bericht_drucken counts as not
// printed.
bool abschluss_drucken_bondrucker(TBericht& bericht, QString* fehler)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    TDruckauftrag auftrag;
    auftrag.drucker = e.cb_drucker;
    auftrag.papier = e.cb_papier;
    auftrag.schacht = e.cb_zufuhr;
    return bericht_drucken(bericht, auftrag, fehler) > 0;
}

Tfrm_Tagesabrechnung::Tfrm_Tagesabrechnung(QWidget* parent)
    : TDatenfenster(QStringLiteral("Tfrm_Tagesabrechnung"), fenstername, QStringLiteral("sh_tagesabrechnung"),
                    tagesabrechnungzeile::anzahl, parent, {})
{
    texte().captions_setzen(liste_d(), liste_e());
    texte().meldungen_setzen(meldungen_d(), meldungen_e());
    // Hidden but still given a place in the layout below, as the base class provides it.
    navigator()->hide();

    lbl_head = new QLabel(this);
    lbl_head->setObjectName(QStringLiteral("lbl_head"));
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    // Scales with the system font: 10 points become 15.
    kopf.setPointSizeF(kopf.pointSizeF() * 1.5);
    lbl_head->setFont(kopf);

    dgr_tagesabr = new QTableView(this);
    dgr_tagesabr->setObjectName(QStringLiteral("dgr_tagesabr"));
    einrichten(dgr_tagesabr);
    m_modell = new TListenmodell(this);
    // The model must be set before the selection is connected further down: setModel gives the
    // view a new selection model, and a connection to the earlier one would no longer report
    // anything.
    dgr_tagesabr->setModel(m_modell);
    dgr_tagesabr->setMinimumSize(760, 300);
    grid_verbinden(dgr_tagesabr);
    lbl_hinweis = new QLabel(QStringLiteral("für Details Satz doppelklicken"), this);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));

    ed_drinksundsnacks = abrechnungsraster::betragsfeld(QStringLiteral("ed_drinksundsnacks"), this);
    lbl_drinksundsnacks = new QLabel(this);
    lbl_drinksundsnacks->setObjectName(QStringLiteral("lbl_drinksundsnacks"));
    lbl_drinksundsnacks->setBuddy(ed_drinksundsnacks);
    ed_tischbetrag = abrechnungsraster::betragsfeld(QStringLiteral("ed_tischbetrag"), this);
    lbl_tischbetrag = new QLabel(this);
    lbl_tischbetrag->setObjectName(QStringLiteral("lbl_tischbetrag"));
    lbl_tischbetrag->setBuddy(ed_tischbetrag);
    ed_gesamtbetrag = abrechnungsraster::betragsfeld(QStringLiteral("ed_gesamtbetrag"), this);
    QFont fett = ed_gesamtbetrag->font();
    fett.setBold(true);
    ed_gesamtbetrag->setFont(fett);
    lbl_summe = new QLabel(this);
    lbl_summe->setObjectName(QStringLiteral("lbl_summe"));
    lbl_summe->setBuddy(ed_gesamtbetrag);
    lbl_summew = new QLabel(this);
    lbl_summew->setObjectName(QStringLiteral("lbl_summew"));
    ed_datum = new QLineEdit(this);
    ed_datum->setObjectName(QStringLiteral("ed_datum"));
    ed_datum->setReadOnly(true);
    ed_datum->setMaximumWidth(160);
    lbl_datum = new QLabel(this);
    lbl_datum->setObjectName(QStringLiteral("lbl_datum"));
    lbl_datum->setBuddy(ed_datum);

    btn_abrechnen = abrechnungsraster::knopf(QStringLiteral("btn_abrechnen"), this);
    btn_preview = abrechnungsraster::knopf(QStringLiteral("btn_preview"), this);
    brn_stornos = abrechnungsraster::knopf(QStringLiteral("brn_stornos"), this);
    brn_stornos->setText(QStringLiteral("Storno anlegen"));
    btn_stornoloeschen = abrechnungsraster::knopf(QStringLiteral("btn_stornoloeschen"), this);
    btn_stornoloeschen->setText(QStringLiteral("Storno löschen"));
    cb_printbon = new QCheckBox(QStringLiteral("print Bon"), this);
    cb_printbon->setObjectName(QStringLiteral("cb_printbon"));
    btn_close = abrechnungsraster::knopf(QStringLiteral("btn_close"), this);
    btn_help = abrechnungsraster::knopf(QStringLiteral("btn_help"), this);

    auto* betraege = new QGridLayout;
    betraege->addWidget(lbl_drinksundsnacks, 0, 0);
    betraege->addWidget(ed_drinksundsnacks, 0, 1);
    betraege->addWidget(lbl_tischbetrag, 1, 0);
    betraege->addWidget(ed_tischbetrag, 1, 1);
    betraege->addWidget(lbl_summe, 2, 0);
    betraege->addWidget(ed_gesamtbetrag, 2, 1);
    betraege->addWidget(lbl_summew, 2, 2);
    betraege->addWidget(lbl_datum, 3, 0);
    betraege->addWidget(ed_datum, 3, 1, 1, 2);
    betraege->setColumnStretch(3, 1);

    auto* links = new QVBoxLayout;
    links->addLayout(betraege);
    links->addWidget(lbl_hinweis);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    auto* stornos = new QVBoxLayout;
    stornos->addWidget(brn_stornos);
    stornos->addWidget(btn_stornoloeschen);
    stornos->addStretch();
    mitte->addLayout(stornos);

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(btn_abrechnen);
    leiste->addWidget(btn_preview);
    leiste->addWidget(cb_printbon);
    leiste->addStretch();
    leiste->addWidget(btn_help);
    leiste->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addWidget(dgr_tagesabr, 1);
    haupt->addLayout(mitte);
    haupt->addLayout(leiste);
    haupt->addWidget(navigator());

    // the keyboard moves through the grid as a click does
    connect(dgr_tagesabr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid())
                    gehe_zu(i.row());
            });
    connect(dgr_tagesabr, &QTableView::doubleClicked, this, &Tfrm_Tagesabrechnung::details_zeigen_aktuell);
    connect(btn_abrechnen, &QPushButton::clicked, this, &Tfrm_Tagesabrechnung::abrechnen);
    connect(btn_preview, &QPushButton::clicked, this, &Tfrm_Tagesabrechnung::aktuelle_betraege);
    connect(brn_stornos, &QPushButton::clicked, this, &Tfrm_Tagesabrechnung::storno_anlegen);
    connect(btn_stornoloeschen, &QPushButton::clicked, this, &Tfrm_Tagesabrechnung::storno_loeschen);
    // Stored with each click and not at closing, so the choice holds however the window is left.
    connect(cb_printbon, &QCheckBox::toggled, this, [](bool an) {
        registry()->setValue(fenstergruppe(fenstername) + QStringLiteral("/cb_printbon"), an);
    });
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    // a cancellation entered or deleted elsewhere shows at once; the own closing keeps the settled rows
    connect(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert, this, [this] {
        // A hidden window skips the reload. m_im_abschluss is raised by abrechnen around its call,
        // so the notice of its own closing doesn't empty the grid.
        if (isVisible() && !m_im_abschluss)
            neu_laden();
    });
    connect(&benachrichtiger(), &TBenachrichtiger::waehrung_geaendert, this,
            [this](const QString& w) { lbl_summew->setText(w); });

    texte_setzen();
    resize(900, 600);
    sprachverwaltung().anmelden(this);
    // Set at the very end, when the texts that tagesabrechnung_kopftext reads have been filled.
    instanz = this;
}

// The test matters when a newer window has taken over the pointer: the older one must not clear
// it.
Tfrm_Tagesabrechnung::~Tfrm_Tagesabrechnung()
{
    if (instanz == this)
        instanz = nullptr;
    sprachverwaltung().abmelden(this);
}

// Writes the texts of the active language to the widgets. The button caption has to be set before
// the hint line, whose visibility is decided by it.
void Tfrm_Tagesabrechnung::texte_setzen()
{
    namespace Z = tagesabrechnungzeile;
    setWindowTitle(tx(Z::caption));
    lbl_head->setText(tx(Z::kopf));
    lbl_summe->setText(tx(Z::summe));
    lbl_datum->setText(tx(Z::datum));
    btn_abrechnen->setText(tx(Z::abrechnen));
    btn_close->setText(tx(Z::schliessen));
    lbl_tischbetrag->setText(tx(Z::tischbetrag));
    lbl_drinksundsnacks->setText(tx(Z::drinks));
    btn_preview->setText(tx(Z::vorschau));
    spaltentitel_setzen();
    dgr_tagesabr->setAccessibleName(ohne_und(tx(Z::caption)));
    lbl_summew->setText(programmwerte().waehrung);
    btn_help->setText(dt_en(sprache(), QStringLiteral("&Hilfe"), QStringLiteral("&Help")));
    // The hint has a fixed German text, so it shows only beside the German caption; with
    // "&calculate" on the button it is hidden.
    lbl_hinweis->setVisible(btn_abrechnen->text() == QStringLiteral("&Abrechnen"));
}

void Tfrm_Tagesabrechnung::spaltentitel_setzen()
{
    namespace Z = tagesabrechnungzeile;
    // One flag per column in the order of spalten, so amounts and their titles are aligned alike.
    QList<bool> rechts;
    for (S s : spalten)
        rechts << rechtsbuendig(s);
    m_modell->spalten_setzen({tx(Z::tischnummer), QStringLiteral("AnzahlStorno"), QStringLiteral("BetragStorno"),
                              tx(Z::betrag), tx(Z::drinks_spalte), tx(Z::einschreibdatum), tx(Z::startzeit),
                              tx(Z::stopzeit)},
                             rechts);
}

// Only a show asked for by the program opens the window afresh; restoring it from the minimized
// state keeps the sums and the disabled closing button.
void Tfrm_Tagesabrechnung::showEvent(QShowEvent* e)
{
    if (!e->spontaneous())
        oeffnen();
    TDatenfenster::showEvent(e);
}

// Brings the reused window back to its starting state: the closing button that abrechnen disabled
// works again, and the result and sums of the former closing are gone.
void Tfrm_Tagesabrechnung::oeffnen()
{
    texte_anwenden();
    fensterposition_laden(this, fenstername);
    btn_abrechnen->setEnabled(true);
    m_abschluss = {};
    for (QLineEdit* f : {ed_drinksundsnacks, ed_tischbetrag, ed_gesamtbetrag, ed_datum})
        f->clear();
    cb_printbon->setChecked(registry()->value(fenstergruppe(fenstername) + QStringLiteral("/cb_printbon"), false).toBool());
    starten();
    dgr_tagesabr->setFocus();
}

// Can also be called while the window is hidden; then there is no position worth keeping, and the
// saved one stays.
void Tfrm_Tagesabrechnung::done(int ergebnis)
{
    if (isVisible())
        fensterposition_speichern(this, fenstername);
    TDatenfenster::done(ergebnis);
}

// The model is emptied first because it was handed the address of m_zeilen and must not show rows
// that are being removed. If the reading throws, grid and list are both empty and still agree.
void Tfrm_Tagesabrechnung::liste_laden()
{
    m_modell->leeren();
    m_zeilen.clear();
    m_zeilen = offene_abrechnungen();
    zeigen(m_modell, &m_zeilen, spalten);
    dgr_tagesabr->resizeColumnsToContents();
}

void Tfrm_Tagesabrechnung::neu_laden()
{
    aktualisieren();
}

// A row number outside the list, as with an empty grid, gives a null row and disables the delete
// button. A cancellation of -5.00 enables it, a bill of 12.50 doesn't.
void Tfrm_Tagesabrechnung::satz_zeigen(int zeile)
{
    const TAbrechnungszeile* z = zeile >= 0 && zeile < m_zeilen.size() ? &m_zeilen.at(zeile) : nullptr;
    // only a cancellation of the open day can be deleted here
    btn_stornoloeschen->setEnabled(z && z->Betrag < 0 && z->ist_storno());
}

void Tfrm_Tagesabrechnung::summen_zeigen(const TSummen& s)
{
    ed_drinksundsnacks->setText(betrag_format(s.drinksundsnacks));
    ed_tischbetrag->setText(betrag_format(s.tischbetrag));
    // Rounded because sums of doubles carry tiny remainders: 0.1 plus 0.2 gives
    // 0.30000000000000004, which must show as 0.30.
    ed_gesamtbetrag->setText(betrag_format(auf_cent_runden(s.summe())));
}

// Both reason codes for a missing right lead to the same message; other reasons bring their own
// text as the first data item.
QString Tfrm_Tagesabrechnung::grund_meldung(const TErgebnis& e) const
{
    if (e.grund == grund_kein_recht_tagesabschluss || e.grund == storno_kein_recht)
        return msg(m_kein_recht);
    return e.datum(0);
}

// Shows the sums of the open bills without closing anything, so date field and closing button stay
// as they are.
void Tfrm_Tagesabrechnung::aktuelle_betraege()
{
    sicher(QString(), [this] { summen_zeigen(offene_summen()); });
}

// Runs the closing, shows its result and then prints if asked to. After a refused or failed
// closing the method ends with the button still enabled, so it can be tried again.
void Tfrm_Tagesabrechnung::abrechnen()
{
    // The disabled button is the mark that this opening of the window has already closed the day;
    // the test also stops calls that don't come from a click.
    if (!btn_abrechnen->isEnabled())
        return;
    TTagesabschluss a;
    TErgebnis e;
    // Raised just around the call and lowered before the result is looked at, so that no early
    // return can leave it set and block later reloads.
    m_im_abschluss = true;
    const bool gelaufen = sicher(QString(), [&] { e = tagesabschluss_machen(a); });
    m_im_abschluss = false;
    if (!gelaufen)
        return;
    if (!e.ok()) {
        if (e.grund == grund_kein_recht_tagesabschluss)
            dialoge().meldung(msg(m_kein_recht));
        else
            dialoge().meldung(msg(m_nicht_abgeschlossen).arg(e.datum(0)));
        return;
    }
    m_abschluss = a;
    // The sums come from the closing itself and not from a new reading, which would find the bills
    // no longer open.
    summen_zeigen(a.summen);
    ed_datum->setText(abrechnungszeit_text(a.moment));
    // Stays disabled until oeffnen runs at the next showing.
    btn_abrechnen->setEnabled(false);

    // A successful result need not contain a closing; in that case there is no report to print.
    if (!a.abgeschlossen() || !cb_printbon->isChecked())
        return;
    // printed only now that the closing is committed; a failed print leaves it made and says so
    QString fehler;
    bool gedruckt = false;
    const bool lief = sicher(QString(), [&] {
        // The report is built from the rows of this closing, found by its number and moment, and
        // uses the detail option kept for the closings window.
        const QList<TAbrechnungszeile> zeilen = abschlussbericht_zeilen_fuer(a.nummer, a.moment);
        auto bericht = abschlussbericht_bauen(zeilen, abschlussbericht_texte(detailzeilen_gewaehlt()));
        gedruckt = drucker()(*bericht, &fehler);
    });
    // This message is for a print that ran through but reported failure; if the block itself was
    // broken off, lief is false and it is left out.
    if (lief && !gedruckt)
        dialoge().meldung(msg(m_nicht_gedruckt).arg(a.nummer).arg(fehler));
}

// The entry window is modal and several cancellations can be entered before it closes, so the list
// is read again afterwards, whether or not one was written.
void Tfrm_Tagesabrechnung::storno_anlegen()
{
    stornoerfassung_zeigen(this);
    neu_laden();
}

// Deletes the cancellation in the current row after a question. Bills, whose amount is not
// negative, are turned away here even if the button state should differ.
void Tfrm_Tagesabrechnung::storno_loeschen()
{
    const int zeile = aktuelle_zeile();
    if (zeile < 0 || zeile >= m_zeilen.size())
        return;
    // A copy and not a reference: the question runs an event loop, in which a notice can reload
    // m_zeilen and destroy the row.
    const TAbrechnungszeile z = m_zeilen.at(zeile);
    if (z.Betrag >= 0)
        return;
    if (!dialoge().frage(msg(m_storno_loeschen)))
        return;
    TErgebnis e;
    // The leading :: reaches the free function, which the method of the same name would otherwise
    // hide. It is given the row's Tischnummer, the field that identifies a cancellation here.
    if (!sicher(QString(), [&] { e = ::storno_loeschen(z.Tischnummer); }))
        return;
    if (!e.ok())
        dialoge().meldung(e.grund == storno_kein_recht ? msg(m_kein_recht) : msg(m_fehler).arg(e.datum(0)));
    // Reads the list again after a refused deletion too, as the row may have been changed or
    // removed elsewhere.
    neu_laden();
}

// Called by a double click on the grid; the row's Detailfolge tells the detail window which bill
// to read. Without a valid current row nothing opens.
void Tfrm_Tagesabrechnung::details_zeigen_aktuell()
{
    const int zeile = aktuelle_zeile();
    if (zeile < 0 || zeile >= m_zeilen.size())
        return;
    details_zeigen(this, m_zeilen.at(zeile).Detailfolge);
}
