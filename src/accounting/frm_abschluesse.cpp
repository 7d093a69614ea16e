/*
 * Runs a window with four tabs on the day closings: the closings with their bills, reports for
 * preview, printer, PDF or CSV, an overview with a line chart, and an export to a spreadsheet
 * file. The constructor builds and connects the widgets once; each opening then goes through
 * showEvent() to oeffnen(), which loads the saved settings and clears earlier results. The tables
 * are filled from m_abschluesse, m_rechnungen and m_uebersicht, with row numbers used as list
 * positions, so a model is emptied before its list changes. Deletions and the CSV and spreadsheet
 * exports run inside sicher() and report their outcome in a TErgebnis. The settings are stored
 * before each output and when the window closes.
 */
#include "accounting/frm_abschluesse.h"
#include "accounting/diagramme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "accounting/abrechnungsraster.h"
#include "accounting/frm_alleabschluessereport.h"
#include "accounting/frm_detaildaten.h"
#include "accounting/frm_tagesabrechnung.h"
#include "core/benachrichtiger.h"
#include "core/bericht.h"
#include "core/berichtdruck.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/frm_rechner.h"
#include "core/geld.h"
#include "core/hilfe.h"
#include "core/programmordner.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/uhr.h"
#include "sales/sales_ui.h"
#include "sales/verkaufstexte.h"

using namespace abrechnungsraster;
using S = abrechnungsraster::TSpalte;
namespace Z = abschluessezeile;

namespace {
const QString fenstername = QStringLiteral("frm_abschluesse");
constexpr int hilfekontext = 160;
// Fallbacks for the three date ranges when no date was saved or the saved text is not a date.
const QDate vorgabe_von(2000, 1, 1);
const QDate vorgabe_bis(2099, 1, 1);

// The position of a text is its key, so liste_e() must keep the same order and length; an entry
// put in the middle shifts the meaning of those after it. A single & marks the shortcut letter, a
// double && shows one & on the screen.
const QStringList& liste_d()
{
    static const QStringList l{
        "Tagesabschlüsse", "Tischnummer", "Tisch abgerechnet am", "Betrag", "Tagesabschluß am", "Zeile anklicken",
        "&Vorschau", "&Ausdruck", "Alle &löschen", "a&kt. löschen", "&Schließen", "&Rechner", "&Mit Detailzeilen",
        "Summe :", "&Gesamtdruck", "Tischbeträge", "Drinks & Snacks", "Drinks && Snacks", "Tagesabrechnungen drucken",
        "An EXCEL exportieren", "von Abrech.datum", "bis Abrech.datum", "EXCEL Version", "Exportart",
        "nur Tagesabrechnungsgesamtbeträge", "mit Tischgesamtbeträge", "mit Tischdetailbeträge", "Exportpfad/datei",
        "EXCEL- Export starten", "EXCEL- Datei ansehen", "<--Tagesabrechnungen", "Summe Artikelgruppe drucken",
        "Tagesabschlüsse löschen", "älter als löschen", "Startzeit", "Stopzeit", "Verzeichnis", "Datei"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{
        "All Accounts", "tablenumber", "table calculated", "amount", "daily account", "click a line ", "p&review",
        "&print", "&delete all", "delete a&ct.", "c&lose", "&calculator", "de&tail lines", "sum :", "print &all",
        "tableamounts", "drinks & snacks", "drinks && snacks", "print daily accounts", "export to EXCEL",
        "from account date", "to account date", "EXCEL version", "exporttype", "only daily accountvalues",
        "with sum of tablerents", "with all tablerents", "exportpath/file", "start generating excelfile",
        "view generated excelfile", "<--daily accounts", "print sum of articlegroup", "delete daily accounts",
        "delete older than date", "start", "stop", "directory", "file"};
    return l;
}

// The values are positions in meldungen_d() and meldungen_e(): counting from 0,
// m_nicht_geschrieben is 5 and picks the sixth text. A new message goes to the same place in the
// enum and in both lists.
enum Meldung { m_aelter_loeschen = 0, m_rechnung_loeschen, m_kein_recht, m_nicht_geloescht, m_datei_fehlt,
               m_nicht_geschrieben };

// The last three texts hold a %1 that the callers fill with a reason or a file name. A translation
// has to keep it, or that detail is lost from the message.
const QStringList& meldungen_d()
{
    static const QStringList l{"Abrechnungen älter als Datum löschen ?",
                               "ausgewählte Tischabrechnung löschen ?",
                               "Sie haben kein Recht, Tagesabschlüsse zu löschen.",
                               "Es wurde nichts gelöscht:\n%1",
                               "Die Datei \"%1\" gibt es nicht.",
                               "Die Datei wurde nicht geschrieben:\n%1"};
    return l;
}

const QStringList& meldungen_e()
{
    static const QStringList l{"Delete daily accounts older than date ?",
                               "delete selected tablebill ?",
                               "You have no right to delete daily accounts.",
                               "Nothing was deleted:\n%1",
                               "The file \"%1\" does not exist.",
                               "The file was not written:\n%1"};
    return l;
}

// Shown the same in every language: English, an empty line, German.
const QString pfad_fehlt = QStringLiteral("Path for the PDF Files does not exist!Select another one.\n\n"
                                          "Pfad für die PDF Dateien existiert nicht!Wählen sie einen gültigen aus.");
const QString name_leer = QStringLiteral("PDF Filename ist empty!.Input a name for the file.\n\n"
                                         "PDF Dateiname ist leer!.Vergeben sie einen Namen für die Datei.");
const QString name_mit_ordner = QStringLiteral("PDF Filename must not contain a folder!.Input a name for the file.\n\n"
                                               "PDF Dateiname darf keinen Ordner enthalten!.Vergeben sie einen "
                                               "Namen für die Datei.");
const QString pdf_erzeugt = QStringLiteral("PDF generated/erzeugt.");

// The order of the columns in the table of bills. texte_setzen() lists the headings in this same
// order, so a column added or moved here has to be added or moved there too.
const QList<S> rechnungsspalten{S::Tischnummer, S::Einschreibdatum, S::Betrag, S::DrinksundSnacks, S::Abrechnungsdatum,
                                S::Startzeit, S::Stopzeit};

// The limits are wider than the default range, so both default dates fit into the field unchanged.
QDateEdit* datumsfeld(const QString& name, QWidget* eltern)
{
    auto* d = new QDateEdit(eltern);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setMinimumDate(QDate(1900, 1, 1));
    d->setMaximumDate(QDate(2999, 12, 31));
    return d;
}

// The buddy link lets an & in the label's text move the focus to the field. The text itself comes
// later, from texte_setzen().
QLabel* beschriftung(const QString& name, QWidget* feld, QWidget* eltern)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setBuddy(feld);
    return l;
}

// Loading and storing both build their keys here, so a name used in one finds the value written by
// the other.
QString merkschluessel(const QString& name)
{
    return fenstergruppe(fenstername) + QLatin1Char('/') + name;
}

// The line of the billing window's list, as the current language shows it.
QString abrechnungstext(int zeile)
{
    if (const TFenstertexte* live = spielerabrechnen_fenstertexte(); live && zeile < live->sh.aktiv.size())
        return live->sh.aktiv.at(zeile);
    // Reached when there is no live text list or it is too short for this row. Languages other
    // than 0 use list 1, and value() below gives an empty string for a row beyond the end.
    const TFenstertexte t = spielerabrechnen_texte(sprache() == 0 ? 0 : 1);
    return t.sh.aktiv.value(zeile);
}
}

// Builds the pages one after the other, then makes the connections, and sets the texts when all
// widgets exist. No closings are read here; that waits until the window is shown, so building it
// changes no saved setting either.
Tfrm_abschluesse::Tfrm_abschluesse(QWidget* parent)
    : TDatenfenster(QStringLiteral("Tfrm_abschluesse"), fenstername, QStringLiteral("sh_abschluesse"), Z::anzahl, parent,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter, TDatensatznavigator::aktualisieren})
{
    // Both languages have to be in place before texte_setzen() reads them at the end of the
    // constructor.
    texte().captions_setzen(liste_d(), liste_e());
    texte().meldungen_setzen(meldungen_d(), meldungen_e());
    texte().gespeicherte_listen << QStringLiteral("sh_sm_own");
    // A replaceable function, so the question for a file name can be answered without opening a
    // dialog. csv_exportieren() takes an empty answer as cancelled.
    dateiwahl = [](QWidget* eltern, const QString& vorschlag) {
        return QFileDialog::getSaveFileName(eltern, QStringLiteral("CSV"), vorschlag,
                                            QStringLiteral("CSV (*.csv);;All files (*)"));
    };

    lbl_head = new QLabel(this);
    lbl_head->setObjectName(QStringLiteral("lbl_head"));
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    kopf.setPointSizeF(kopf.pointSizeF() * 1.5);
    lbl_head->setFont(kopf);
    pc_abschluesse = new QTabWidget(this);
    pc_abschluesse->setObjectName(QStringLiteral("pc_abschluesse"));

    // ---- closings and their bills ----
    ts_accounts = new QWidget;
    ts_accounts->setObjectName(QStringLiteral("ts_accounts"));
    dgr_abschluesse = new QTableView(ts_accounts);
    dgr_abschluesse->setObjectName(QStringLiteral("dgr_abschluesse"));
    einrichten(dgr_abschluesse);
    m_abschlussmodell = new TListenmodell(this);
    dgr_abschluesse->setModel(m_abschlussmodell);
    dgr_abschluesse->setMinimumWidth(260);
    grid_verbinden(dgr_abschluesse);
    lbl_abrnr = beschriftung(QStringLiteral("lbl_abrnr"), dgr_abschluesse, ts_accounts);
    lbl_abrechnung = new QLabel(ts_accounts);
    lbl_abrechnung->setObjectName(QStringLiteral("lbl_abrechnung"));
    dgr_abrechnungen = new QTableView(ts_accounts);
    dgr_abrechnungen->setObjectName(QStringLiteral("dgr_abrechnungen"));
    einrichten(dgr_abrechnungen);
    m_rechnungsmodell = new TListenmodell(this);
    dgr_abrechnungen->setModel(m_rechnungsmodell);

    ed_tischbetrag = abrechnungsraster::betragsfeld(QStringLiteral("ed_tischbetrag"), ts_accounts);
    lbl_tischbetrag = beschriftung(QStringLiteral("lbl_tischbetrag"), ed_tischbetrag, ts_accounts);
    ed_drinksundsnacks = abrechnungsraster::betragsfeld(QStringLiteral("ed_drinksundsnacks"), ts_accounts);
    lbl_drinksundsnacks = beschriftung(QStringLiteral("lbl_drinksundsnacks"), ed_drinksundsnacks, ts_accounts);
    ed_summe = abrechnungsraster::betragsfeld(QStringLiteral("ed_summe"), ts_accounts);
    // This bold font is used again for the total on the overview page.
    QFont fett = ed_summe->font();
    fett.setBold(true);
    ed_summe->setFont(fett);
    lbl_summe = beschriftung(QStringLiteral("lbl_summe"), ed_summe, ts_accounts);
    lbl_summew = new QLabel(ts_accounts);
    lbl_summew->setObjectName(QStringLiteral("lbl_summew"));

    gb_loeschen = new QGroupBox(ts_accounts);
    gb_loeschen->setObjectName(QStringLiteral("gb_loeschen"));
    dt_loeschen = datumsfeld(QStringLiteral("dt_loeschen"), gb_loeschen);
    btn_delete = abrechnungsraster::knopf(QStringLiteral("btn_delete"), gb_loeschen);
    auto* loeschen = new QHBoxLayout(gb_loeschen);
    loeschen->addWidget(dt_loeschen);
    loeschen->addWidget(btn_delete);
    btn_loeschen_rechnung = abrechnungsraster::knopf(QStringLiteral("btn_loeschen_rechnung"), ts_accounts);
    // Stays out of sight until Shift+F4 or Ctrl+F4 is pressed, see keyPressEvent(); oeffnen()
    // hides it again.
    btn_loeschen_rechnung->hide();
    btn_rechner = abrechnungsraster::knopf(QStringLiteral("btn_rechner"), ts_accounts);
    btn_help = abrechnungsraster::knopf(QStringLiteral("btn_help"), ts_accounts);
    btn_close = abrechnungsraster::knopf(QStringLiteral("btn_close"), ts_accounts);

    auto* liste = new QVBoxLayout;
    liste->addWidget(lbl_abrnr);
    liste->addWidget(dgr_abschluesse, 1);
    liste->addWidget(navigator());
    auto* rechnungen = new QVBoxLayout;
    rechnungen->addWidget(lbl_abrechnung);
    rechnungen->addWidget(dgr_abrechnungen, 1);
    auto* oben = new QHBoxLayout;
    // The stretch factors 2 and 5 give the bills, with their seven columns, the larger share of
    // the width.
    oben->addLayout(liste, 2);
    oben->addLayout(rechnungen, 5);
    auto* summen = new QGridLayout;
    summen->addWidget(lbl_tischbetrag, 0, 0);
    summen->addWidget(ed_tischbetrag, 0, 1);
    summen->addWidget(lbl_drinksundsnacks, 1, 0);
    summen->addWidget(ed_drinksundsnacks, 1, 1);
    summen->addWidget(lbl_summe, 2, 0);
    summen->addWidget(ed_summe, 2, 1);
    summen->addWidget(lbl_summew, 2, 2);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(summen);
    mitte->addStretch();
    mitte->addWidget(gb_loeschen, 0, Qt::AlignBottom);
    auto* leiste_accounts = new QHBoxLayout;
    leiste_accounts->addWidget(btn_loeschen_rechnung);
    leiste_accounts->addStretch();
    leiste_accounts->addWidget(btn_rechner);
    leiste_accounts->addWidget(btn_help);
    leiste_accounts->addWidget(btn_close);
    auto* accounts = new QVBoxLayout(ts_accounts);
    accounts->addLayout(oben, 1);
    accounts->addLayout(mitte);
    accounts->addLayout(leiste_accounts);

    // ---- reports ----
    ts_print = new QWidget;
    ts_print->setObjectName(QStringLiteral("ts_print"));
    rg_auswahl = new QGroupBox(ts_print);
    rg_auswahl->setObjectName(QStringLiteral("rg_auswahl"));
    m_auswahl = new QButtonGroup(this);
    rb_abschluesse = new QRadioButton(rg_auswahl);
    rb_abschluesse->setObjectName(QStringLiteral("rb_abschluesse"));
    rb_artikel_alle = new QRadioButton(rg_auswahl);
    rb_artikel_alle->setObjectName(QStringLiteral("rb_artikel_alle"));
    rb_artikel_abschluss = new QRadioButton(rg_auswahl);
    rb_artikel_abschluss->setObjectName(QStringLiteral("rb_artikel_abschluss"));
    // The button ids are the enum's values, so berichtwahl() can turn checkedId() straight into a
    // TBerichtwahl. A button added without such an id would be read as a wrong report or as none.
    m_auswahl->addButton(rb_abschluesse, int(TBerichtwahl::abschluesse));
    m_auswahl->addButton(rb_artikel_alle, int(TBerichtwahl::artikel_alle));
    m_auswahl->addButton(rb_artikel_abschluss, int(TBerichtwahl::artikel_abschluss));
    rb_abschluesse->setChecked(true);
    auto* auswahl = new QVBoxLayout(rg_auswahl);
    for (QRadioButton* r : {rb_abschluesse, rb_artikel_alle, rb_artikel_abschluss})
        auswahl->addWidget(r);
    cb_detail = new QCheckBox(ts_print);
    cb_detail->setObjectName(QStringLiteral("cb_detail"));
    dt_von_print = datumsfeld(QStringLiteral("dt_von_print"), ts_print);
    lbl_von_print = beschriftung(QStringLiteral("lbl_von_print"), dt_von_print, ts_print);
    dt_bis_print = datumsfeld(QStringLiteral("dt_bis_print"), ts_print);
    lbl_bis_print = beschriftung(QStringLiteral("lbl_bis_print"), dt_bis_print, ts_print);
    // Offers the closings for the item report on a single closing. Each entry carries the
    // closing's number as its data, filled in by abschlussliste_fuellen().
    lu_user = new QComboBox(ts_print);
    lu_user->setObjectName(QStringLiteral("lu_user"));
    lu_user->setMinimumWidth(220);
    dir_pdf = new QLineEdit(ts_print);
    dir_pdf->setObjectName(QStringLiteral("dir_pdf"));
    lbl_exportpfad_pdf = beschriftung(QStringLiteral("lbl_exportpfad_pdf"), dir_pdf, ts_print);
    btn_dir_pdf = new QToolButton(ts_print);
    btn_dir_pdf->setObjectName(QStringLiteral("btn_dir_pdf"));
    btn_dir_pdf->setText(QStringLiteral("..."));
    // The button shows just three dots, so a screen reader needs this name; the tooltip gives the
    // same words to those who use the mouse.
    btn_dir_pdf->setAccessibleName(QStringLiteral("Verzeichnis wählen / choose directory"));
    btn_dir_pdf->setToolTip(btn_dir_pdf->accessibleName());
    ed_file_accounts = new QLineEdit(ts_print);
    ed_file_accounts->setObjectName(QStringLiteral("ed_file_accounts"));
    lbl_file_accounts = beschriftung(QStringLiteral("lbl_file_accounts"), ed_file_accounts, ts_print);
    ed_file_items = new QLineEdit(ts_print);
    ed_file_items->setObjectName(QStringLiteral("ed_file_items"));
    lbl_file_items = beschriftung(QStringLiteral("lbl_file_items"), ed_file_items, ts_print);
    btn_preview = abrechnungsraster::knopf(QStringLiteral("btn_preview"), ts_print);
    btn_ausdruck = abrechnungsraster::knopf(QStringLiteral("btn_ausdruck"), ts_print);
    btn_pdf = abrechnungsraster::knopf(QStringLiteral("btn_pdf"), ts_print);
    btn_pdf->setText(QStringLiteral("PDF"));
    btn_csv = abrechnungsraster::knopf(QStringLiteral("btn_csv"), ts_print);
    btn_csv->setText(QStringLiteral("financial CSV Export"));
    btn_close_print = abrechnungsraster::knopf(QStringLiteral("btn_close_print"), ts_print);

    auto* bereich_print = new QGridLayout;
    bereich_print->addWidget(lbl_von_print, 0, 0);
    bereich_print->addWidget(dt_von_print, 0, 1);
    bereich_print->addWidget(lbl_bis_print, 1, 0);
    bereich_print->addWidget(dt_bis_print, 1, 1);
    bereich_print->addWidget(lu_user, 2, 0, 1, 2);
    bereich_print->addWidget(cb_detail, 3, 0, 1, 2);
    // The empty row below the fields takes the spare height, which keeps the fields together at
    // the top.
    bereich_print->setRowStretch(4, 1);
    auto* wahl = new QHBoxLayout;
    wahl->addWidget(rg_auswahl);
    wahl->addLayout(bereich_print);
    wahl->addStretch();
    auto* pdf = new QGridLayout;
    pdf->addWidget(lbl_exportpfad_pdf, 0, 0);
    auto* ordnerzeile = new QHBoxLayout;
    ordnerzeile->addWidget(dir_pdf, 1);
    ordnerzeile->addWidget(btn_dir_pdf);
    pdf->addLayout(ordnerzeile, 0, 1);
    pdf->addWidget(lbl_file_accounts, 1, 0);
    pdf->addWidget(ed_file_accounts, 1, 1);
    pdf->addWidget(lbl_file_items, 2, 0);
    pdf->addWidget(ed_file_items, 2, 1);
    auto* ausgabe = new QHBoxLayout;
    for (QPushButton* b : {btn_preview, btn_ausdruck, btn_pdf, btn_csv})
        ausgabe->addWidget(b);
    ausgabe->addStretch();
    ausgabe->addWidget(btn_close_print);
    auto* print = new QVBoxLayout(ts_print);
    print->addLayout(wahl);
    print->addSpacing(12);
    print->addLayout(pdf);
    print->addStretch();
    print->addLayout(ausgabe);

    // ---- overview with its chart ----
    ts_uebersicht = new QWidget;
    ts_uebersicht->setObjectName(QStringLiteral("ts_uebersicht"));
    dt_von_uebersicht = datumsfeld(QStringLiteral("dt_von_uebersicht"), ts_uebersicht);
    lbl_von_uebersicht = beschriftung(QStringLiteral("lbl_von_uebersicht"), dt_von_uebersicht, ts_uebersicht);
    dt_bis_uebersicht = datumsfeld(QStringLiteral("dt_bis_uebersicht"), ts_uebersicht);
    lbl_bis_uebersicht = beschriftung(QStringLiteral("lbl_bis_uebersicht"), dt_bis_uebersicht, ts_uebersicht);
    btn_uebersichtstarten = abrechnungsraster::knopf(QStringLiteral("btn_uebersichtstarten"), ts_uebersicht);
    dgr_uebersicht = new QTableView(ts_uebersicht);
    dgr_uebersicht->setObjectName(QStringLiteral("dgr_uebersicht"));
    einrichten(dgr_uebersicht);
    m_uebersichtsmodell = new TListenmodell(this);
    dgr_uebersicht->setModel(m_uebersichtsmodell);
    dgr_uebersicht->setMinimumWidth(380);
    ed_ueb_tisch = abrechnungsraster::betragsfeld(QStringLiteral("ed_ueb_tisch"), ts_uebersicht);
    lbl_ueb_tisch = beschriftung(QStringLiteral("lbl_ueb_tisch"), ed_ueb_tisch, ts_uebersicht);
    ed_ueb_drinks = abrechnungsraster::betragsfeld(QStringLiteral("ed_ueb_drinks"), ts_uebersicht);
    lbl_ueb_drinks = beschriftung(QStringLiteral("lbl_ueb_drinks"), ed_ueb_drinks, ts_uebersicht);
    ed_ueb_gesamt = abrechnungsraster::betragsfeld(QStringLiteral("ed_ueb_gesamt"), ts_uebersicht);
    ed_ueb_gesamt->setFont(fett);
    lbl_ueb_gesamt = beschriftung(QStringLiteral("lbl_ueb_gesamt"), ed_ueb_gesamt, ts_uebersicht);

    // The first chart window to be built opens the chart module here; if that fails, the exception
    // leaves the constructor. m_diagramm owns the chart object, while its widget is a child of the
    // page, so the two are deleted by different owners.
    m_diagramm.reset(diagrammbauer().liniendiagramm(ts_uebersicht));
    ch_uebersicht = m_diagramm->ansicht();
    ch_uebersicht->setObjectName(QStringLiteral("ch_uebersicht"));
    ch_uebersicht->setMinimumSize(420, 280);
    // These three words are not translated: they are the names the chart's legend uses for its
    // lines, and the order is the same.
    cb_gruen = new QCheckBox(QStringLiteral("table"), ts_uebersicht);
    cb_gruen->setObjectName(QStringLiteral("cb_gruen"));
    cb_gelb = new QCheckBox(QStringLiteral("drinksandsnacks"), ts_uebersicht);
    cb_gelb->setObjectName(QStringLiteral("cb_gelb"));
    cb_rot = new QCheckBox(QStringLiteral("income"), ts_uebersicht);
    cb_rot->setObjectName(QStringLiteral("cb_rot"));
    btn_close_uebersicht = abrechnungsraster::knopf(QStringLiteral("btn_close_uebersicht"), ts_uebersicht);

    auto* bereich_ueb = new QHBoxLayout;
    bereich_ueb->addWidget(lbl_von_uebersicht);
    bereich_ueb->addWidget(dt_von_uebersicht);
    bereich_ueb->addWidget(lbl_bis_uebersicht);
    bereich_ueb->addWidget(dt_bis_uebersicht);
    bereich_ueb->addWidget(btn_uebersichtstarten);
    bereich_ueb->addStretch();
    auto* ueb_summen = new QGridLayout;
    ueb_summen->addWidget(lbl_ueb_tisch, 0, 0);
    ueb_summen->addWidget(ed_ueb_tisch, 0, 1);
    ueb_summen->addWidget(lbl_ueb_drinks, 1, 0);
    ueb_summen->addWidget(ed_ueb_drinks, 1, 1);
    ueb_summen->addWidget(lbl_ueb_gesamt, 2, 0);
    ueb_summen->addWidget(ed_ueb_gesamt, 2, 1);
    auto* ueb_links = new QVBoxLayout;
    ueb_links->addWidget(dgr_uebersicht, 1);
    ueb_links->addLayout(ueb_summen);
    auto* schalter = new QHBoxLayout;
    schalter->addWidget(cb_gruen);
    schalter->addWidget(cb_gelb);
    schalter->addWidget(cb_rot);
    schalter->addStretch();
    auto* ueb_rechts = new QVBoxLayout;
    ueb_rechts->addWidget(ch_uebersicht, 1);
    ueb_rechts->addLayout(schalter);
    auto* ueb_mitte = new QHBoxLayout;
    ueb_mitte->addLayout(ueb_links, 2);
    ueb_mitte->addLayout(ueb_rechts, 3);
    auto* ueb_leiste = new QHBoxLayout;
    ueb_leiste->addStretch();
    ueb_leiste->addWidget(btn_close_uebersicht);
    auto* uebersicht = new QVBoxLayout(ts_uebersicht);
    uebersicht->addLayout(bereich_ueb);
    uebersicht->addLayout(ueb_mitte, 1);
    uebersicht->addLayout(ueb_leiste);

    // ---- spreadsheet ----
    ts_excel = new QWidget;
    ts_excel->setObjectName(QStringLiteral("ts_excel"));
    dt_von_excel = datumsfeld(QStringLiteral("dt_von_excel"), ts_excel);
    lbl_von_excel = beschriftung(QStringLiteral("lbl_von_excel"), dt_von_excel, ts_excel);
    dt_bis_excel = datumsfeld(QStringLiteral("dt_bis_excel"), ts_excel);
    lbl_bis_excel = beschriftung(QStringLiteral("lbl_bis_excel"), dt_bis_excel, ts_excel);
    ed_exportpfad = new QLineEdit(ts_excel);
    ed_exportpfad->setObjectName(QStringLiteral("ed_exportpfad"));
    lbl_exportpfad = beschriftung(QStringLiteral("lbl_exportpfad"), ed_exportpfad, ts_excel);
    btn_exportpfad = new QToolButton(ts_excel);
    btn_exportpfad->setObjectName(QStringLiteral("btn_exportpfad"));
    btn_exportpfad->setText(QStringLiteral("..."));
    btn_exportpfad->setAccessibleName(QStringLiteral("Datei wählen / choose file"));
    btn_exportpfad->setToolTip(btn_exportpfad->accessibleName());
    cb_excelversion = new QComboBox(ts_excel);
    cb_excelversion->setObjectName(QStringLiteral("cb_excelversion"));
    // The index of the entry is what gets saved. einstellungen_laden() limits it to 0 to 2, so a
    // further entry needs that limit raised as well.
    cb_excelversion->addItems({QStringLiteral("EXCEL 40"), QStringLiteral("EXCEL 50"), QStringLiteral("EXCEL 97 (2000)")});
    lbl_excelversion = beschriftung(QStringLiteral("lbl_excelversion"), cb_excelversion, ts_excel);
    rg_exporttyp = new QGroupBox(ts_excel);
    rg_exporttyp->setObjectName(QStringLiteral("rg_exporttyp"));
    m_exporttyp = new QButtonGroup(this);
    rb_typ_gesamt = new QRadioButton(rg_exporttyp);
    rb_typ_gesamt->setObjectName(QStringLiteral("rb_typ_gesamt"));
    rb_typ_tische = new QRadioButton(rg_exporttyp);
    rb_typ_tische->setObjectName(QStringLiteral("rb_typ_tische"));
    rb_typ_details = new QRadioButton(rg_exporttyp);
    rb_typ_details->setObjectName(QStringLiteral("rb_typ_details"));
    // The ids are the values of TExportart. excel_starten() casts the checked id back, and the
    // same number is written to the settings, so renumbering the enum would change what a saved
    // choice means.
    m_exporttyp->addButton(rb_typ_gesamt, int(TExportart::nur_gesamtbetraege));
    m_exporttyp->addButton(rb_typ_tische, int(TExportart::tischgesamtbetraege));
    m_exporttyp->addButton(rb_typ_details, int(TExportart::tischdetailbetraege));
    rb_typ_tische->setChecked(true);
    auto* typen = new QVBoxLayout(rg_exporttyp);
    for (QRadioButton* r : {rb_typ_gesamt, rb_typ_tische, rb_typ_details})
        typen->addWidget(r);
    btn_excelstart = abrechnungsraster::knopf(QStringLiteral("btn_excelstart"), ts_excel);
    btn_excelansehen = abrechnungsraster::knopf(QStringLiteral("btn_excelansehen"), ts_excel);
    pb_animation = new QProgressBar(ts_excel);
    pb_animation->setObjectName(QStringLiteral("pb_animation"));
    // A range from 0 to 0 makes Qt show a moving busy bar without a percentage, as the length of
    // an export is not known beforehand.
    pb_animation->setRange(0, 0);
    pb_animation->setTextVisible(false);
    pb_animation->hide();
    btn_close_excel = abrechnungsraster::knopf(QStringLiteral("btn_close_excel"), ts_excel);

    auto* excel_felder = new QGridLayout;
    excel_felder->addWidget(lbl_von_excel, 0, 0);
    excel_felder->addWidget(dt_von_excel, 0, 1);
    excel_felder->addWidget(lbl_bis_excel, 1, 0);
    excel_felder->addWidget(dt_bis_excel, 1, 1);
    excel_felder->addWidget(lbl_exportpfad, 2, 0);
    auto* dateizeile = new QHBoxLayout;
    dateizeile->addWidget(ed_exportpfad, 1);
    dateizeile->addWidget(btn_exportpfad);
    excel_felder->addLayout(dateizeile, 2, 1, 1, 2);
    excel_felder->addWidget(lbl_excelversion, 3, 0);
    excel_felder->addWidget(cb_excelversion, 3, 1);
    excel_felder->addWidget(rg_exporttyp, 4, 0, 1, 3);
    excel_felder->setColumnStretch(2, 1);
    auto* excel_knoepfe = new QHBoxLayout;
    excel_knoepfe->addWidget(btn_excelstart);
    excel_knoepfe->addWidget(btn_excelansehen);
    excel_knoepfe->addWidget(pb_animation, 1);
    excel_knoepfe->addStretch();
    excel_knoepfe->addWidget(btn_close_excel);
    auto* excel = new QVBoxLayout(ts_excel);
    excel->addLayout(excel_felder);
    excel->addStretch();
    excel->addLayout(excel_knoepfe);

    // The pages were made without a parent and get one here. Their order fixes the indices 0 to 3
    // that texte_setzen() uses for the titles and oeffnen() for the first page; the titles stay
    // empty until then.
    pc_abschluesse->addTab(ts_accounts, QString());
    pc_abschluesse->addTab(ts_print, QString());
    pc_abschluesse->addTab(ts_uebersicht, QString());
    pc_abschluesse->addTab(ts_excel, QString());
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addWidget(pc_abschluesse, 1);

    // the keyboard moves through the closings as a click does
    connect(dgr_abschluesse->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // Emptying the list also reports a change, with an invalid index; that must not be
                // taken for a row.
                if (i.isValid())
                    gehe_zu(i.row());
            });
    connect(dgr_abrechnungen, &QTableView::doubleClicked, this, &Tfrm_abschluesse::details_zeigen_aktuell);
    connect(btn_delete, &QPushButton::clicked, this, &Tfrm_abschluesse::aelter_als_loeschen);
    connect(btn_loeschen_rechnung, &QPushButton::clicked, this, &Tfrm_abschluesse::rechnung_loeschen);
    connect(btn_rechner, &QPushButton::clicked, this, [this] { rechner_oeffnen(this, sprache()); });
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    // All four close buttons take the route through reject() to done(), where the settings are
    // stored.
    for (QPushButton* b : {btn_close, btn_close_print, btn_close_uebersicht, btn_close_excel})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_auswahl, &QButtonGroup::idClicked, this, &Tfrm_abschluesse::auswahl_geaendert);
    connect(btn_dir_pdf, &QToolButton::clicked, this, [this] {
        const QString ordner = QFileDialog::getExistingDirectory(this, lbl_exportpfad_pdf->text(), dir_pdf->text());
        // An empty answer means the dialog was cancelled, and the folder entered before stays.
        if (!ordner.isEmpty())
            dir_pdf->setText(QDir::toNativeSeparators(ordner));
    });
    connect(btn_preview, &QPushButton::clicked, this, &Tfrm_abschluesse::vorschau);
    connect(btn_ausdruck, &QPushButton::clicked, this, &Tfrm_abschluesse::ausdruck);
    connect(btn_pdf, &QPushButton::clicked, this, &Tfrm_abschluesse::pdf_erzeugen);
    connect(btn_csv, &QPushButton::clicked, this, &Tfrm_abschluesse::csv_exportieren);
    connect(btn_uebersichtstarten, &QPushButton::clicked, this, &Tfrm_abschluesse::uebersicht_starten);
    // toggled also fires when the program changes a box, so loading the settings already updates
    // the lines in the chart.
    for (QCheckBox* c : {cb_gruen, cb_gelb, cb_rot})
        connect(c, &QCheckBox::toggled, this, &Tfrm_abschluesse::linien_zeigen);
    connect(btn_exportpfad, &QToolButton::clicked, this, [this] {
        const QString datei = QFileDialog::getSaveFileName(this, lbl_exportpfad->text(), ed_exportpfad->text(),
                                                           QStringLiteral("Excel files (*.xlsx);;All files (*)"));
        if (!datei.isEmpty())
            ed_exportpfad->setText(QDir::toNativeSeparators(datei));
    });
    connect(btn_excelstart, &QPushButton::clicked, this, &Tfrm_abschluesse::excel_starten);
    connect(btn_excelansehen, &QPushButton::clicked, this, &Tfrm_abschluesse::excel_ansehen);
    // With the window as context object, Qt cuts this connection when the window is destroyed; the
    // function could otherwise run on a deleted label.
    connect(&benachrichtiger(), &TBenachrichtiger::waehrung_geaendert, this,
            [this](const QString& w) { lbl_summew->setText(w); });
    // a day closing made meanwhile shows at once
    connect(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert, this, [this] {
        // A hidden window is left alone, since oeffnen() prepares it again before it is next
        // shown.
        if (isVisible())
            aktualisieren();
    });

    // Needs the widgets and models made above. Registering for language changes comes last, so
    // that such a change meets a finished window.
    texte_setzen();
    enter_als_tab(this);
    resize(1000, 680);
    sprachverwaltung().anmelden(this);
}

Tfrm_abschluesse::~Tfrm_abschluesse()
{
    // Takes the window out of the language management before it is gone, so that a later language
    // change does not reach a deleted object.
    sprachverwaltung().abmelden(this);
}

// Can run again at any language change, as it replaces texts in widgets that already exist. Two
// steps depend on their order: btn_close gets its text before the other close buttons copy it, and
// the shared word for drinks is set before the label of the item file reads it.
void Tfrm_abschluesse::texte_setzen()
{
    setWindowTitle(tx(Z::caption));
    lbl_head->setText(tx(Z::caption));
    pc_abschluesse->setTabText(0, tx(Z::caption));
    pc_abschluesse->setTabText(1, tx(Z::ts_print));
    pc_abschluesse->setTabText(3, tx(Z::ts_excel));
    // One alignment flag per column, in the order of rechnungsspalten, as the headings are.
    QList<bool> rechts;
    for (S s : rechnungsspalten)
        rechts << rechtsbuendig(s);
    m_rechnungsmodell->spalten_setzen({tx(Z::tischnummer), tx(Z::einschreibdatum), tx(Z::betrag), tx(Z::drinks_spalte),
                                       tx(Z::abrechnungsdatum), tx(Z::startzeit), tx(Z::stopzeit)},
                                      rechts);
    m_abschlussmodell->spalten_setzen({QStringLiteral("Nr."), tx(Z::abrechnungsdatum)}, {true, false});
    lbl_abrnr->setText(tx(Z::abrnr));
    lbl_abrechnung->setText(tx(Z::abrechnung));
    btn_preview->setText(tx(Z::vorschau));
    btn_ausdruck->setText(tx(Z::ausdruck));
    btn_close->setText(tx(Z::schliessen));
    for (QPushButton* b : {btn_close_print, btn_close_uebersicht, btn_close_excel})
        b->setText(btn_close->text());
    btn_rechner->setText(tx(Z::rechner));
    cb_detail->setText(tx(Z::detail));
    lbl_summe->setText(tx(Z::summe));
    lbl_tischbetrag->setText(tx(Z::tischbetrag));
    lbl_drinksundsnacks->setText(tx(Z::drinks));
    for (QLabel* l : {lbl_von_print, lbl_von_uebersicht, lbl_von_excel})
        l->setText(tx(Z::von));
    for (QLabel* l : {lbl_bis_print, lbl_bis_uebersicht, lbl_bis_excel})
        l->setText(tx(Z::bis));
    lbl_excelversion->setText(tx(Z::excelversion));
    rg_exporttyp->setTitle(tx(Z::exporttyp));
    rb_typ_gesamt->setText(tx(Z::typ_gesamt));
    rb_typ_tische->setText(tx(Z::typ_tische));
    rb_typ_details->setText(tx(Z::typ_details));
    lbl_exportpfad->setText(tx(Z::exportpfad));
    btn_excelstart->setText(tx(Z::excelstart));
    btn_excelansehen->setText(tx(Z::excelansehen));
    gb_loeschen->setTitle(tx(Z::gb_loeschen));
    btn_delete->setText(tx(Z::delete_aelter));
    lbl_exportpfad_pdf->setText(tx(Z::verzeichnis));
    // Changes words that are shared beyond this window, so the column heading chosen here is also
    // what other readers of drinks_snacks get.
    gemeinsame_woerter().drinks_snacks = tx(Z::drinks_spalte);
    btn_loeschen_rechnung->setText(gemeinsame_woerter().loeschen);
    btn_help->setText(dt_en(sprache(), QStringLiteral("&Hilfe"), QStringLiteral("&Help")));
    lbl_summew->setText(programmwerte().waehrung);

    // texts taken from the report's list and the billing window's list
    const Tfrm_alleabschluessereport* bericht = alleabschluessereport();
    // The report object may not exist, and value() gives an empty text for a missing row. In both
    // cases the next line falls back to "Summe" or "Sum".
    const QString summe = bericht ? bericht->texte().sh.aktiv.value(berichtzeile::uebersicht) : QString();
    const QString uebersicht = summe.isEmpty() ? dt_en(sprache(), QStringLiteral("Summe"), QStringLiteral("Sum")) : summe;
    pc_abschluesse->setTabText(2, uebersicht);
    // bericht_bauen() reads this button's text for the sum in the item report, so a change here
    // shows up there too.
    btn_uebersichtstarten->setText(uebersicht);
    m_uebersichtsmodell->spalten_setzen({tx(Z::abrechnungsdatum), tx(Z::betrag), tx(Z::drinks_spalte), uebersicht},
                                        {false, true, true, true});
    lbl_ueb_tisch->setText(tx(Z::tischbetrag));
    lbl_ueb_drinks->setText(tx(Z::drinks));
    lbl_ueb_gesamt->setText(tx(Z::summe));

    const QString artikel_drucken = abrechnungstext(abrechnungszeile::artikel_drucken);
    rb_abschluesse->setText(tx(Z::caption));
    // Both item reports have the same caption; the word added to the second one tells them apart.
    rb_artikel_alle->setText(artikel_drucken);
    rb_artikel_abschluss->setText(artikel_drucken + QStringLiteral(" account"));
    // Joins two texts to name the field; with the English list this gives "file All Accounts".
    lbl_file_accounts->setText(tx(Z::datei) + QLatin1Char(' ') + tx(Z::caption));
    lbl_file_items->setText(tx(Z::datei) + QLatin1Char(' ') + ohne_und(gemeinsame_woerter().drinks_snacks));

    dgr_abschluesse->setAccessibleName(tx(Z::caption));
    // Takes out the arrow and the shortcut mark, which mean nothing when read aloud: "<--daily
    // accounts" becomes "daily accounts".
    dgr_abrechnungen->setAccessibleName(ohne_und(tx(Z::abrechnung)).remove(QStringLiteral("<--")));
    dgr_uebersicht->setAccessibleName(uebersicht);
    ch_uebersicht->setAccessibleName(uebersicht);
    ch_uebersicht->setAccessibleDescription(QStringLiteral("table, drinksandsnacks, income"));
    // Hints from the loaded texts come first. Without them the built-in German list serves
    // language 0 and the English one the rest.
    navigator()->hinweise_setzen(texte().hints.aktiv.isEmpty()
                                     ? (sprache() == 0 ? navigator_hinweise_d() : navigator_hinweise_e())
                                     : texte().hints.aktiv);
}

// A spontaneous show event comes from the window system, for instance after the window was
// minimised. Opening again at that point would throw away what the user has typed and the overview
// on display. For a real opening, the fields are filled before the base class handles the event.
void Tfrm_abschluesse::showEvent(QShowEvent* e)
{
    if (!e->spontaneous())
        oeffnen();
    TDatenfenster::showEvent(e);
}

// Brings the window back to a defined start at each opening, because the same object can be shown
// again after it was closed. Settings are loaded and old results cleared before starten(), and the
// widgets that depend on the report choice are set afterwards.
void Tfrm_abschluesse::oeffnen()
{
    texte_anwenden();
    fensterposition_laden(this, fenstername);
    // the hidden "Delete" stays hidden until asked for again
    btn_loeschen_rechnung->hide();
    pc_abschluesse->setCurrentIndex(0);
    dt_loeschen->setDate(jetzt().date());
    einstellungen_laden();
    pdf_namen_vorbelegen();
    summen_leeren();
    // The model is emptied before its list, so no row is left that refers to an entry already
    // gone. The same order is kept wherever a list is exchanged.
    m_uebersichtsmodell->leeren();
    m_uebersicht.clear();
    m_diagramm->leeren();
    for (QLineEdit* f : {ed_ueb_tisch, ed_ueb_drinks, ed_ueb_gesamt})
        f->clear();
    starten();
    // Clicks report a new choice by themselves, but a choice set by the program does not, so the
    // dependent widgets are brought in line here.
    auswahl_geaendert();
    dgr_abschluesse->setFocus();
}

// Each value has a fallback, so the window also opens on a computer where nothing was saved yet.
// The keys must match those in einstellungen_merken().
void Tfrm_abschluesse::einstellungen_laden()
{
    auto r = registry();
    // A missing key gives an empty string, and that, like any text not in ISO form, becomes an
    // invalid date; the default is used then.
    const auto datum = [&r](const QString& name, const QDate& vorgabe) {
        const QDate d = QDate::fromString(r->value(merkschluessel(name)).toString(), Qt::ISODate);
        return d.isValid() ? d : vorgabe;
    };
    dt_von_print->setDate(datum(QStringLiteral("von_print"), vorgabe_von));
    dt_bis_print->setDate(datum(QStringLiteral("bis_print"), vorgabe_bis));
    dt_von_uebersicht->setDate(datum(QStringLiteral("von_uebersicht"), vorgabe_von));
    dt_bis_uebersicht->setDate(datum(QStringLiteral("bis_uebersicht"), vorgabe_bis));
    dt_von_excel->setDate(datum(QStringLiteral("von_excel"), vorgabe_von));
    dt_bis_excel->setDate(datum(QStringLiteral("bis_excel"), vorgabe_bis));
    cb_detail->setChecked(detailzeilen_gewaehlt());
    const QString vorgabe_datei = QDir::toNativeSeparators(programmpfad(QStringLiteral("daily_accounts_to_01012002.xlsx")));
    ed_exportpfad->setText(r->value(merkschluessel(QStringLiteral("ed_exportpfad")), vorgabe_datei).toString());
    // Holds the index within the three entries: a saved 7 becomes 2, and text that is not a number
    // becomes 0. Without a saved value the last entry is chosen.
    cb_excelversion->setCurrentIndex(qBound(0, r->value(merkschluessel(QStringLiteral("cb_excelversion")), 2).toInt(), 2));
    // button() gives null for an id that no button has. The choice then falls to the middle
    // button, so one of the three is checked in any case.
    if (QAbstractButton* b = m_exporttyp->button(r->value(merkschluessel(QStringLiteral("rg_exporttyp")), 1).toInt()))
        b->setChecked(true);
    else
        rb_typ_tische->setChecked(true);
    QString ordner = r->value(merkschluessel(QStringLiteral("dir_pdf"))).toString();
    // Without a saved folder, the program's own PDF folder is proposed if there is one. If not,
    // the field stays empty and pdf_erzeugen() asks for a folder.
    if (ordner.isEmpty() && QFileInfo(programmpfad(QStringLiteral("PDF"))).isDir())
        ordner = QDir::toNativeSeparators(programmpfad(QStringLiteral("PDF")));
    dir_pdf->setText(ordner);
    cb_gruen->setChecked(r->value(merkschluessel(QStringLiteral("cb_gruen")), true).toBool());
    cb_gelb->setChecked(r->value(merkschluessel(QStringLiteral("cb_gelb")), true).toBool());
    cb_rot->setChecked(r->value(merkschluessel(QStringLiteral("cb_rot")), true).toBool());
}

// The counterpart of einstellungen_laden(), run before each output as well as on closing. The
// report choice, the date for deleting and the two file names are not stored; the date and the
// names are set afresh at each opening.
void Tfrm_abschluesse::einstellungen_merken() const
{
    auto r = registry();
    const auto datum = [&r](const QString& name, const QDateEdit* d) {
        // ISO form does not depend on the language or on how the field displays the date, so a
        // date saved in one language can be read in another.
        r->setValue(merkschluessel(name), d->date().toString(Qt::ISODate));
    };
    datum(QStringLiteral("von_print"), dt_von_print);
    datum(QStringLiteral("bis_print"), dt_bis_print);
    datum(QStringLiteral("von_uebersicht"), dt_von_uebersicht);
    datum(QStringLiteral("bis_uebersicht"), dt_bis_uebersicht);
    datum(QStringLiteral("von_excel"), dt_von_excel);
    datum(QStringLiteral("bis_excel"), dt_bis_excel);
    // The switch for detail lines has its own pair of functions and is not kept under this
    // window's keys here.
    detailzeilen_merken(cb_detail->isChecked());
    r->setValue(merkschluessel(QStringLiteral("ed_exportpfad")), ed_exportpfad->text());
    r->setValue(merkschluessel(QStringLiteral("cb_excelversion")), cb_excelversion->currentIndex());
    r->setValue(merkschluessel(QStringLiteral("rg_exporttyp")), m_exporttyp->checkedId());
    r->setValue(merkschluessel(QStringLiteral("dir_pdf")), dir_pdf->text());
    r->setValue(merkschluessel(QStringLiteral("cb_gruen")), cb_gruen->isChecked());
    r->setValue(merkschluessel(QStringLiteral("cb_gelb")), cb_gelb->isChecked());
    r->setValue(merkschluessel(QStringLiteral("cb_rot")), cb_rot->isChecked());
}

// Stores while the window is still visible, since the base class hides it. The check also covers a
// window that was never shown: its fields hold no loaded settings yet, and storing them would
// overwrite the saved ones with start values.
void Tfrm_abschluesse::done(int ergebnis)
{
    if (isVisible()) {
        einstellungen_merken();
        fensterposition_speichern(this, fenstername);
    }
    TDatenfenster::done(ergebnis);
}

// Proposes names from the language and the day, written as day, month and year without dots: on
// the fifth of March the number begins with 0503. The ending is left out, because the PDF and the
// CSV output each add their own.
void Tfrm_abschluesse::pdf_namen_vorbelegen()
{
    const QString heute = jetzt().date().toString(QStringLiteral("ddMMyyyy"));
    const bool deutsch = sprache() == 0;
    ed_file_accounts->setText((deutsch ? QStringLiteral("PDF_Abrechnungen_") : QStringLiteral("PDF_Accounts_")) + heute);
    ed_file_items->setText((deutsch ? QStringLiteral("PDF_Artikeln_") : QStringLiteral("PDF_Items_")) + heute);
}

void Tfrm_abschluesse::keyPressEvent(QKeyEvent* e)
{
    // Compares for exactly one modifier: Shift+F4 and Ctrl+F4 show the button, while F4 alone or
    // with both keys goes on to the base class.
    if (e->key() == Qt::Key_F4 && (e->modifiers() == Qt::ShiftModifier || e->modifiers() == Qt::ControlModifier)) {
        btn_loeschen_rechnung->show();
        return;
    }
    TDatenfenster::keyPressEvent(e);
}

// ---- closings and bills ----

void Tfrm_abschluesse::liste_laden()
{
    // Emptied before reading, so that a failure in abschluesse_lesen() leaves an empty table and
    // not the rows of an earlier state.
    m_abschlussmodell->leeren();
    m_abschluesse.clear();
    m_abschluesse = abschluesse_lesen();
    // Row n of the table is entry n of m_abschluesse. Other methods use a row number directly as a
    // position in that list, so the table must not be given another order than the list.
    m_abschlussmodell->setzen(int(m_abschluesse.size()), [this](int zeile, int spalte) {
        const TAbschluss& a = m_abschluesse.at(zeile);
        return spalte == 0 ? QString::number(a.Abrechnungsfolge) : abrechnungszeit_text(a.Abrechnungsdatum);
    });
    dgr_abschluesse->resizeColumnsToContents();
    // The selection box is filled from the same list, so a closing that was deleted cannot be
    // chosen for a report any more.
    abschlussliste_fuellen();
}

// Keeps the chosen closing across a refill by its number, since positions shift. With 12, 11, 10
// in the list and 11 chosen, deleting 12 leaves 11 chosen, now at index 0. If the chosen closing
// is gone, the first entry is taken, and an empty list gets -1 for no choice.
void Tfrm_abschluesse::abschlussliste_fuellen()
{
    const int gewaehlt = lu_user->currentData().toInt();
    lu_user->clear();
    for (const TAbschluss& a : m_abschluesse)
        lu_user->addItem(QStringLiteral("%1   %2").arg(a.Abrechnungsfolge).arg(abrechnungszeit_text(a.Abrechnungsdatum)),
                         a.Abrechnungsfolge);
    const int i = lu_user->findData(gewaehlt);
    lu_user->setCurrentIndex(i >= 0 ? i : (lu_user->count() ? 0 : -1));
}

// Shows the bills of the closing in this row. A row outside the list, such as -1 when there is
// none, clears the bills and sums, so that nothing from another closing stays on display.
void Tfrm_abschluesse::satz_zeigen(int zeile)
{
    if (zeile < 0 || zeile >= m_abschluesse.size()) {
        m_rechnungsmodell->leeren();
        m_rechnungen.clear();
        summen_leeren();
        return;
    }
    rechnungen_laden(m_abschluesse.at(zeile).Abrechnungsfolge);
}

// Takes the closing's number, not its row. The table, list and sums are cleared first: if reading
// fails, they stay empty and do not show the bills of the previous closing as if they belonged to
// this one.
void Tfrm_abschluesse::rechnungen_laden(int folge)
{
    m_rechnungsmodell->leeren();
    m_rechnungen.clear();
    summen_leeren();
    m_rechnungen = abschluss_zeilen(folge);
    // Passes the address of the member list and not of a local one, which would be gone when this
    // method returns.
    zeigen(m_rechnungsmodell, &m_rechnungen, rechnungsspalten);
    dgr_abrechnungen->resizeColumnsToContents();
    // The sums are formed from the same rows that the table shows, so the two cannot differ.
    const TSummen s = summen_bilden(m_rechnungen);
    ed_tischbetrag->setText(betrag_format(s.tischbetrag));
    ed_drinksundsnacks->setText(betrag_format(s.drinksundsnacks));
    // Adding fractions can leave a tiny remainder, as 0.1 + 0.2 does in binary arithmetic, so the
    // sum is rounded to cents before it is formatted.
    ed_summe->setText(betrag_format(auf_cent_runden(s.summe())));
}

void Tfrm_abschluesse::summen_leeren()
{
    for (QLineEdit* f : {ed_tischbetrag, ed_drinksundsnacks, ed_summe})
        f->clear();
}

// Asks first, deletes the closings before the date in the field, then loads the list again.
// Answering no, an error and a refused deletion each return before the reload, so the display
// stays as it was. The window title and the button's text without its & are passed along with the
// date.
void Tfrm_abschluesse::aelter_als_loeschen()
{
    if (!dialoge().frage(msg(m_aelter_loeschen)))
        return;
    TErgebnis e;
    // The outcome is handed out through e. If sicher() gives false, the work did not run to its
    // end and e holds nothing to report.
    if (!sicher(QString(), [&] {
            e = abschluesse_loeschen_vor(dt_loeschen->date(), windowTitle(), ohne_und(btn_delete->text()));
        }))
        return;
    // A missing right has its own text; other failures show the reason carried in the result.
    if (!e.ok()) {
        dialoge().meldung(e.grund == grund_kein_recht_abschluesse ? msg(m_kein_recht)
                                                                  : msg(m_nicht_geloescht).arg(e.datum(0)));
        return;
    }
    // Cleared before the reload, so that old sums do not stay if no closing is left.
    summen_leeren();
    aktualisieren();
}

// Needs a current row in both tables, since a bill is identified by the closing's number together
// with its own. The check also catches -1, which stands for no current row; nothing is asked or
// deleted then.
void Tfrm_abschluesse::rechnung_loeschen()
{
    const int zeile = dgr_abrechnungen->currentIndex().row();
    const int abschluss = aktuelle_zeile();
    if (zeile < 0 || zeile >= m_rechnungen.size() || abschluss < 0 || abschluss >= m_abschluesse.size())
        return;
    if (!dialoge().frage(msg(m_rechnung_loeschen)))
        return;
    // Both numbers are read before deleting, because the lists are exchanged afterwards and the
    // same rows could then mean other entries.
    const int folge = m_abschluesse.at(abschluss).Abrechnungsfolge;
    const int detail = m_rechnungen.at(zeile).Detailfolge;
    TErgebnis e;
    if (!sicher(QString(), [&] { e = abrechnung_loeschen(folge, detail); }))
        return;
    // There is no return after this message: the bills are loaded again after a failure too, so
    // the table shows what is really stored.
    if (!e.ok())
        dialoge().meldung(e.grund == grund_kein_recht_abschluesse ? msg(m_kein_recht)
                                                                  : msg(m_nicht_geloescht).arg(e.datum(0)));
    // the bills and sums of the closing again; a closing without bills leaves the list
    sicher(QString(), [&] { rechnungen_laden(folge); });
    // Also true when the reading above failed, because rechnungen_laden() clears the list before
    // it reads. The list of closings is loaded again in that case as well.
    if (m_rechnungen.isEmpty())
        aktualisieren();
}

void Tfrm_abschluesse::details_zeigen_aktuell()
{
    // A double click has already made its row the current one; with no current row this is -1 and
    // nothing opens.
    const int zeile = dgr_abrechnungen->currentIndex().row();
    if (zeile < 0 || zeile >= m_rechnungen.size())
        return;
    details_zeigen(this, m_rechnungen.at(zeile).Detailfolge);
}

// ---- reports ----

TBerichtwahl Tfrm_abschluesse::berichtwahl() const
{
    const int id = m_auswahl->checkedId();
    // checkedId() gives -1 when no button is checked, which counts as the report on the closings.
    return id < 0 ? TBerichtwahl::abschluesse : TBerichtwahl(id);
}

// The detail switch is read just for the report on the closings, and the selected closing just for
// the item report on a single one. Each is hidden or disabled where it would have no effect.
void Tfrm_abschluesse::auswahl_geaendert()
{
    cb_detail->setVisible(berichtwahl() == TBerichtwahl::abschluesse);
    lu_user->setEnabled(berichtwahl() == TBerichtwahl::artikel_abschluss);
}

TDatumsbereich Tfrm_abschluesse::bereich(const QDateEdit* von, const QDateEdit* bis) const
{
    return {von->date(), bis->date()};
}

// Builds the chosen report and passes it to the caller, who owns it. The pointer is assigned as
// the last step of each branch inside sicher(), so it stays null if reading or building fails, and
// callers test for that.
std::unique_ptr<TTextbericht> Tfrm_abschluesse::bericht_bauen()
{
    std::unique_ptr<TTextbericht> b;
    const TDatumsbereich r = bereich(dt_von_print, dt_bis_print);
    const QString seite = dt_en(sprache(), QStringLiteral("Seite"), QStringLiteral("Page"));
    sicher(QString(), [&] {
        if (berichtwahl() == TBerichtwahl::abschluesse) {
            b = abschlussbericht_bauen(abschlussbericht_zeilen(r.anfang(), r.ende()),
                                       abschlussbericht_texte(cb_detail->isChecked()));
            // Leaves the function given to sicher(), not the method; the finished report is still
            // returned below.
            return;
        }
        TArtikelberichttexte t;
        t.ueberschrift = tx(Z::drinks_spalte);
        t.artikel = tx(Z::drinks_spalte);
        t.anzahl = abrechnungstext(abrechnungszeile::anzahl);
        // Taken from the button, so the report uses the same word as the overview, with the same
        // fallback.
        t.summe = btn_uebersichtstarten->text();
        t.seite = seite;
        if (berichtwahl() == TBerichtwahl::artikel_alle) {
            t.untertitel = r.von.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                           + r.bis.toString(QStringLiteral("dd.MM.yyyy"));
            b = artikelbericht_bauen(artikelbericht_bereich(r), t);
        } else {
            // If the list of closings is empty there is no data to read, and the number becomes 0.
            const int folge = lu_user->currentData().toInt();
            t.untertitel = tagesabrechnung_kopftext() + QStringLiteral(": ") + QString::number(folge);
            b = artikelbericht_bauen(artikelbericht_abschluss(folge), t);
        }
    });
    return b;
}

// The common first step of preview, print and PDF: stores the settings and builds the report into
// the caller's pointer. On false the caller stops without a message of its own.
bool Tfrm_abschluesse::ausgabe_vorbereiten(std::unique_ptr<TTextbericht>& bericht)
{
    einstellungen_merken();
    bericht = bericht_bauen();
    return bericht != nullptr;
}

void Tfrm_abschluesse::vorschau()
{
    std::unique_ptr<TTextbericht> b;
    // The output gets its own sicher(), as it can fail after the report was built. The report is
    // lent by reference and deleted when this method ends.
    if (ausgabe_vorbereiten(b))
        sicher(QString(), [&] { bericht_vorschau(*b, this, {}, true); });
}

void Tfrm_abschluesse::ausdruck()
{
    std::unique_ptr<TTextbericht> b;
    if (ausgabe_vorbereiten(b))
        sicher(QString(), [&] { bericht_drucken_mit_dialog(*b, this); });
}

// Checks the folder and the name before the report is built, so a wrong entry costs no reading of
// data. Returns the full path of the written file, or an empty string when no file was written.
QString Tfrm_abschluesse::pdf_erzeugen()
{
    const QString ordner = dir_pdf->text().trimmed();
    // isDir() is false for a missing path and also for a plain file, so both lead to the same
    // message.
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
        dialoge().meldung(pfad_fehlt);
        return {};
    }
    // The report on the closings has its own name field; the two item reports share the other one.
    QLineEdit* feld = berichtwahl() == TBerichtwahl::abschluesse ? ed_file_accounts : ed_file_items;
    // Blanks around the name are dropped, so a name made up of blanks counts as empty.
    const QString name = feld->text().trimmed();
    if (name.isEmpty()) {
        dialoge().meldung(name_leer);
        return {};
    }
    // the name is a file in the chosen folder, never a way into another folder
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String(".")) {
        dialoge().meldung(name_mit_ordner);
        return {};
    }
    std::unique_ptr<TTextbericht> b;
    if (!ausgabe_vorbereiten(b))
        return {};
    // The folder field shows the separators of the platform, while QDir works with forward
    // slashes. The ending is added here: folder "/tmp" and name "today" give "/tmp/today.pdf".
    const QString datei = QDir(QDir::fromNativeSeparators(ordner)).filePath(name + QStringLiteral(".pdf"));
    QString fehler;
    // Zero or less counts as not written, and the reason is then in fehler.
    if (bericht_als_pdf(*b, datei, &fehler) <= 0) {
        dialoge().meldung(msg(m_nicht_geschrieben).arg(fehler));
        return {};
    }
    dialoge().meldung(pdf_erzeugt);
    return datei;
}

// Writes the data of the currently chosen report to a CSV file. The data are read again for this
// purpose; no report has to be built or shown before.
void Tfrm_abschluesse::csv_exportieren()
{
    einstellungen_merken();
    const TDatumsbereich r = bereich(dt_von_print, dt_bis_print);
    // Proposes the PDF folder, or the home folder if that field is empty, with the name from the
    // matching field. This is a suggestion, and the file that gets written is the one returned by
    // dateiwahl.
    const QString vorschlag = QDir(dir_pdf->text().isEmpty() ? QDir::homePath() : QDir::fromNativeSeparators(dir_pdf->text()))
                                  .filePath((berichtwahl() == TBerichtwahl::abschluesse ? ed_file_accounts
                                                                                        : ed_file_items)
                                                ->text()
                                            + QStringLiteral(".csv"));
    // Without a function set, the path is empty, just as after a cancelled dialog, and nothing is
    // written.
    const QString datei = dateiwahl ? dateiwahl(this, vorschlag) : QString();
    if (datei.isEmpty())
        return;
    TErgebnis e;
    if (!sicher(QString(), [&] {
            // Follows the branches of bericht_bauen() and calls the same reading functions, so the
            // file and the printed report rest on the same data. A new kind of report has to be
            // added in both places.
            switch (berichtwahl()) {
            case TBerichtwahl::abschluesse:
                e = abschluesse_csv(datei, abschlussbericht_zeilen(r.anfang(), r.ende()));
                break;
            case TBerichtwahl::artikel_alle:
                e = artikel_csv(datei, artikelbericht_bereich(r));
                break;
            case TBerichtwahl::artikel_abschluss:
                e = artikel_csv(datei, artikelbericht_abschluss(lu_user->currentData().toInt()));
                break;
            }
        }))
        return;
    const int s = sprache();
    // Tested before the general failure, so that an empty range gets its own message and not the
    // one about a file that was not written.
    if (e.grund == grund_export_keine_daten)
        dialoge().meldung(dt_en(s, QStringLiteral("Keine Daten für den Export !"), QStringLiteral("no datas for excelexport !")));
    else if (!e.ok())
        dialoge().meldung(msg(m_nicht_geschrieben).arg(e.datum(0)));
    else
        dialoge().meldung(dt_en(s, QStringLiteral("Export fertig"), QStringLiteral("export finished")));
}

// ---- overview ----

void Tfrm_abschluesse::uebersicht_starten()
{
    einstellungen_merken();
    // Reads into a local list first. If that fails, the table, sums and chart of the previous run
    // stay together as they were.
    QList<TUebersichtszeile> zeilen;
    if (!sicher(QString(), [&] { zeilen = uebersicht_lesen(bereich(dt_von_uebersicht, dt_bis_uebersicht)); }))
        return;
    m_uebersichtsmodell->leeren();
    m_uebersicht = zeilen;
    // Columns 0 to 3 follow the headings set in texte_setzen(): date, table amount, drinks and
    // total.
    m_uebersichtsmodell->setzen(int(m_uebersicht.size()), [this](int zeile, int spalte) {
        const TUebersichtszeile& z = m_uebersicht.at(zeile);
        switch (spalte) {
        case 0: return abrechnungszeit_text(z.Abrechnungsdatum);
        case 1: return betrag_format(z.Tischbetrag);
        case 2: return betrag_format(z.Essensbetrag);
        default: return betrag_format(auf_cent_runden(z.Gesamt()));
        }
    });
    dgr_uebersicht->resizeColumnsToContents();
    const TSummen s = uebersicht_summen(m_uebersicht);
    ed_ueb_tisch->setText(betrag_format(s.tischbetrag));
    ed_ueb_drinks->setText(betrag_format(s.drinksundsnacks));
    ed_ueb_gesamt->setText(betrag_format(auf_cent_runden(s.summe())));

    // the chart runs over the closings in ascending number order
    QList<TUebersichtszeile> aufsteigend = m_uebersicht;
    // Sorts a copy, so the table keeps the order in which the rows were read. The chart needs
    // ascending numbers, because it takes its x range from the first and the last point.
    std::sort(aufsteigend.begin(), aufsteigend.end(),
              [](const TUebersichtszeile& a, const TUebersichtszeile& b) { return a.Abrechnungsfolge < b.Abrechnungsfolge; });
    QList<QPointF> tisch, drinks, gesamt;
    for (const TUebersichtszeile& z : aufsteigend) {
        // All three lists get the same x values, which the chart relies on. A closing 12 with 80
        // for the tables and 20 for drinks gives the points (12, 80) and (12, 20), and one more
        // for its total.
        tisch << QPointF(z.Abrechnungsfolge, z.Tischbetrag);
        drinks << QPointF(z.Abrechnungsfolge, z.Essensbetrag);
        gesamt << QPointF(z.Abrechnungsfolge, z.Gesamt());
    }
    m_diagramm->linien_setzen(tisch, drinks, gesamt);
    // Applies the three switches after the new points are in, so a line switched off stays hidden.
    linien_zeigen();
}

// Green, yellow and red are the table amount, the drinks and the total, in the order the chart
// expects. This hides or shows lines without touching their points, so no reading is needed when a
// box changes.
void Tfrm_abschluesse::linien_zeigen()
{
    m_diagramm->linien_zeigen(cb_gruen->isChecked(), cb_gelb->isChecked(), cb_rot->isChecked());
}

// ---- spreadsheet ----

void Tfrm_abschluesse::excel_starten()
{
    einstellungen_merken();
    const int s = sprache();
    // The field holds the platform's separators; from here on the path uses forward slashes.
    const QString datei = QDir::fromNativeSeparators(ed_exportpfad->text().trimmed());
    // An empty path is reported before any work begins, with the label of the field as the reason.
    if (datei.isEmpty()) {
        dialoge().meldung(msg(m_nicht_geschrieben).arg(ohne_und(lbl_exportpfad->text())));
        return;
    }
    pb_animation->show();
    TErgebnis e;
    // The result is kept instead of returning at once, so that the busy bar is hidden again after
    // a failure too.
    const bool lief = sicher(QString(), [&] {
        e = abschluesse_exportieren(datei, bereich(dt_von_excel, dt_bis_excel), TExportart(m_exporttyp->checkedId()), s);
    });
    pb_animation->hide();
    if (!lief)
        return;
    if (e.grund == grund_export_keine_daten)
        dialoge().meldung(dt_en(s, QStringLiteral("Keine Daten für den Export !"), QStringLiteral("no datas for excelexport !")));
    else if (!e.ok())
        dialoge().meldung(msg(m_nicht_geschrieben).arg(e.datum(0)));
    else
        dialoge().meldung(dt_en(s, QStringLiteral("Export fertig"), QStringLiteral("export finished")));
}

// Opens the file named in the field, whether or not an export was made in this session. A missing
// file, or a folder of that name, gives a message instead.
void Tfrm_abschluesse::excel_ansehen()
{
    const QString datei = QDir::fromNativeSeparators(ed_exportpfad->text().trimmed());
    if (datei.isEmpty() || !QFileInfo(datei).isFile()) {
        dialoge().meldung(msg(m_datei_fehlt).arg(ed_exportpfad->text()));
        return;
    }
    // A relative path would not make a complete file address, so it is made absolute first,
    // starting from the current working folder. The desktop then chooses the program that opens
    // it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(datei).absoluteFilePath()));
}
