#pragma once
// "Add a Table": number, type and orientation of a new table.
#include <QDialog>

#include "core/sprachfenster.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tfrm_tischeverwaltung;

class Tfrm_tischerzeugen : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    // boden: the floor that gets the new tile and whose messages are shown
    explicit Tfrm_tischerzeugen(Tfrm_tischeverwaltung* boden);

    // "&add Table"
    void tisch_hinzufuegen();

    QLineEdit* ed_tischnummer = nullptr;
    QComboBox* dlcb_tischtypen = nullptr;
    QComboBox* cb_lage = nullptr;
    QPushButton* btn_neuertisch = nullptr;
    QPushButton* btn_close = nullptr;
    QPushButton* btn_help = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;

private:
    void typen_laden();

    Tfrm_tischeverwaltung* m_boden;
    QLabel* m_lbl_nummer = nullptr;
    QLabel* m_lbl_typ = nullptr;
    QLabel* m_lbl_lage = nullptr;
};
