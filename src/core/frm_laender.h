#pragma once
// "Länder": the currency shown next to amounts, picked from the country list
// or typed in.
#include <QDialog>

#include "core/sprachfenster.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;

class Tfrm_laender : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_laender(QWidget* parent = nullptr);

    // Reads the country list again and selects the row of the current currency.
    void laden();
    // "gewählte Währung übernehmen"
    void uebernehmen();
    void zeile_waehlen(int zeile);
    int zeile() const;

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
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void spaltentitel_setzen();
    QSqlQueryModel* m_modell;
};
