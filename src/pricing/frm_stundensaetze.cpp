#include "pricing/frm_stundensaetze.h"
#include "core/datensatznavigator.h"
#include "pricing/tarife.h"

#include "core/dialoge.h"
#include "core/sprachen.h"
#include "core/texte.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>


namespace {
const QString fenstername = QStringLiteral("frm_stundensaetze");

// Lines of sh_stundensaetze: 0 the caption, 1..4 the four hours
const QStringList& liste_d()
{
    static const QStringList l{"Stundensätze", "Erste Stunde :", "Zweite Stunde :", "Dritte Stunde :", "Vierte Stunde"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Hourly rates", "First hour :", "Second hour :", "Third hour :", "Fourth hour"};
    return l;
}
}

Tfrm_stundensaetze::Tfrm_stundensaetze(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_stundensaetze"), fenstername, QStringLiteral("sh_stundensaetze"), 5)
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

    auto* raster = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        lbl_stunde[i] = new QLabel(this);
        lbl_stunde[i]->setObjectName(QStringLiteral("lbl_stunde%1").arg(i + 1));
        ed_stunde[i] = new QSpinBox(this);
        ed_stunde[i]->setObjectName(QStringLiteral("ed_stunde%1").arg(i + 1));
        // at most three digits
        ed_stunde[i]->setRange(0, 999);
        ed_stunde[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        ed_stunde[i]->setAlignment(Qt::AlignRight);
        ed_stunde[i]->setMinimumWidth(70);
        lbl_stunde[i]->setBuddy(ed_stunde[i]);
        raster->addWidget(lbl_stunde[i], i, 0);
        raster->addWidget(ed_stunde[i], i, 1);
        raster->addWidget(new QLabel(QStringLiteral("%"), this), i, 2);
        connect(ed_stunde[i], &QSpinBox::valueChanged, this, &Tfrm_stundensaetze::geaendert);
    }
    raster->setColumnStretch(3, 1);

    nav_stundensatz = new TDatensatznavigator({TDatensatznavigator::bearbeiten, TDatensatznavigator::speichern,
                                               TDatensatznavigator::abbrechen, TDatensatznavigator::aktualisieren},
                                              this);
    nav_stundensatz->setObjectName(QStringLiteral("nav_stundensatz"));
    connect(nav_stundensatz, &TDatensatznavigator::geklickt, this, [this](TDatensatznavigator::Knopf k) {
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
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_stundensaetze::reject);

    auto* unten = new QHBoxLayout;
    unten->addWidget(nav_stundensatz);
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addLayout(raster);
    haupt->addStretch();
    haupt->addLayout(unten);

    texte_setzen();
    navigator_freigeben();
    enter_als_tab(this);
    resize(360, 240);
}

Tfrm_stundensaetze::~Tfrm_stundensaetze()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_stundensaetze::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(0)));
    lbl_kopf->setText(ohne_zugriffstasten(tx(0)));
    for (int i = 0; i < 4; ++i)
        lbl_stunde[i]->setText(tx(1 + i));
    nav_stundensatz->hinweise_setzen(texte().hints.aktiv);
    btn_close->setText(gemeinsame_woerter().close);
}

void Tfrm_stundensaetze::laden()
{
    m_laedt = true;
    try {
        // without a row every weight counts as 100 %; an edit then adds the row
        const TStundensatz s = stundensatz_lesen(rudovavo()).value_or(TStundensatz{});
        const int werte[] = {s.Stunde1, s.Stunde2, s.Stunde3, s.Stunde4};
        for (int i = 0; i < 4; ++i)
            ed_stunde[i]->setValue(werte[i]);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    m_laedt = false;
    m_bearbeitung = false;
    navigator_freigeben();
}

void Tfrm_stundensaetze::geaendert()
{
    if (m_laedt || m_bearbeitung)
        return;
    m_bearbeitung = true;
    navigator_freigeben();
}

void Tfrm_stundensaetze::navigator_freigeben()
{
    nav_stundensatz->freigeben(TDatensatznavigator::bearbeiten, !m_bearbeitung);
    nav_stundensatz->freigeben(TDatensatznavigator::aktualisieren, !m_bearbeitung);
    nav_stundensatz->freigeben(TDatensatznavigator::speichern, m_bearbeitung);
    nav_stundensatz->freigeben(TDatensatznavigator::abbrechen, m_bearbeitung);
}

void Tfrm_stundensaetze::bearbeiten()
{
    m_bearbeitung = true;
    navigator_freigeben();
    ed_stunde[0]->setFocus();
}

bool Tfrm_stundensaetze::buchen()
{
    if (!m_bearbeitung)
        return true;
    try {
        stundensatz_schreiben(rudovavo(), {ed_stunde[0]->value(), ed_stunde[1]->value(), ed_stunde[2]->value(),
                                           ed_stunde[3]->value()});
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
        return false;
    }
    m_bearbeitung = false;
    navigator_freigeben();
    return true;
}

void Tfrm_stundensaetze::abbrechen()
{
    laden();
}

void Tfrm_stundensaetze::aktualisieren()
{
    if (!m_bearbeitung)
        laden();
}

void Tfrm_stundensaetze::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        fensterposition_laden(this, fenstername);
        laden();
    }
    QDialog::showEvent(e);
}

void Tfrm_stundensaetze::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void Tfrm_stundensaetze::done(int ergebnis)
{
    if (isVisible()) {
        fensterposition_speichern(this, fenstername);
        // the table is closed with the window: an edit that was not posted is dropped
        m_bearbeitung = false;
        navigator_freigeben();
    }
    QDialog::done(ergebnis);
}
