/*
 * Shows the activity log in a table and exports the same entries to a spreadsheet. Each time the
 * window is opened, laden() reads the log into m_eintraege and builds the table rows from it.
 * exportieren() later writes that stored list, not a fresh query, so the file matches what was
 * last loaded. Captions and messages are addressed by their position in the lists below, through
 * tx() and msg().
 */
#include "staff/frm_protokoll.h"

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/programmordner.h"

#include <QDir>
#include <QFileDialog>
#include <QToolButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// 0 caption, 1..5 column titles, 6 close
const QStringList liste_d{"Angestellten Aktivitäten", "Zeit", "Angestellter", "Fenster", "Tisch",
                          "Angestellten Aktion", "Schliessen"};
// Must keep the order of liste_d, because texte_setzen() picks captions by index alone in either
// language.
const QStringList liste_e{"employee action", "timestamp", "employee", "window", "table", "employee action", "close"};
// Index 0 is used when reading fails, 1 when writing fails, 2 after an export and 3 for a missing
// file name. Both language lists need this order.
const QStringList meldungen_d{"Das Protokoll kann nicht gelesen werden:", "Die Datei kann nicht geschrieben werden:",
                              "Das Protokoll wurde exportiert:", "Bitte einen Dateinamen angeben."};
const QStringList meldungen_e{"The log cannot be read:", "The file cannot be written:", "The log was exported:",
                              "Please give a file name."};
}

Tfrm_protokoll::Tfrm_protokoll(QWidget* eltern)
    : QDialog(eltern)
    , TSprachfenster(QStringLiteral("Tfrm_protokoll"), QStringLiteral("frm_protokoll"),
                     QStringLiteral("sh_protokoll"), 7)
{
    setObjectName(QStringLiteral("frm_protokoll"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d, liste_e);
    texte().meldungen_setzen(meldungen_d, meldungen_e);

    // The model starts with no rows and five columns, so the headers can be set before anything is
    // loaded.
    m_modell = new QStandardItemModel(0, 5, this);
    gr_protokoll = new QTableView(this);
    gr_protokoll->setObjectName(QStringLiteral("gr_protokoll"));
    gr_protokoll->setModel(m_modell);
    gr_protokoll->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_protokoll->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_protokoll->setAlternatingRowColors(true);
    gr_protokoll->verticalHeader()->hide();
    gr_protokoll->horizontalHeader()->setStretchLastSection(true);

    auto* lbl_excel = new QLabel(QStringLiteral("Excel"), this);
    fe_excel = new QLineEdit(this);
    fe_excel->setObjectName(QStringLiteral("fe_excel"));
    fe_excel->setText(QDir(programmordner()).filePath(QStringLiteral("protocol.xlsx")));
    lbl_excel->setBuddy(fe_excel);
    auto* btn_datei = new QToolButton(this);
    btn_datei->setObjectName(QStringLiteral("btn_datei"));
    btn_datei->setText(QStringLiteral("…"));
    btn_datei->setAccessibleName(QStringLiteral("Excel"));
    // A cancelled file dialog returns an empty string, and the name already in the field then
    // stays. Quotes around a pasted path are removed before it serves as the starting point.
    connect(btn_datei, &QToolButton::clicked, this, [this] {
        const QString datei = QFileDialog::getSaveFileName(
            this, QStringLiteral("Excel"), anfuehrungszeichen_entfernen(fe_excel->text()),
            QStringLiteral("Excel files (*.xlsx);;All files (*)"));
        if (!datei.isEmpty())
            fe_excel->setText(datei);
    });
    btn_excel = new QPushButton(QStringLiteral("EXCEL Export"), this);
    btn_excel->setObjectName(QStringLiteral("btn_excel"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Turning that
    // off leaves the key to keyPressEvent().
    for (QPushButton* b : {btn_excel, btn_close})
        b->setAutoDefault(false);

    auto* unten = new QHBoxLayout;
    unten->addWidget(lbl_excel);
    unten->addWidget(fe_excel, 1);
    unten->addWidget(btn_datei);
    unten->addWidget(btn_excel);
    unten->addSpacing(20);
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(gr_protokoll, 1);
    haupt->addLayout(unten);

    connect(btn_excel, &QPushButton::clicked, this, &Tfrm_protokoll::exportieren);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come after the texts are registered and the table and close button exist, since it
    // uses all of them.
    texte_setzen();
    resize(900, 520);
}

void Tfrm_protokoll::texte_setzen()
{
    setWindowTitle(tx(0));
    for (int i = 0; i < 5; ++i)
        m_modell->setHeaderData(i, Qt::Horizontal, tx(1 + i));
    btn_close->setText(tx(6));
    gr_protokoll->setAccessibleName(tx(0));
}

void Tfrm_protokoll::laden()
{
    // Removes the rows only. QStandardItemModel::clear() would drop the column titles as well.
    m_modell->removeRows(0, m_modell->rowCount());
    try {
        m_eintraege = protokoll_lesen();
    } catch (const TDatenbankfehler& f) {
        // Without this the entries of an earlier load would remain exportable behind an empty
        // table.
        m_eintraege.clear();
        dialoge().meldung(msg(0) + QLatin1Char('\n') + f.text());
        return;
    }
    for (const TProtokolleintrag& e : std::as_const(m_eintraege)) {
        auto* tisch = new QStandardItem(QString::number(e.Tisch));
        tisch->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modell->appendRow({new QStandardItem(aus_tageszahl(e.Zeit).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))),
                             new QStandardItem(e.Angestellter), new QStandardItem(e.Fenster), tisch,
                             new QStandardItem(e.Aktion)});
    }
    // Widths are measured from the cell contents, so the rows must be in place first.
    gr_protokoll->resizeColumnsToContents();
}

void Tfrm_protokoll::exportieren()
{
    // Returns without a message, so the outcome protokollgrund::leer does not come up in this
    // window.
    if (m_eintraege.isEmpty())
        return;
    QStringList titel;
    // Taking the titles from the table header gives the file the language the window currently
    // shows.
    for (int i = 0; i < 5; ++i)
        titel << m_modell->headerData(i, Qt::Horizontal).toString();
    const TErgebnis e = protokoll_exportieren(fe_excel->text(), m_eintraege, titel);
    // The outcome carries the cleaned name on failure too, so the field is updated before the
    // reason is looked at.
    fe_excel->setText(e.datum(0));
    if (e.grund == protokollgrund::kein_name)
        dialoge().meldung(msg(3));
    else if (e.grund == protokollgrund::schreiben)
        dialoge().meldung(msg(1) + QLatin1Char('\n') + e.datum(1));
    else if (e.ok())
        dialoge().meldung(msg(2) + QLatin1Char('\n') + e.datum(0));
}

void Tfrm_protokoll::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only an opening by the program reads the log again.
    if (!e->spontaneous())
        laden();
    QDialog::showEvent(e);
}

void Tfrm_protokoll::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}
