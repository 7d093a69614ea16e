/*
 * Edits the four hourly percentages, which are stored as one record. The constructor sets the
 * captions, builds four rows of fields and fills in the texts; liste_laden then reads the record
 * into m_satz and satz_zeigen copies it to the fields. Saving takes the values straight from the
 * fields, not from m_satz.
 */
#include "pricing/frm_stundensaetze.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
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

// The 5 equals the number of entries in each caption list.
Tfrm_stundensaetze::Tfrm_stundensaetze(QWidget* parent)
    : TEinzelsatzfenster(QStringLiteral("Tfrm_stundensaetze"), QStringLiteral("frm_stundensaetze"),
                         QStringLiteral("sh_stundensaetze"), 5, parent)
{
    texte().captions_setzen(liste_d(), liste_e());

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
        // Also fires when satz_zeigen sets a value that differs from the one shown.
        connect(ed_stunde[i], &QSpinBox::valueChanged, this, &TDatenfenster::geaendert);
    }
    raster->setColumnStretch(3, 1);
    inhalt()->addLayout(raster);

    // Runs last because it writes to the labels created in the loop.
    texte_setzen();
    resize(360, 240);
}

void Tfrm_stundensaetze::texte_setzen()
{
    TEinzelsatzfenster::texte_setzen();
    for (int i = 0; i < 4; ++i)
        lbl_stunde[i]->setText(tx(1 + i));
}

QWidget* Tfrm_stundensaetze::erstes_feld() const
{
    return ed_stunde[0];
}

void Tfrm_stundensaetze::liste_laden()
{
    // without a row every weight counts as 100 %; posting then adds the row
    m_satz = stundensatz_lesen(rudovavo()).value_or(TStundensatz{});
}

// A stored weight outside 0 to 999 is shown as the nearer bound, and saving writes that bound
// back.
void Tfrm_stundensaetze::satz_zeigen(int)
{
    const int werte[] = {m_satz.Stunde1, m_satz.Stunde2, m_satz.Stunde3, m_satz.Stunde4};
    for (int i = 0; i < 4; ++i)
        ed_stunde[i]->setValue(werte[i]);
}

// The values go over by position, first to fourth hour. The fourth one also counts for later
// hours, as TStundensatz::gewicht returns it for hour 5 and beyond.
TErgebnis Tfrm_stundensaetze::satz_speichern(bool)
{
    stundensatz_schreiben(rudovavo(), {ed_stunde[0]->value(), ed_stunde[1]->value(), ed_stunde[2]->value(),
                                       ed_stunde[3]->value()});
    return TErgebnis::erfolg();
}
