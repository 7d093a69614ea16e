#pragma once
// "Spieler umleiten": the playing players and served articles of one table
// go to another table picked on a small plan of the floor, or players stop.
#include <QColor>
#include <QDialog>
#include <QSize>
#include <vector>

#include "core/sprachfenster.h"
#include "floor/spielerbewegen.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QTableWidget;
class QTableWidgetItem;
class QTimeEdit;

// Lines of the caption list sh_spielerbewegen.
namespace bewegenzeile {
enum : int {
    caption = 0,
    abr = 1,
    name = 2,
    startzeit = 3,
    umleitzeit = 4,
    stoppen = 5,
    schliessen = 6,
    tisch = 7,
};
}
inline constexpr int spielerbewegen_zeilen = 8;

class Tfrm_spielerbewegen : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_spielerbewegen(QWidget* eltern = nullptr);
    ~Tfrm_spielerbewegen() override;

    // The caller puts the source table into ed_tisch; the window fills itself.
    // boden: the size of the floor the tables were placed on; hintergrund: its colour.
    void tisch_oeffnen(int tisch, QSize boden, const QColor& hintergrund);
    int tisch() const { return m_tisch; }

    // A click on a table of the mini floor.
    void umleiten_nach(int ziel);
    // "S&pielerzeit stoppen"
    void stoppen_klick();
    // F4: the move and stop moment may be set by hand.
    void zeit_freigeben();
    // The panel of table n in the mini floor, nullptr when there is none.
    QPushButton* minitisch(int tisch) const;

    QLineEdit* ed_tisch = nullptr;
    QFrame* pnl_feld = nullptr;
    QLabel* lbl_ziel = nullptr;
    QTableWidget* gr_spieler = nullptr;
    QListWidget* ls_drinks = nullptr;
    QPushButton* sw_partial = nullptr;
    QGroupBox* rg_tarif = nullptr;
    QRadioButton* rb_tarif[4] = {};
    QDateEdit* dtp_datum = nullptr;
    QTimeEdit* dtp_zeit = nullptr;
    QLabel* me_hinweis = nullptr;
    QPushButton* btn_stop = nullptr;
    QPushButton* btn_help = nullptr;
    QPushButton* btn_close = nullptr;

public Q_SLOTS:
    void done(int ergebnis) override;

protected:
    void texte_setzen() override;
    bool eventFilter(QObject* ziel, QEvent* e) override;

private:
    void oberflaeche_bauen();
    void spieler_laden();
    void artikel_laden();
    void partial_setzen(bool an);
    void minifeld_bauen(QSize boden);
    void minifeld_leeren();
    void abr_geaendert(QTableWidgetItem* item);
    double moment();
    // false (with a message) when the moment lies before a chosen player's start or too far ahead.
    bool moment_erlaubt(double e);
    int stufe() const;
    // Shows the progress window for about a second with the given text.
    void fortschritt_zeigen(const QString& text);
    template <typename F> bool sicher(F&& schritt);

    int m_tisch = 0;
    bool m_laedt = false;
    std::vector<QPushButton*> m_minitische;
    QLabel* m_lbl_tisch = nullptr;
    QLabel* m_lbl_zeit = nullptr;
    QLabel* m_lbl_drinks = nullptr;
};
