#pragma once
// "Monatsrabatte Übersicht": hours played per member over a chosen look-back,
// the member's current monthly discount, and the play records of one member.
#include <QDialog>

#include "core/sprachfenster.h"
#include "pricing/monatsrabatt.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

class Tfrm_monatsrabatte : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_monatsrabatte(QWidget* parent = nullptr);
    ~Tfrm_monatsrabatte() override;

    // "neu berechnen": the list since now minus ed_berechnetage days
    void berechnen();
    // "Detaildaten für gewähltes Mitglied anzeigen"
    void details_zeigen();
    TMonatsrabattSortierung sortierung() const;
    // member number of the selected row, -1 when none
    int gewaehltes_mitglied() const;

    QLabel* lbl_berechnetage;
    QSpinBox* ed_berechnetage;
    QLabel* lbl_tagen;
    QLabel* lbl_rueckschau;
    QPushButton* btn_neuberechnen;
    QGroupBox* rg_sortierung;
    QRadioButton* rb_sortierung[3];
    QTableView* dgr_mitglieder;
    QPushButton* btn_details;
    QTableView* dgr_details;
    QLabel* lbl_tage;
    QSpinBox* ed_tage;
    QPushButton* btn_hilfe;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

public Q_SLOTS:
    void done(int ergebnis) override;

private:
    void einstellungen_laden();
    void einstellungen_speichern();
    void spaltentitel_setzen();

    QStandardItemModel* m_mitglieder;
    QStandardItemModel* m_details;
    bool m_laedt = false;
};
