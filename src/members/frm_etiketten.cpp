/*
 * Runs the dialog that picks members and sends their labels to preview, printer or PDF. laden
 * fills m_mitglieder and the grid together, so a grid row is also an index into the vector. The
 * output buttons first call bogen_erstellen, which reports its own problems and returns null, and
 * then pass the sheet on to a replaceable function or to the PDF writer. The constructor registers
 * the dialog with the language manager and the destructor takes it out again.
 */
#include "members/frm_etiketten.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/berichtdruck.h"
#include "core/datenbank.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/sprachen.h"

namespace {
const QString fenstername = QStringLiteral("frm_etiketten");

// Indexes into liste_d and liste_e, which must both keep this order. 5 to 15 are the eleven grid
// headings, and z_anzahl has to equal the length of both lists, 23.
enum Zeile {
    z_caption = 0, z_head = 1, z_variante = 2, z_manuell = 3, z_einzel = 4, z_spalte_erste = 5, // 5..15
    z_nummer = 16, z_mitrand = 17, z_firma = 18, z_vorschau = 19, z_drucken = 20, z_close = 21, z_kopftext = 22,
    z_anzahl = 23
};

const QStringList& liste_d()
{
    static const QStringList l{
        "Mitgliederetiketten", "Mitgliederetiketten drucken  [85 x 54]", "Druckauswahl",
        "Mitgliederetiketten manuell auswählen", "Einzeletikette ", "Nummer", "Nachname", "Vorname", "Ort", "PLZ",
        "Strasse", "Hausnummer", "Telefon", "Geburtsdatum ", "Eintritt", "Austritt", "Mitgliedsnummer :",
        "Mit Kopfabstand", "Firmenbezeichnung :", "&Vorschau", "&Drucken", "&Schließen", "Kopftext"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{
        "Club Tickets", "Print Membercards [85 x 54]", "printselection", "select membercards manual", "singleticket",
        "number", "surname", "first name", "city", "zip", "street", "housenr.", "telefon", "date of birth",
        "entrance", "discharge", "membernr.:", "with headdistance", "companyname :", "&preview", "&print", "&close",
        "head caption"};
    return l;
}

// A day count of 0 stands for no date and leaves the cell empty.
QString datum_text(double tage)
{
    return tage == 0 ? QString() : datum_aus_tageszahl(tage).toString(QStringLiteral("dd.MM.yyyy"));
}
}

Tfrm_etiketten::Tfrm_etiketten(QWidget* eltern)
    : QDialog(eltern)
    , TSprachfenster(QStringLiteral("Tfrm_etiketten"), fenstername, QStringLiteral("sh_etiketten"), z_anzahl)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d(), liste_e());
    // These are defaults that can be replaced after construction. The sheet is passed by reference
    // and is destroyed soon after the call, so a replacement must not keep it.
    vorschau_zeigen = [this](TBericht& b) { bericht_vorschau(b, this); };
    drucken = [this](TBericht& b) { bericht_drucken_mit_dialog(b, this); };
    pdf_datei = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    };

    lbl_head = new QLabel(this);
    lbl_head->setObjectName(QStringLiteral("lbl_head"));
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    kopf.setPointSizeF(kopf.pointSizeF() * 1.4);
    lbl_head->setFont(kopf);

    rg_variante = new QGroupBox(this);
    rg_variante->setObjectName(QStringLiteral("rg_variante"));
    rb_manuell = new QRadioButton(rg_variante);
    rb_manuell->setObjectName(QStringLiteral("rb_manuell"));
    rb_einzel = new QRadioButton(rg_variante);
    rb_einzel->setObjectName(QStringLiteral("rb_einzel"));
    // Set before toggled is connected, so variante_gewechselt does not run here; the constructor
    // calls it by hand further down.
    rb_manuell->setChecked(true);
    auto* variante = new QVBoxLayout(rg_variante);
    variante->addWidget(rb_manuell);
    variante->addWidget(rb_einzel);

    gr_mitglieder = new QTableWidget(0, 11, this);
    gr_mitglieder->setObjectName(QStringLiteral("gr_mitglieder"));
    gr_mitglieder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_mitglieder->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_mitglieder->verticalHeader()->hide();
    gr_mitglieder->setMinimumHeight(220);

    // The buddy lets an access key in the label's text move the focus to the field.
    auto zeile = [this](const char* name, QWidget* buddy) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    ed_nummer = new QLineEdit(this);
    ed_nummer->setObjectName(QStringLiteral("ed_nummer"));
    ed_nummer->setMaxLength(7);
    lbl_nummer = zeile("lbl_nummer", ed_nummer);
    cb_mitrand = new QCheckBox(this);
    cb_mitrand->setObjectName(QStringLiteral("cb_mitrand"));
    cb_mitrand->setChecked(true);
    ed_head = new QLineEdit(QStringLiteral("Membercard"), this);
    ed_head->setObjectName(QStringLiteral("ed_head"));
    ed_head->setMaxLength(40);
    lbl_kopftext = zeile("lbl_kopftext", ed_head);
    ed_bezeichnung = new QLineEdit(QStringLiteral("Billard-Center am Markt"), this);
    ed_bezeichnung->setObjectName(QStringLiteral("ed_bezeichnung"));
    ed_bezeichnung->setMaxLength(60);
    lbl_firma = zeile("lbl_firma", ed_bezeichnung);

    auto knopf = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // Otherwise QDialog would pick one of these buttons as the default that Enter presses.
        b->setAutoDefault(false);
        return b;
    };
    btn_vorschau = knopf("btn_vorschau");
    btn_drucken = knopf("btn_drucken");
    btn_pdf = knopf("btn_pdf");
    btn_close = knopf("btn_close");

    auto* felder = new QFormLayout;
    felder->addRow(lbl_nummer, ed_nummer);
    felder->addRow(QString(), cb_mitrand);
    felder->addRow(lbl_kopftext, ed_head);
    felder->addRow(lbl_firma, ed_bezeichnung);
    auto* links = new QVBoxLayout;
    links->addWidget(rg_variante);
    links->addLayout(felder);
    links->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* b : {btn_vorschau, btn_drucken, btn_pdf, btn_close})
        knoepfe->addWidget(b);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links);
    mitte->addWidget(gr_mitglieder, 1);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addLayout(mitte, 1);
    haupt->addLayout(knoepfe);

    // One connection is enough: the two radio buttons exclude each other, so a change to either
    // one toggles rb_manuell.
    connect(rb_manuell, &QRadioButton::toggled, this, &Tfrm_etiketten::variante_gewechselt);
    // In single mode a click copies the member number into ed_nummer, which is where
    // bogen_erstellen reads it. The row serves as an index into m_mitglieder, so the grid must not
    // be sorted on its own.
    connect(gr_mitglieder, &QTableWidget::cellClicked, this, [this](int z, int) {
        if (rb_einzel->isChecked() && z >= 0 && z < int(m_mitglieder.size()))
            ed_nummer->setText(QString::number(m_mitglieder[size_t(z)].Mitgliedsnummer));
    });
    connect(btn_vorschau, &QPushButton::clicked, this, &Tfrm_etiketten::vorschau);
    connect(btn_drucken, &QPushButton::clicked, this, &Tfrm_etiketten::drucken_klick);
    connect(btn_pdf, &QPushButton::clicked, this, &Tfrm_etiketten::pdf_klick);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_etiketten::reject);

    variante_gewechselt();
    texte_setzen();
    resize(1000, 520);
    // Registered only once the widgets exist, as texte_setzen writes to them.
    sprachverwaltung().anmelden(this);
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
}

// The language manager was given a pointer to this dialog, so it has to be told before the object
// is gone.
Tfrm_etiketten::~Tfrm_etiketten()
{
    sprachverwaltung().abmelden(this);
}

// Sets captions only, so it can be repeated for another language without touching entries or
// selection. The headings are trimmed because some list entries end in a blank.
void Tfrm_etiketten::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_head->setText(tx(z_head));
    rg_variante->setTitle(tx(z_variante));
    rb_manuell->setText(tx(z_manuell));
    rb_einzel->setText(tx(z_einzel));
    QStringList titel;
    for (int z = z_spalte_erste; z < z_spalte_erste + 11; ++z)
        titel << tx(z).trimmed();
    gr_mitglieder->setHorizontalHeaderLabels(titel);
    gr_mitglieder->setAccessibleName(ohne_zugriffstasten(tx(z_caption)));
    lbl_nummer->setText(tx(z_nummer));
    cb_mitrand->setText(tx(z_mitrand));
    lbl_firma->setText(tx(z_firma));
    btn_vorschau->setText(tx(z_vorschau));
    btn_drucken->setText(tx(z_drucken));
    btn_close->setText(tx(z_close));
    lbl_kopftext->setText(tx(z_kopftext));
    btn_pdf->setText(QStringLiteral("PDF ..."));
}

// On a database error the vector is emptied and the grid follows with no rows, so no outdated
// member can be chosen. The eleven values stand in the order of the headings from z_spalte_erste;
// a column moved in one place must move in the other.
void Tfrm_etiketten::laden()
{
    try {
        m_mitglieder = mitglieder_lesen({}, TMitgliederordnung7::nachname_vorname);
    } catch (const TDatenbankfehler& f) {
        m_mitglieder.clear();
        dialoge().meldung(f.text());
    }
    gr_mitglieder->setRowCount(int(m_mitglieder.size()));
    for (int r = 0; r < int(m_mitglieder.size()); ++r) {
        const TMitgliedDaten& m = m_mitglieder[size_t(r)];
        const QString werte[] = {QString::number(m.Mitgliedsnummer), m.Nachname, m.Vorname, m.Ort, m.PLZ,
                                 m.Strasse, m.Hausnummer, m.Telefon, datum_text(m.Geburtsdatum),
                                 datum_text(m.Eintritt), datum_text(m.Austritt)};
        // The grid takes ownership of the new items and deletes those they replace.
        for (int s = 0; s < 11; ++s)
            gr_mitglieder->setItem(r, s, new QTableWidgetItem(werte[s]));
    }
    gr_mitglieder->resizeColumnsToContents();
}

// Loads again on each show, so that members changed since the last time appear.
void Tfrm_etiketten::showEvent(QShowEvent* e)
{
    fensterposition_laden(this, fenstername);
    laden();
    QDialog::showEvent(e);
}

// accept and reject both end here, so the position is saved whichever of them closes the dialog.
void Tfrm_etiketten::done(int ergebnis)
{
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}

// eingabetaste sees the key first; QDialog gets only what it does not use up.
void Tfrm_etiketten::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

// The selection is cleared before the mode changes, since several rows picked in manual mode would
// otherwise stay marked in single mode. MultiSelection toggles a row on each click, without a
// modifier key. cb_mitrand counts only for a single label; a chosen list is built with the head
// distance in any case.
void Tfrm_etiketten::variante_gewechselt()
{
    const bool manuell = rb_manuell->isChecked();
    gr_mitglieder->clearSelection();
    gr_mitglieder->setSelectionMode(manuell ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    cb_mitrand->setEnabled(!manuell);
}

// Manual mode reads the marked rows, single mode only the number field, which may name a member
// that is not in the grid. A null result has already been reported, either by kein_mitglied or as
// a database error, so the callers simply stop.
std::unique_ptr<TEtikettenbogen> Tfrm_etiketten::bogen_erstellen()
{
    const int sprache = sprache_lesen();
    const auto kein_mitglied = [&] {
        dialoge().meldung(dt_en(sprache, QStringLiteral("Kein Mitglied ausgewählt !"),
                                QStringLiteral("No member selected !")));
        gr_mitglieder->setFocus();
        return nullptr;
    };
    try {
        if (rb_manuell->isChecked()) {
            // the chosen members in list order, through the work table
            std::vector<int> zeilen;
            const QModelIndexList gewaehlt = gr_mitglieder->selectionModel()->selectedRows();
            for (const QModelIndex& i : gewaehlt)
                zeilen.push_back(i.row());
            // selectedRows promises no order. Sorting turns rows 7, 2, 5 into 2, 5, 7, so the
            // labels are requested in the order of the grid.
            std::sort(zeilen.begin(), zeilen.end());
            std::vector<int> nummern;
            for (int z : zeilen)
                if (z >= 0 && z < int(m_mitglieder.size()))
                    nummern.push_back(m_mitglieder[size_t(z)].Mitgliedsnummer);
            if (nummern.empty())
                return kein_mitglied();
            return std::make_unique<TEtikettenbogen>(etikettenliste_fuellen(nummern), ed_head->text(),
                                                     ed_bezeichnung->text(), true);
        }
        bool ok = false;
        // An empty field or a text such as 12a fails the conversion and gets the same message as
        // an unknown number.
        const int nummer = ed_nummer->text().trimmed().toInt(&ok);
        if (!ok)
            return kein_mitglied();
        // Read from the database at this moment, so a single label does not depend on what the
        // grid was filled with.
        const std::optional<TMitgliedDaten> m = mitglied_lesen(nummer);
        if (!m)
            return kein_mitglied();
        return std::make_unique<TEtikettenbogen>(std::vector<TMitgliedDaten>{*m}, ed_head->text(),
                                                 ed_bezeichnung->text(), cb_mitrand->isChecked());
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    return nullptr;
}

// b owns the sheet and frees it when the preview function returns.
void Tfrm_etiketten::vorschau()
{
    if (auto b = bogen_erstellen())
        vorschau_zeigen(*b);
}

void Tfrm_etiketten::drucken_klick()
{
    if (auto b = bogen_erstellen())
        drucken(*b);
}

void Tfrm_etiketten::pdf_klick()
{
    // Built before a file name is asked for, so that a missing choice does not first lead through
    // the file dialog.
    auto b = bogen_erstellen();
    if (!b)
        return;
    QString datei = pdf_datei();
    if (datei.isEmpty())
        return;
    // The name karten becomes karten.pdf, while karten.PDF stays as it is.
    if (!datei.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        datei += QStringLiteral(".pdf");
    QString fehler;
    // A result of 0 counts as failure, and fehler then supplies the reason for the message.
    if (bericht_als_pdf(*b, datei, &fehler) == 0)
        dialoge().meldung(dt_en(sprache_lesen(), QStringLiteral("Die PDF-Datei kann nicht geschrieben werden:\n%1"),
                                QStringLiteral("The PDF file cannot be written:\n%1"))
                              .arg(fehler));
}
