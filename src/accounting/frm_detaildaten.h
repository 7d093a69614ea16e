#pragma once
// "Details": the players and articles of one bill.
#include <QDialog>

#include "core/sprachfenster.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class Tfrm_detaildaten : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_detaildaten(QWidget* parent = nullptr);
    ~Tfrm_detaildaten() override;

    // Reads the bill's details; false (with the message shown) when the database failed.
    bool laden(int detailfolge);
    int detailfolge() const { return m_detailfolge; }

    QLabel* lbl_spieler;
    QTableView* dg_spieler;
    QLabel* lbl_artikel;
    QTableView* dg_artikel;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStandardItemModel* m_spieler;
    QStandardItemModel* m_artikel;
    int m_detailfolge = 0;
};

// Shows the details of a bill modally over the given window.
void details_zeigen(QWidget* eltern, int detailfolge);
