#include "pricing/frm_spieldauersaetze.h"
#include "core/datensatznavigator.h"
#include "core/eingabegrenzen.h"
#include "pricing/tarife.h"

#include "core/dialoge.h"
#include "core/sprachen.h"
#include "core/texte.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>


namespace {
const QString fenstername = QStringLiteral("frm_spieldauersaetze");

// Lines of sh_spieldauersaetze
enum Zeile { z_caption = 0, z_spieldauer = 1 /* 1..3 */, z_rabatt = 4 /* 4..6 */, z_gruppe = 7, z_hinweis = 8 };

const QStringList& liste_d()
{
    static const QStringList l{"Spieldauersätze",
                               "Spieldauer  1 >",
                               "Spieldauer  2 >",
                               "Spieldauer  3 >",
                               "Rabatt  1 :",
                               "Rabatt  2 :",
                               "Rabatt  3 :",
                               "Spielzeit der Mitglieder in den letzten 30 Tagen",
                               "Bitte beachten: Spieldauer 1 < Spieldauer 2 < Spieldauer 3 und "
                               "Rabatt 1 < Rabatt 2 < Rabatt 3"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Playing time rates",
                               "Playing time  1 >",
                               "Playing time  2 >",
                               "Playing time  3 >",
                               "Discount  1 :",
                               "Discount  2 :",
                               "Discount  3 :",
                               "Playing time of members in the last 30 days",
                               "Please note: playing time 1 < playing time 2 < playing time 3 and "
                               "discount 1 < discount 2 < discount 3"};
    return l;
}

QDoubleSpinBox* zahlenfeld(const QString& name, const eingabegrenzen::TBereich& bereich, int nachkommastellen,
                           QWidget* eltern)
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setRange(bereich.von, bereich.bis);
    f->setDecimals(nachkommastellen);
    f->setButtonSymbols(QAbstractSpinBox::NoButtons);
    f->setAlignment(Qt::AlignRight);
    f->setMinimumWidth(80);
    return f;
}
}

Tfrm_spieldauersaetze::Tfrm_spieldauersaetze(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_spieldauersaetze"), fenstername, QStringLiteral("sh_spieldauersaetze"), 9)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d(), liste_e());

    lbl_kopf = new QLabel(this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.3);
    lbl_kopf->setFont(kopfschrift);

    gb_spielsatz = new QGroupBox(this);
    gb_spielsatz->setObjectName(QStringLiteral("gb_spielsatz"));
    auto* raster = new QGridLayout(gb_spielsatz);
    for (int i = 0; i < 3; ++i) {
        lbl_spieldauer[i] = new QLabel(gb_spielsatz);
        lbl_spieldauer[i]->setObjectName(QStringLiteral("lbl_spieldauer%1").arg(i + 1));
        // the thresholds count whole hours (the discount compares them as such)
        ed_spieldauer[i] = zahlenfeld(QStringLiteral("ed_spieldauer%1").arg(i + 1), eingabegrenzen::stunden, 0,
                                      gb_spielsatz);
        lbl_spieldauer[i]->setBuddy(ed_spieldauer[i]);
        lbl_rabatt[i] = new QLabel(gb_spielsatz);
        lbl_rabatt[i]->setObjectName(QStringLiteral("lbl_rabatt%1").arg(i + 1));
        ed_rabatt[i] = zahlenfeld(QStringLiteral("ed_rabatt%1").arg(i + 1), eingabegrenzen::prozent, 2, gb_spielsatz);
        lbl_rabatt[i]->setBuddy(ed_rabatt[i]);
        raster->addWidget(lbl_spieldauer[i], i, 0);
        raster->addWidget(ed_spieldauer[i], i, 1);
        raster->addWidget(new QLabel(QStringLiteral("h"), gb_spielsatz), i, 2);
        raster->addWidget(lbl_rabatt[i], i, 4);
        raster->addWidget(ed_rabatt[i], i, 5);
        raster->addWidget(new QLabel(QStringLiteral("%"), gb_spielsatz), i, 6);
        connect(ed_spieldauer[i], &QDoubleSpinBox::valueChanged, this, &Tfrm_spieldauersaetze::geaendert);
        connect(ed_rabatt[i], &QDoubleSpinBox::valueChanged, this, &Tfrm_spieldauersaetze::geaendert);
    }
    raster->setColumnMinimumWidth(3, 24);
    raster->setColumnStretch(7, 1);

    lbl_hinweis = new QLabel(this);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));
    lbl_hinweis->setWordWrap(true);

    nav_spielsatz = new TDatensatznavigator({TDatensatznavigator::bearbeiten, TDatensatznavigator::speichern,
                                             TDatensatznavigator::abbrechen, TDatensatznavigator::aktualisieren},
                                            this);
    nav_spielsatz->setObjectName(QStringLiteral("nav_spielsatz"));
    connect(nav_spielsatz, &TDatensatznavigator::geklickt, this, [this](TDatensatznavigator::Knopf k) {
        switch (k) {
        case TDatensatznavigator::bearbeiten: bearbeiten(); break;
        case TDatensatznavigator::speichern: buchen(); break;
        case TDatensatznavigator::abbrechen: abbrechen(); break;
        case TDatensatznavigator::aktualisieren: aktualisieren(); break;
        default: break;
        }
    });

    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_spieldauersaetze::reject);

    auto* unten = new QHBoxLayout;
    unten->addWidget(nav_spielsatz);
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addWidget(gb_spielsatz);
    haupt->addWidget(lbl_hinweis);
    haupt->addStretch();
    haupt->addLayout(unten);

    texte_setzen();
    navigator_freigeben();
    enter_als_tab(this);
    resize(520, 260);
}

Tfrm_spieldauersaetze::~Tfrm_spieldauersaetze()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_spieldauersaetze::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(z_caption)));
    lbl_kopf->setText(ohne_zugriffstasten(tx(z_caption)));
    for (int i = 0; i < 3; ++i) {
        lbl_spieldauer[i]->setText(tx(z_spieldauer + i));
        lbl_rabatt[i]->setText(tx(z_rabatt + i));
    }
    gb_spielsatz->setTitle(tx(z_gruppe));
    lbl_hinweis->setText(tx(z_hinweis));
    nav_spielsatz->hinweise_setzen(texte().hints.aktiv);
    btn_close->setText(gemeinsame_woerter().close);
}

void Tfrm_spieldauersaetze::laden()
{
    m_laedt = true;
    try {
        const TSpielsatz s = spielsatz_lesen(rudovavo()).value_or(TSpielsatz{});
        const double stunden[] = {s.Stundensatz1, s.Stundensatz2, s.Stundensatz3};
        const double rabatte[] = {s.Rabatt1, s.Rabatt2, s.Rabatt3};
        for (int i = 0; i < 3; ++i) {
            ed_spieldauer[i]->setValue(stunden[i]);
            ed_rabatt[i]->setValue(rabatte[i]);
        }
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    m_laedt = false;
    m_bearbeitung = false;
    navigator_freigeben();
}

void Tfrm_spieldauersaetze::geaendert()
{
    if (m_laedt || m_bearbeitung)
        return;
    m_bearbeitung = true;
    navigator_freigeben();
}

void Tfrm_spieldauersaetze::navigator_freigeben()
{
    nav_spielsatz->freigeben(TDatensatznavigator::bearbeiten, !m_bearbeitung);
    nav_spielsatz->freigeben(TDatensatznavigator::aktualisieren, !m_bearbeitung);
    nav_spielsatz->freigeben(TDatensatznavigator::speichern, m_bearbeitung);
    nav_spielsatz->freigeben(TDatensatznavigator::abbrechen, m_bearbeitung);
}

void Tfrm_spieldauersaetze::bearbeiten()
{
    m_bearbeitung = true;
    navigator_freigeben();
    ed_spieldauer[0]->setFocus();
}

bool Tfrm_spieldauersaetze::buchen()
{
    if (!m_bearbeitung)
        return true;
    // the order of thresholds and discounts is the user's to keep; the hint says so
    TSpielsatz s;
    s.Stundensatz1 = ed_spieldauer[0]->value();
    s.Stundensatz2 = ed_spieldauer[1]->value();
    s.Stundensatz3 = ed_spieldauer[2]->value();
    s.Rabatt1 = ed_rabatt[0]->value();
    s.Rabatt2 = ed_rabatt[1]->value();
    s.Rabatt3 = ed_rabatt[2]->value();
    try {
        spielsatz_schreiben(rudovavo(), s);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
        return false;
    }
    m_bearbeitung = false;
    navigator_freigeben();
    return true;
}

void Tfrm_spieldauersaetze::abbrechen()
{
    laden();
}

void Tfrm_spieldauersaetze::aktualisieren()
{
    if (!m_bearbeitung)
        laden();
}

void Tfrm_spieldauersaetze::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        fensterposition_laden(this, fenstername);
        laden();
    }
    QDialog::showEvent(e);
}

void Tfrm_spieldauersaetze::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void Tfrm_spieldauersaetze::done(int ergebnis)
{
    if (isVisible()) {
        fensterposition_speichern(this, fenstername);
        // the table is closed with the window: an edit that was not posted is dropped
        m_bearbeitung = false;
        navigator_freigeben();
    }
    QDialog::done(ergebnis);
}
