/*
 * Reads the detail records of one bill into two tables and shows them in a modal dialog.
 * details_zeigen is the way in: it builds the shared window at first use, lets laden read the bill
 * and opens the dialog when that worked. The captions follow the billing window's text list, so
 * both windows use the same wording. The window signs on to the language manager at the end of its
 * constructor and off again in its destructor.
 */
#include "accounting/frm_detaildaten.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/abrechnungsraster.h"
#include "accounting/abschluesse.h"
#include "core/dialoge.h"
#include "core/geld.h"
#include "core/sprachen.h"
#include "sales/sales_ui.h"
#include "sales/verkaufstexte.h"

using namespace abrechnungsraster;

namespace {
// The lines of the billing window's list this window shows.
constexpr int zeilen_benutzt = 24;
QPointer<Tfrm_detaildaten> gemeinsames_fenster;
}

Tfrm_detaildaten::Tfrm_detaildaten(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_detaildaten"), QStringLiteral("frm_detaildaten"),
                     QStringLiteral("sh_spielerabrechnen"), zeilen_benutzt)
{
    setObjectName(QStringLiteral("frm_detaildaten"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window's own copy of the billing texts must be filled before texte_setzen runs further
    // down, because tx falls back to it.
    spielerabrechnen_texte_setzen(texte());

    lbl_spieler = new QLabel(this);
    lbl_spieler->setObjectName(QStringLiteral("lbl_spieler"));
    dg_spieler = new QTableView(this);
    dg_spieler->setObjectName(QStringLiteral("dg_spieler"));
    einrichten(dg_spieler);
    // Nine columns, in the order of the header list in texte_setzen and of the rows that laden
    // appends; the three places have to change together.
    m_spieler = new QStandardItemModel(0, 9, this);
    dg_spieler->setModel(m_spieler);
    lbl_spieler->setBuddy(dg_spieler);

    lbl_artikel = new QLabel(this);
    lbl_artikel->setObjectName(QStringLiteral("lbl_artikel"));
    dg_artikel = new QTableView(this);
    dg_artikel->setObjectName(QStringLiteral("dg_artikel"));
    einrichten(dg_artikel);
    m_artikel = new QStandardItemModel(0, 3, this);
    dg_artikel->setModel(m_artikel);
    lbl_artikel->setBuddy(dg_artikel);

    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_spieler);
    haupt->addWidget(dg_spieler, 3);
    haupt->addWidget(lbl_artikel);
    haupt->addWidget(dg_artikel, 2);
    haupt->addLayout(unten);

    texte_setzen();
    resize(860, 480);
    // Signed on last, when every label, model and button that texte_setzen writes to exists.
    sprachverwaltung().anmelden(this);
}

Tfrm_detaildaten::~Tfrm_detaildaten()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_detaildaten::texte_setzen()
{
    // the billing window's list as the language shows it, else this window's own copy
    const TFenstertexte* abrechnen = spielerabrechnen_fenstertexte();
    const auto t = [&](int zeile) {
        if (abrechnen && zeile < abrechnen->sh.aktiv.size())
            return abrechnen->sh.aktiv.at(zeile);
        return tx(zeile);
    };
    setWindowTitle(QStringLiteral("Details"));
    namespace Z = abrechnungszeile;
    lbl_spieler->setText(ohne_und(t(Z::spieler)));
    lbl_artikel->setText(ohne_und(t(Z::artikel)).trimmed());
    m_spieler->setHorizontalHeaderLabels({QStringLiteral("Sp."), t(Z::name), QStringLiteral("%"), QStringLiteral("MD%"),
                                          t(Z::startzeit), t(Z::stopzeit), t(Z::minuten), t(Z::uebertrag), t(Z::betrag)});
    m_artikel->setHorizontalHeaderLabels({t(Z::artikel).trimmed(), t(Z::menge), t(Z::preis)});
    btn_close->setText(t(Z::schliessen_details));
    dg_spieler->setAccessibleName(lbl_spieler->text());
    dg_artikel->setAccessibleName(lbl_artikel->text());
}

// The number is stored and both tables are emptied before the read, so a database failure leaves
// empty tables instead of the rows of the bill shown before.
bool Tfrm_detaildaten::laden(int detailfolge)
{
    m_detailfolge = detailfolge;
    m_spieler->setRowCount(0);
    m_artikel->setRowCount(0);
    TBilldetails d;
    try {
        d = details_lesen(detailfolge);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
        return false;
    }
    // The shortest form drops needless zeros: 50.0 becomes "50", and 12.5 keeps its one decimal
    // with the decimal sign of the default locale.
    const auto prozent = [](double p) { return text(QLocale().toString(p, 'f', QLocale::FloatingPointShortest), true); };
    for (const TDetailspieler& s : d.spieler)
        m_spieler->appendRow({zahl(s.Spieler), text(s.Name), prozent(s.Prozente), prozent(s.Monatsrabatt),
                              zeit(s.Startzeit), zeit(s.Stopzeit), zahl(s.Laufzeit), betrag(s.Uebertrag),
                              betrag(s.Betrag)});
    for (const TDetailartikel& a : d.artikel)
        m_artikel->appendRow({text(a.Artikel), zahl(a.Menge), betrag(a.Betrag)});
    dg_spieler->resizeColumnsToContents();
    dg_artikel->resizeColumnsToContents();
    return true;
}

void Tfrm_detaildaten::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void details_zeigen(QWidget* eltern, int detailfolge)
{
    // The QPointer turns null when the window is destroyed, so the next call builds a new one.
    if (!gemeinsames_fenster)
        gemeinsames_fenster = new Tfrm_detaildaten;
    Tfrm_detaildaten* f = gemeinsames_fenster.data();
    if (!f->laden(detailfolge))
        return;
    // setParent without flags would turn the dialog into an embedded child widget, so its window
    // flags are kept and passed along.
    const Qt::WindowFlags flags = f->windowFlags();
    if (eltern)
        f->setParent(eltern->window(), flags);
    f->exec();
    // Detached again, otherwise the shared window would be deleted together with the caller's
    // window.
    f->setParent(nullptr, flags);
}
