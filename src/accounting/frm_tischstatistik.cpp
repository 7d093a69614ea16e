/*
 * Shows a dialog with a bar chart of each table's share of the playing time and a read-only field
 * with the total. Data takes one path: laden() fills m_statistik, and zeichnen() turns that member
 * into bars, axis titles, the total and the accessible description, so a change of the figures or
 * of the language has to end in zeichnen(). Showing the window reads the figures anew, and done()
 * drops them again. The window is registered with the language management from the end of the
 * constructor until the destructor.
 */
#include "accounting/frm_tischstatistik.h"
#include "accounting/diagramme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/sprachen.h"

namespace Z = tischstatistikzeile;

namespace {
const QString fenstername = QStringLiteral("frm_tischstatistik");

// The position in the list is the index from tischstatistikzeile: entry 2 is the text for
// belegung, entry 5 the one for achse_unten. A new text needs the same place here, in liste_e()
// and in the enum, and anzahl must grow with it.
const QStringList& liste_d()
{
    static const QStringList l{"Tischstatistik", "Tischspieldauerverteilung",
                               "Gesamttischbelegung in den letzten 30 Tagen:", "&Schließen", "Spielzeit in %",
                               "Tischnummer"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Tablestatistic", "Tablestatistic", "sum of all playtimes within the last 30 days:",
                               "&close", "playtime in %", "tablenumber"};
    return l;
}
}

Tfrm_tischstatistik::Tfrm_tischstatistik(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_tischstatistik"), fenstername, QStringLiteral("sh_tischstatistik"), Z::anzahl)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d(), liste_e());
    texte().titel.d = {QStringLiteral("Tischspieldauer der vergangenen 30 Tage")};
    texte().titel.e = {QStringLiteral("Tableplaytime within the last 30 days")};
    texte().titel.own = texte().titel.e;
    texte().titel.aktiv = texte().titel.e;
    texte().gespeicherte_listen << QStringLiteral("sh_titel_own");

    lbl_head = new QLabel(this);
    lbl_head->setObjectName(QStringLiteral("lbl_head"));
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    kopf.setPointSizeF(kopf.pointSizeF() * 1.5);
    lbl_head->setFont(kopf);

    m_diagramm.reset(diagrammbauer().balkendiagramm(this));
    ch_tischzeiten = m_diagramm->ansicht();
    ch_tischzeiten->setObjectName(QStringLiteral("ch_tischzeiten"));
    ch_tischzeiten->setMinimumSize(640, 400);

    ed_gesamt = new QLineEdit(this);
    ed_gesamt->setObjectName(QStringLiteral("ed_gesamt"));
    ed_gesamt->setReadOnly(true);
    ed_gesamt->setMaximumWidth(200);
    lbl_belegung = new QLabel(this);
    lbl_belegung->setObjectName(QStringLiteral("lbl_belegung"));
    lbl_belegung->setBuddy(ed_gesamt);
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press this
    // one and close the window.
    btn_close->setAutoDefault(false);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* unten = new QHBoxLayout;
    unten->addWidget(lbl_belegung);
    unten->addWidget(ed_gesamt);
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addWidget(ch_tischzeiten, 1);
    haupt->addLayout(unten);

    // Comes after the widgets and m_diagramm are built, because it writes to them and ends in
    // zeichnen(). m_statistik is still empty here, so the chart gets its titles but no bars.
    texte_setzen();
    resize(820, 560);
    sprachverwaltung().anmelden(this);
}

Tfrm_tischstatistik::~Tfrm_tischstatistik()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_tischstatistik::texte_setzen()
{
    setWindowTitle(tx(Z::caption));
    lbl_head->setText(tx(Z::kopf));
    lbl_belegung->setText(tx(Z::belegung));
    btn_close->setText(tx(Z::schliessen));
    m_diagramm->titel_setzen(texte().titel.aktiv.value(0));
    ch_tischzeiten->setAccessibleName(tx(Z::kopf));
    zeichnen();
}

void Tfrm_tischstatistik::showEvent(QShowEvent* e)
{
    // A spontaneous show event comes from the window system, for instance when the window is
    // restored from minimised; figures and position then stay as they are.
    if (!e->spontaneous()) {
        texte_anwenden();
        fensterposition_laden(this, fenstername);
        laden();
    }
    QDialog::showEvent(e);
}

void Tfrm_tischstatistik::done(int ergebnis)
{
    fensterposition_speichern(this, fenstername);
    // the chart's data is let go with the window
    m_statistik = {};
    zeichnen();
    QDialog::done(ergebnis);
}

void Tfrm_tischstatistik::laden()
{
    try {
        m_statistik = tischstatistik_lesen();
    } catch (const TDatenbankfehler& f) {
        // Figures from an earlier read must not stay on screen as if they were current; the empty
        // set makes zeichnen() clear the bars.
        m_statistik = {};
        dialoge().meldung(f.text());
    }
    zeichnen();
}

void Tfrm_tischstatistik::zeichnen()
{
    ed_gesamt->setText(stunden_minuten(m_statistik.gesamt));
    QStringList kategorien, beschreibung;
    QList<double> werte;
    // One pass fills all three lists, so value, category and description of a table share the same
    // place. A share of 33.337 becomes 333.37, rounds to 333 and is drawn as 33.3.
    for (const TTischanteil& t : m_statistik.tische) {
        // the bar carries the share to one decimal, so its label reads as "##0.#%"
        werte << std::round(t.prozent * 10.0) / 10.0;
        kategorien << QString::number(t.Tischnummer);
        beschreibung << QStringLiteral("%1: %2").arg(t.Tischnummer).arg(statistik_prozent_text(t.prozent));
    }
    m_diagramm->balken_setzen(tx(Z::achse_unten), tx(Z::achse_links), kategorien, werte);
    ch_tischzeiten->setAccessibleDescription(beschreibung.join(QStringLiteral(", ")));
}

// Built from m_statistik, not read back from the chart, in the order of the bars; empty once
// done() has run.
QStringList Tfrm_tischstatistik::balkentexte() const
{
    QStringList r;
    for (const TTischanteil& t : m_statistik.tische)
        r << statistik_prozent_text(t.prozent);
    return r;
}

void Tfrm_tischstatistik::keyPressEvent(QKeyEvent* e)
{
    // A key that eingabetaste() reports as handled stops here. The others reach QDialog, where
    // Escape rejects the dialog and so passes through done() as well.
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}
