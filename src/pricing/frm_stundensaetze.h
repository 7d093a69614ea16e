#pragma once
// "Stundensätze": the play-duration weights, percent of the average minute
// price charged in the first, second, third and every later hour.
#include "pricing/einzelsatzfenster.h"
#include "pricing/tarife.h"

class QSpinBox;

class Tfrm_stundensaetze : public TEinzelsatzfenster
{
    Q_OBJECT
public:
    explicit Tfrm_stundensaetze(QWidget* parent = nullptr);

    QLabel* lbl_stunde[4];
    QSpinBox* ed_stunde[4];

protected:
    void texte_setzen() override;
    QWidget* erstes_feld() const override;
    void liste_laden() override;
    void satz_zeigen(int zeile) override;
    TErgebnis satz_speichern(bool neu) override;

private:
    TStundensatz m_satz;
};
