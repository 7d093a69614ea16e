/*
 * Lets the user choose a currency, either from the Laender table or by typing it, and makes it the
 * program's currency. The constructor builds the controls; a show by the program then runs
 * laden(), which starts the list and moves to the row of the current currency. Showing a row
 * copies its currency into the text field through satz_zeigen(). uebernehmen() reads that field
 * alone, so a typed text counts even when a different row is selected.
 */
#include "core/frm_laender.h"
#include "core/benachrichtiger.h"
#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/programmwerte.h"
#include "core/texte.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Positions in liste_d() and liste_e(), so both lists and these values have to stay in the same
// order: z_waehrung = 6 finds "&Währung :" in one and "&Currency :" in the other.
enum Zeile {
    z_caption = 0,
    z_kopf = 1,
    z_land = 2,
    z_waehrung_titel = 3,
    z_uebernehmen = 4,
    z_schliessen = 5,
    z_waehrung = 6,
    z_liste = 7,
};

const QStringList& liste_d()
{
    static const QStringList l{"Länder",         "Länderwahl", "Land",      "Currency", "gewählte Währung übernehmen",
                               "&Schließen",     "&Währung :", "Länder und Währungen"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Country and Currency", "Choice of country", "Country",    "Currency",
                               "take over selected currency", "&close", "&Currency :", "Countries and currencies"};
    return l;
}

// One entry per line of the explanation; texte_setzen() joins them with line breaks.
const QStringList& memo_d()
{
    static const QStringList l{"Wählen sie die Währung in der Liste", "oder tippen sie sie in das grüne Feld.",
                               "Drücken sie dann den Knopf", "\"gewählte Währung übernehmen\"."};
    return l;
}

const QStringList& memo_e()
{
    static const QStringList l{"Pick the currency in the list", "or type it into the green field.",
                               "Then press the button", "\"take over selected currency\"."};
    return l;
}

}

Tfrm_laender::Tfrm_laender(QWidget* parent)
    : TDatenfenster(QStringLiteral("Tfrm_laender"), QStringLiteral("frm_laender"), QStringLiteral("sh_laender"), 8, parent,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter})
{
    // The texts have to be in place before texte_setzen() at the end of the constructor reads
    // them. Until another language is applied, the explanation is the English one.
    texte().captions_setzen(liste_d(), liste_e());
    texte().memo.d = memo_d();
    texte().memo.e = memo_e();
    texte().memo.own = memo_e();
    texte().memo.aktiv = memo_e();

    lbl_kopf = new QLabel(this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.4);
    lbl_kopf->setFont(kopfschrift);

    m_modell = new QSqlQueryModel(this);
    lbl_laender = new QLabel(this);
    lbl_laender->setObjectName(QStringLiteral("lbl_laender"));
    dgr_laender = new QTableView(this);
    dgr_laender->setObjectName(QStringLiteral("dgr_laender"));
    // setModel() gives the view a new selection model, so it has to come before grid_verbinden().
    dgr_laender->setModel(m_modell);
    dgr_laender->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgr_laender->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgr_laender->setSelectionMode(QAbstractItemView::SingleSelection);
    dgr_laender->setAlternatingRowColors(true);
    dgr_laender->verticalHeader()->hide();
    dgr_laender->verticalHeader()->setDefaultSectionSize(dgr_laender->fontMetrics().height() + 8);
    dgr_laender->horizontalHeader()->setStretchLastSection(true);
    dgr_laender->setMinimumSize(340, 260);
    lbl_laender->setBuddy(dgr_laender);

    grid_verbinden(dgr_laender);
    btn_erster = navigator()->knopf(TDatensatznavigator::erster);
    btn_vorheriger = navigator()->knopf(TDatensatznavigator::vorheriger);
    btn_naechster = navigator()->knopf(TDatensatznavigator::naechster);
    btn_letzter = navigator()->knopf(TDatensatznavigator::letzter);
    // the navigator follows the list in the tab order, as it does on the screen
    QWidget* vorher = dgr_laender;
    // Each call places one button behind the previous widget, so the chain runs list, first,
    // previous, next, last.
    for (QToolButton* b : {btn_erster, btn_vorheriger, btn_naechster, btn_letzter}) {
        QWidget::setTabOrder(vorher, b);
        vorher = b;
    }

    me_erklaerung = new QLabel(this);
    me_erklaerung->setObjectName(QStringLiteral("me_erklaerung"));
    me_erklaerung->setWordWrap(true);
    me_erklaerung->setFrameShape(QFrame::StyledPanel);
    me_erklaerung->setMargin(6);
    me_erklaerung->setMinimumWidth(320);

    lbl_waehrung = new QLabel(this);
    lbl_waehrung->setObjectName(QStringLiteral("lbl_waehrung"));
    ed_waehrung = new QLineEdit(this);
    ed_waehrung->setObjectName(QStringLiteral("ed_waehrung"));
    // The limit also holds for setText(): a longer currency from the table appears cut to six
    // characters.
    ed_waehrung->setMaxLength(6);
    ed_waehrung->setMaximumWidth(120);
    QPalette gruen = ed_waehrung->palette();
    gruen.setColor(QPalette::Base, QColor(0x7c, 0xfc, 0x7c));
    // Black is set together with the green, so the text stays readable under a dark palette. The
    // explanation speaks of the green field, so the colour belongs to the instructions.
    gruen.setColor(QPalette::Text, Qt::black);
    ed_waehrung->setPalette(gruen);
    QFont fett = ed_waehrung->font();
    fett.setBold(true);
    ed_waehrung->setFont(fett);
    lbl_waehrung->setBuddy(ed_waehrung);

    btn_uebernehmen = new QPushButton(this);
    btn_uebernehmen->setObjectName(QStringLiteral("btn_uebernehmen"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // no default button: Enter presses only the button that has the focus
    for (QPushButton* b : {btn_uebernehmen, btn_close})
        b->setAutoDefault(false);

    auto* waehrung = new QHBoxLayout;
    waehrung->addWidget(lbl_waehrung);
    waehrung->addWidget(ed_waehrung);
    waehrung->addStretch();

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(me_erklaerung);
    rechts->addSpacing(8);
    rechts->addLayout(waehrung);
    rechts->addWidget(btn_uebernehmen);
    rechts->addStretch();
    rechts->addWidget(btn_close);

    auto* links = new QVBoxLayout;
    links->addWidget(lbl_laender);
    links->addWidget(dgr_laender, 1);
    links->addWidget(navigator());

    auto* inhalt = new QHBoxLayout;
    inhalt->addLayout(links, 3);
    inhalt->addSpacing(8);
    inhalt->addLayout(rechts, 2);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addLayout(inhalt, 1);

    connect(btn_uebernehmen, &QPushButton::clicked, this, &Tfrm_laender::uebernehmen);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_laender::reject);

    // Needs all the controls above, because it writes to them directly. The model has no query
    // yet, so the column titles are left out here and follow in liste_laden().
    texte_setzen();
    resize(720, 440);
}

void Tfrm_laender::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_kopf->setText(tx(z_kopf));
    spaltentitel_setzen();
    btn_uebernehmen->setText(tx(z_uebernehmen));
    btn_close->setText(tx(z_schliessen));
    lbl_waehrung->setText(tx(z_waehrung));
    lbl_laender->setText(tx(z_liste));
    dgr_laender->setAccessibleName(ohne_zugriffstasten(lbl_laender->text()));
    me_erklaerung->setText(texte().memo.aktiv.join(QLatin1Char('\n')));
    navigator()->hinweise_setzen(texte().hints.aktiv);
}

// Runs after a change of language and after a load, since either can happen while the other is
// already done.
void Tfrm_laender::spaltentitel_setzen()
{
    // the titles are kept only while the query has its columns
    if (m_modell->columnCount() < 2)
        return;
    m_modell->setHeaderData(0, Qt::Horizontal, texte().sh.aktiv.value(z_land));
    m_modell->setHeaderData(1, Qt::Horizontal, texte().sh.aktiv.value(z_waehrung_titel));
}

void Tfrm_laender::liste_laden()
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Land, Waehrung FROM Laender ORDER BY rowid"));
    ausfuehren(q);
    m_modell->setQuery(std::move(q));
    // The model may fetch its rows in blocks, with rowCount() counting only those fetched. Without
    // this loop satzanzahl() and the search in laden() could miss the rows at the end of a long
    // list.
    while (m_modell->canFetchMore())
        m_modell->fetchMore();
    spaltentitel_setzen();
    dgr_laender->resizeColumnToContents(0);
}

int Tfrm_laender::satzanzahl() const
{
    return m_modell->rowCount();
}

void Tfrm_laender::satz_zeigen(int zeile)
{
    // the green field shows the row's currency; typed over, it keeps the text until the row changes
    if (zeile >= 0)
        ed_waehrung->setText(m_modell->index(zeile, 1).data().toString());
}

TErgebnis Tfrm_laender::satz_speichern(bool)
{
    // nothing in the list is edited
    return TErgebnis::erfolg();
}

// The comparison is exact and the first match wins, so with several countries sharing a currency
// the one earliest in the table is selected. Without a match no further move is made after
// starten(0).
void Tfrm_laender::laden()
{
    starten(0);
    for (int i = 0; i < m_modell->rowCount(); ++i) {
        if (m_modell->index(i, 1).data().toString() == programmwerte().waehrung) {
            gehe_zu(i);
            break;
        }
    }
}

void Tfrm_laender::uebernehmen()
{
    // no check: an empty text is stored as such and read as "US$" at the next start
    const QString text = ed_waehrung->text();
    // The order matters: if writing throws, the running program keeps its old currency and nobody
    // is told. The value is set before the signal, so a receiver that reads programmwerte()
    // already finds the new one.
    waehrung_schreiben(text);
    programmwerte().waehrung = text;
    Q_EMIT benachrichtiger().waehrung_geaendert(text);
    accept();
}

void Tfrm_laender::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, for example after minimising. Loading then
    // would overwrite a currency typed but not yet taken over.
    if (!e->spontaneous())
        laden();
    TDatenfenster::showEvent(e);
}

void Tfrm_laender::keyPressEvent(QKeyEvent* e)
{
    // Enter presses only the button that has the focus: in the green field
    // it must not take over or close by accident
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // With the list, the text field or a navigator button in focus the cast gives null, and
        // the key is swallowed without reaching the dialog's own Enter handling.
        if (auto* knopf = qobject_cast<QPushButton*>(focusWidget()))
            knopf->click();
        return;
    }
    TDatenfenster::keyPressEvent(e);
}
