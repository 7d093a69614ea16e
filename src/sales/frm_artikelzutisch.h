#pragma once
// "Drinks & Snacks": books drinks and snacks to one table, one unit per tap
// of an article button, or takes units away when switched to decrease.
#include <QDialog>
#include <array>

#include "core/sprachfenster.h"
#include "sales/tischartikel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class Tfrm_artikelzutisch : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    static constexpr int gruppenknoepfe = 24;
    static constexpr int artikelknoepfe = 56;
    static constexpr int leer = -17; // the tag of an empty button

    explicit Tfrm_artikelzutisch(QWidget* parent = nullptr);
    ~Tfrm_artikelzutisch() override;

    // The caller puts the table number here before showing the window.
    void tisch_setzen(int tisch);

    void gruppe_waehlen(int knopf);  // 0..23
    void artikel_tippen(int knopf);  // 0..55

    QLineEdit* ed_tisch = nullptr;
    std::array<QToolButton*, gruppenknoepfe> btn_kgr{};
    std::array<QPushButton*, artikelknoepfe> b{};
    QTableWidget* dbg_liste = nullptr;
    QCheckBox* sw_dazu_weg = nullptr;
    QLabel* lbl_dazu = nullptr;
    QLabel* lbl_weg = nullptr;
    QCheckBox* cb_printbill = nullptr;
    QPushButton* btn_close = nullptr;
    QPushButton* btn_help = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;

private:
    int tisch() const;
    void oeffnen();
    void schliessen();
    void knoepfe_leeren();
    void tab_zeigen(int artikel);
    void bon_start_nehmen();
    void modus_zeigen();

    QLabel* m_lbl_tisch = nullptr;
    TBonstart m_bonstart;
    double m_geoeffnet = 0; // the order receipt's time
};
