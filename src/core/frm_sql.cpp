/*
 * Runs typed SQL in a dialog and shows the rows in a grid that can be edited and exported.
 * abfrage_ausfuehren() fills m_ergebnis, the model behind gr_sql; befehl_ausfuehren() empties it
 * and runs a statement that shows no rows. An edit stays open in the model until buchen() posts it
 * or it is discarded; a row change, a new statement and closing the window set off the posting.
 * knoepfe_freigeben() then derives the button states afresh from model and current row. The two
 * text fields are saved by done() and read back by the constructor.
 */
#include "core/frm_sql.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "core/sprachfenster.h"
#include "core/sqlkonsole.h"
#include "core/texte.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Serves as object name, as registry group for the two texts and as key for the window position,
// so changing it loses touch with what was saved.
const QString fenstername = QStringLiteral("frm_sql");

// Shows why a typed value was refused instead of dropping it silently.
class TWertpruefung : public QStyledItemDelegate
{
public:
    TWertpruefung(std::function<void(const TErgebnis&)> melden, QObject* eltern)
        : QStyledItemDelegate(eltern), m_melden(std::move(melden))
    {
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modell, const QModelIndex& index) const override
    {
        // The base class writes the editor's value into the model first; only then can
        // letzter_fehler() tell whether this value was refused.
        QStyledItemDelegate::setModelData(editor, modell, index);
        auto* ergebnis = qobject_cast<TSqlErgebnis*>(modell);
        if (ergebnis && !ergebnis->letzter_fehler().ok()) {
            const TErgebnis e = ergebnis->letzter_fehler();
            m_melden(e);
        }
    }

private:
    std::function<void(const TErgebnis&)> m_melden;
};
}

Tfrm_sql::Tfrm_sql(QWidget* parent) : QDialog(parent)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Must come before the first dt_en() call, which picks the text by m_sprache.
    m_sprache = sprache_lesen();
    m_ergebnis = new TSqlErgebnis(this);

    pc_sql = new QTabWidget(this);
    pc_sql->setObjectName(QStringLiteral("pc_sql"));
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("ts_sql"));
    pc_sql->addTab(seite, QStringLiteral("SQL-Queries"));

    me_befehl = new QPlainTextEdit(seite);
    me_befehl->setObjectName(QStringLiteral("me_befehl"));
    me_befehlemem = new QPlainTextEdit(seite);
    me_befehlemem->setObjectName(QStringLiteral("me_befehlemem"));
    QFont fest(QStringLiteral("DejaVu Sans Mono"));
    fest.setStyleHint(QFont::Monospace);
    me_befehl->setFont(fest);
    me_befehlemem->setFont(fest);
    me_befehl->setAccessibleName(dt_en("SQL-Befehl", "SQL statement"));
    me_befehlemem->setAccessibleName(dt_en("Notizen", "Notes"));

    gr_sql = new QTableView(seite);
    gr_sql->setObjectName(QStringLiteral("gr_sql"));
    gr_sql->setModel(m_ergebnis);
    gr_sql->setAlternatingRowColors(true);
    gr_sql->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_sql->setSelectionMode(QAbstractItemView::SingleSelection);
    gr_sql->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_sql->verticalHeader()->setDefaultSectionSize(gr_sql->fontMetrics().height() + 6);
    gr_sql->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    gr_sql->horizontalHeader()->setSectionsMovable(true);
    gr_sql->setAccessibleName(dt_en("Ergebnis", "Result"));
    // The view does not take ownership of a delegate, so gr_sql is also passed as the parent that
    // deletes it.
    gr_sql->setItemDelegate(new TWertpruefung([this](const TErgebnis& e) { sql_fehler(e); }, gr_sql));

    using K = TDatensatznavigator;
    moDBNav1 = new TDatensatznavigator({K::erster, K::vorheriger, K::naechster, K::letzter, K::speichern, K::abbrechen},
                                       seite);
    moDBNav1->setObjectName(QStringLiteral("moDBNav1"));
    moDBNav1->hinweise_setzen(m_sprache == 0 ? navigator_hinweise_d() : navigator_hinweise_e());

    cb_live = new QCheckBox(dt_en("Daten editierbar", "Data editable"), seite);
    cb_live->setObjectName(QStringLiteral("cb_live"));
    btn_ausfuehren = new QPushButton(dt_en("Select ausführen", "execute Select"), seite);
    btn_ausfuehren->setObjectName(QStringLiteral("btn_ausfuehren"));
    btn_update = new QPushButton(dt_en("Update/Insert ausführen", "execute Update/Insert"), seite);
    btn_update->setObjectName(QStringLiteral("btn_update"));
    btn_export = new QPushButton(QStringLiteral("Export"), seite);
    btn_export->setObjectName(QStringLiteral("btn_export"));
    btn_close = new QPushButton(dt_en("Schließen", "Close"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Otherwise Enter could press one of these buttons and run the statement unasked.
    for (QPushButton* b : {btn_ausfuehren, btn_update, btn_export, btn_close})
        b->setAutoDefault(false);

    auto* oben = new QSplitter(Qt::Horizontal, seite);
    oben->addWidget(me_befehl);
    oben->addWidget(me_befehlemem);
    oben->setStretchFactor(0, 3);
    oben->setStretchFactor(1, 2);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(moDBNav1);
    knoepfe->addWidget(cb_live);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_ausfuehren);
    knoepfe->addWidget(btn_update);
    knoepfe->addWidget(btn_export);
    auto* senkrecht = new QSplitter(Qt::Vertical, seite);
    senkrecht->addWidget(oben);
    senkrecht->addWidget(gr_sql);
    senkrecht->setStretchFactor(0, 1);
    senkrecht->setStretchFactor(1, 2);
    auto* l = new QVBoxLayout(seite);
    l->addWidget(senkrecht, 1);
    l->addLayout(knoepfe);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(pc_sql, 1);
    haupt->addLayout(unten);

    setWindowTitle(dt_en("Datenbankabfragen", "Database Queries"));

    connect(btn_ausfuehren, &QPushButton::clicked, this, &Tfrm_sql::abfrage_ausfuehren);
    connect(btn_update, &QPushButton::clicked, this, &Tfrm_sql::befehl_ausfuehren);
    connect(btn_export, &QPushButton::clicked, this, &Tfrm_sql::exportieren);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_sql::close);
    connect(moDBNav1, &TDatensatznavigator::geklickt, this, &Tfrm_sql::navigator_geklickt);
    connect(gr_sql->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &Tfrm_sql::spalten_waehlen);
    // The selection model exists only since setModel() above; calling setModel() again would
    // replace it and lose this connection. The test on offene_zeile() lets moves within the edited
    // row pass, and an invalid index posts nothing.
    connect(gr_sql->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& jetzt) {
                // leaving an edited row posts it, as moving on in a data window does
                if (m_ergebnis->hat_offene_aenderung() && jetzt.isValid() && jetzt.row() != m_ergebnis->offene_zeile())
                    buchen();
                knoepfe_freigeben();
            });
    connect(m_ergebnis, &QAbstractItemModel::dataChanged, this, [this] { knoepfe_freigeben(); });
    // A reset clears the current row without a currentRowChanged signal, so the buttons are
    // refreshed here too.
    connect(m_ergebnis, &QAbstractItemModel::modelReset, this, [this] { knoepfe_freigeben(); });

    dateiwahl = [this]() -> QString {
        QString filter;
        const QString text = QStringLiteral("Text (*.txt)");
        const QString csv = QStringLiteral("CSV (*.csv)");
        const QString html = QStringLiteral("HTML (*.html)");
        const QString xlsx = QStringLiteral("Excel (*.xlsx)");
        const QString pdf = QStringLiteral("PDF (*.pdf)");
        QString datei = QFileDialog::getSaveFileName(this, QStringLiteral("Export"), QString(),
                                                     QStringList{text, csv, html, xlsx, pdf}.join(QStringLiteral(";;")),
                                                     &filter);
        if (!datei.isEmpty() && QFileInfo(datei).suffix().isEmpty()) {
            // Cuts the suffix out of the chosen filter: in Text (*.txt), 12 characters long, the
            // star is at 6, so mid(7, 4) gives .txt. The suffix matters because exportieren_nach()
            // chooses the format from the path.
            const int von = int(filter.indexOf(QLatin1String("*.")));
            datei += filter.mid(von + 1, filter.size() - von - 2);
        }
        return datei;
    };

    {
        auto reg = registry();
        const QString gruppe = fenstergruppe(fenstername);
        me_befehl->setPlainText(reg->value(gruppe + QStringLiteral("/me_befehl")).toString());
        me_befehlemem->setPlainText(reg->value(gruppe + QStringLiteral("/me_befehlemem")).toString());
    }
    // Default size, set first because a resize after fensterposition_laden() would undo a size
    // restored there.
    resize(900, 640);
    fensterposition_laden(this, fenstername);
    knoepfe_freigeben();
}

Tfrm_sql::~Tfrm_sql() = default;

QString Tfrm_sql::dt_en(const char* deutsch, const char* englisch) const
{
    return ::dt_en(m_sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
}

bool Tfrm_sql::recht_pruefen()
{
    // Reports a missing right itself, so callers just stop. Queries, statements, the export button
    // and posting an edit ask here before they act.
    if (hat_recht(TRecht::Archiv))
        return true;
    dialoge().meldung(dt_en("Dafür fehlt Ihnen die Berechtigung !", "You have no right to do this !"));
    return false;
}

void Tfrm_sql::sql_fehler(const TErgebnis& e)
{
    if (e.grund == grund_sql_wert)
        dialoge().meldung(dt_en("Ungültiger Wert: ", "Invalid value: ") + e.datum(0));
    else
        dialoge().meldung(QStringLiteral("SQL Error ") + e.datum(0));
}

void Tfrm_sql::abfrage_ausfuehren()
{
    if (!recht_pruefen())
        return;
    const bool live = cb_live->isChecked();
    // Editing follows the box as it stood when the query ran; ticking it later does not open the
    // rows already shown.
    gr_sql->setEditTriggers(live ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    // An open edit belongs to the rows that abfragen() is about to replace, so posting comes
    // first.
    if (m_ergebnis->hat_offene_aenderung())
        buchen();
    const TErgebnis e = m_ergebnis->abfragen(me_befehl->toPlainText(), live);
    if (!e) {
        sql_fehler(e);
        return;
    }
    // Hiding goes by column number, not by name: a column 2 hidden earlier must not hide whatever
    // is column 2 now.
    for (int i = 0; i < m_ergebnis->columnCount(); ++i)
        gr_sql->setColumnHidden(i, false);
    gr_sql->resizeColumnsToContents();
    // Gives the navigator a row to start from; an empty result has none, and its move buttons stay
    // off.
    if (m_ergebnis->rowCount() > 0)
        gr_sql->setCurrentIndex(m_ergebnis->index(0, 0));
    knoepfe_freigeben();
}

void Tfrm_sql::befehl_ausfuehren()
{
    if (!recht_pruefen())
        return;
    // An unticked box ends editing here too, but a ticked one does not begin it: the triggers stay
    // as the last query left them.
    gr_sql->setEditTriggers(cb_live->isChecked() ? gr_sql->editTriggers() : QAbstractItemView::NoEditTriggers);
    if (m_ergebnis->hat_offene_aenderung())
        buchen();
    // The rows may no longer match the database once the statement has run, so the grid is emptied
    // beforehand, even if the statement then fails.
    m_ergebnis->leeren();
    const TErgebnis e = sql_befehl_ausfuehren(me_befehl->toPlainText());
    if (!e) {
        sql_fehler(e);
        return;
    }
    dialoge().meldung(QStringLiteral("SQL-Statement executed"));
}

void Tfrm_sql::exportieren()
{
    if (!m_ergebnis->offen() || m_ergebnis->rowCount() == 0)
        return;
    if (!recht_pruefen())
        return;
    const QString datei = dateiwahl ? dateiwahl() : QString();
    if (!datei.isEmpty())
        exportieren_nach(datei);
}

bool Tfrm_sql::exportieren_nach(const QString& datei)
{
    QList<int> spalten;
    const QHeaderView* kopf = gr_sql->horizontalHeader();
    // Walks the columns from left to right as displayed and turns each position into the model's
    // number, so moved and hidden columns are respected: with A, B, C, where C was dragged to the
    // front and A hidden, spalten becomes 2, 1.
    for (int sichtbar = 0; sichtbar < kopf->count(); ++sichtbar) {
        const int spalte = kopf->logicalIndex(sichtbar);
        if (!kopf->isSectionHidden(spalte))
            spalten << spalte;
    }
    if (spalten.isEmpty())
        return false;
    const TErgebnis e = sql_exportieren(*m_ergebnis, datei, sql_exportformat(datei), spalten);
    if (!e) {
        dialoge().meldung(dt_en("Export nicht möglich:", "Export failed:") + QLatin1Char('\n') + e.datum(0));
        return false;
    }
    return true;
}

bool Tfrm_sql::buchen()
{
    // True means that nothing was open or that the edit was posted. False means it was not posted
    // and the user has been told why.
    if (!m_ergebnis->hat_offene_aenderung())
        return true;
    if (!recht_pruefen())
        return false;
    const TErgebnis e = m_ergebnis->buchen();
    knoepfe_freigeben();
    if (!e) {
        sql_fehler(e);
        return false;
    }
    return true;
}

void Tfrm_sql::navigator_geklickt(TDatensatznavigator::Knopf k)
{
    using K = TDatensatznavigator;
    const int n = m_ergebnis->rowCount();
    const int zeile = gr_sql->currentIndex().isValid() ? gr_sql->currentIndex().row() : -1;
    const int spalte = qMax(0, gr_sql->currentIndex().column());
    auto gehe = [&](int z) {
        // Steps past an end stay on the first or last row: with 5 rows, next on row 4 asks for 5
        // and gets 4. The column is kept, and the row change sets off the posting connected in the
        // constructor.
        if (n > 0)
            gr_sql->setCurrentIndex(m_ergebnis->index(qBound(0, z, n - 1), spalte));
    };
    switch (k) {
    case K::erster: gehe(0); break;
    case K::vorheriger: gehe(zeile - 1); break;
    case K::naechster: gehe(zeile + 1); break;
    case K::letzter: gehe(n - 1); break;
    case K::speichern: buchen(); break;
    case K::abbrechen: m_ergebnis->verwerfen(); break;
    default: break;
    }
    knoepfe_freigeben();
}

void Tfrm_sql::knoepfe_freigeben()
{
    using K = TDatensatznavigator;
    const int n = m_ergebnis->rowCount();
    const int zeile = gr_sql->currentIndex().isValid() ? gr_sql->currentIndex().row() : -1;
    // With 3 rows, row 0 allows only next and last, row 2 only first and previous. Without a
    // current row zeile is -1, and no move is allowed.
    moDBNav1->freigeben(K::erster, n > 0 && zeile > 0);
    moDBNav1->freigeben(K::vorheriger, n > 0 && zeile > 0);
    moDBNav1->freigeben(K::naechster, zeile >= 0 && zeile < n - 1);
    moDBNav1->freigeben(K::letzter, zeile >= 0 && zeile < n - 1);
    moDBNav1->freigeben(K::speichern, m_ergebnis->hat_offene_aenderung());
    moDBNav1->freigeben(K::abbrechen, m_ergebnis->hat_offene_aenderung());
    btn_export->setEnabled(m_ergebnis->offen() && n > 0);
}

void Tfrm_sql::spalten_waehlen(const QPoint& wo)
{
    if (m_ergebnis->columnCount() == 0)
        return;
    QMenu menue(this);
    menue.setTitle(QStringLiteral("Select columns"));
    menue.addSection(dt_en("Spalten wählen", "Select columns"));
    for (int i = 0; i < m_ergebnis->columnCount(); ++i) {
        QAction* a = menue.addAction(m_ergebnis->headerData(i, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!gr_sql->isColumnHidden(i));
        // Connected after setChecked(), so filling the menu changes no column. i is the model's
        // column number, which stays right when columns have been dragged.
        connect(a, &QAction::toggled, this, [this, i](bool an) { gr_sql->setColumnHidden(i, !an); });
    }
    menue.exec(gr_sql->horizontalHeader()->mapToGlobal(wo));
}

void Tfrm_sql::done(int ergebnis)
{
    // The close button, Escape and accept() lead here. If posting the open edit fails, buchen()
    // has shown the reason and the edit is discarded, so the window can still close.
    if (m_ergebnis->hat_offene_aenderung() && !buchen())
        m_ergebnis->verwerfen();
    auto reg = registry();
    const QString gruppe = fenstergruppe(fenstername);
    reg->setValue(gruppe + QStringLiteral("/me_befehl"), me_befehl->toPlainText());
    reg->setValue(gruppe + QStringLiteral("/me_befehlemem"), me_befehlemem->toPlainText());
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}
