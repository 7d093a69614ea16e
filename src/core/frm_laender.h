#pragma once
// "Länder": the currency shown next to amounts, picked from the country list
// or typed in.
#include "core/datenfenster.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;

// A list to pick from: the navigator only moves, nothing is edited here.
class Tfrm_laender : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_laender(QWidget* parent = nullptr);

    // Reads the country list again and selects the row of the current currency.
    void laden();
    // "gewählte Währung übernehmen"
    void uebernehmen();

    QLabel* lbl_kopf;
    QLabel* lbl_laender;
    QTableView* dgr_laender;
    QToolButton* btn_erster;
    QToolButton* btn_vorheriger;
    QToolButton* btn_naechster;
    QToolButton* btn_letzter;
    QLabel* me_erklaerung;
    QLabel* lbl_waehrung;
    QLineEdit* ed_waehrung;
    QPushButton* btn_uebernehmen;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void liste_laden() override;
    int satzanzahl() const override;
    void satz_zeigen(int zeile) override;
    TErgebnis satz_speichern(bool neu) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void spaltentitel_setzen();
    QSqlQueryModel* m_modell;
};
