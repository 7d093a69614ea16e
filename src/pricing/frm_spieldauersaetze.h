#pragma once
// "Spieldauersätze": the hours a member must have played in the last 30 days
// for each of the three monthly discounts, and the discounts.
#include "pricing/einzelsatzfenster.h"
#include "pricing/tarife.h"

class QDoubleSpinBox;
class QGroupBox;

class Tfrm_spieldauersaetze : public TEinzelsatzfenster
{
    Q_OBJECT
public:
    explicit Tfrm_spieldauersaetze(QWidget* parent = nullptr);

    QGroupBox* gb_spielsatz;
    QLabel* lbl_spieldauer[3];
    QDoubleSpinBox* ed_spieldauer[3];
    QLabel* lbl_rabatt[3];
    QDoubleSpinBox* ed_rabatt[3];
    QLabel* lbl_hinweis;

protected:
    void texte_setzen() override;
    QWidget* erstes_feld() const override;
    void liste_laden() override;
    void satz_zeigen(int zeile) override;
    TErgebnis satz_speichern(bool neu) override;

private:
    TSpielsatz m_satz;
};
