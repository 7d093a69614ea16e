#pragma once
// "Spieler abrechnen": bills a table, all of its open players and articles or
// a chosen part, with a preview that writes nothing and, beside each billed
// player, the breakdown of the charge.
#include <QDialog>
#include <array>

#include "core/sprachfenster.h"
#include "sales/abrechnung.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimeEdit;
class QToolButton;

class Tfrm_spielerabrechnen : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_spielerabrechnen(QWidget* parent = nullptr);
    ~Tfrm_spielerabrechnen() override;

    // The caller puts the table number here before showing the window.
    void tisch_setzen(int tisch);

    // "Calculate Bill" (false) and "&Vorschau" (true).
    void abrechnung_starten(bool vorschau);
    const TAbrechnung& ergebnis() const { return m_ergebnis; }
    // Shows the charge breakdown of a result row; the same row again hides it.
    void aufschluesselung_zeigen(int zeile);
    // Shift+F3: the split panel instead of the article result, and back.
    void aufteilung_umschalten();

    QLineEdit* ed_tisch = nullptr;
    QTableWidget* gr_spieler = nullptr;
    QListWidget* ls_drinks = nullptr;
    QCheckBox* sw_partial = nullptr;
    QLabel* lbl_alles = nullptr;
    QLabel* lbl_partial = nullptr;
    QGroupBox* rg_tarif = nullptr;
    std::array<QRadioButton*, 4> rb_tarif{}; // "S", "R1", "R2", "R3"
    QSpinBox* ed_prozente = nullptr;
    QDateEdit* dtp_datum = nullptr;
    QTimeEdit* dtp_zeit = nullptr;
    QPushButton* btn_abrechnen = nullptr;
    QPushButton* btn_vorschau = nullptr;
    QCheckBox* cb_printbill = nullptr;
    QCheckBox* cb_ohnedrinks = nullptr;
    QCheckBox* cb_vorschau = nullptr;
    QTableWidget* gr_spielerbetrag = nullptr;
    QTableWidget* gr_artikeln = nullptr;
    QStackedWidget* stk_artikel = nullptr;
    QWidget* pnl_splitting = nullptr;
    std::array<QLineEdit*, 6> ed_pers{}; // 2 .. 7 persons
    QGroupBox* gb_aufschluesselung = nullptr;
    QPlainTextEdit* me_aufschluesselung = nullptr;
    QLineEdit* ed_betragtisch = nullptr;
    QLineEdit* ed_drinksundsnacks = nullptr;
    QLineEdit* ed_betrag = nullptr;
    QLabel* lbl_abrechnen = nullptr; // the currency
    QPushButton* btn_rechner = nullptr;
    QPushButton* btn_bon = nullptr;
    QPushButton* btn_close = nullptr;
    QPushButton* btn_help = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;

private:
    int tisch() const;
    void vorbereiten();
    // Pickers back to now and locked (on show and after a real run).
    void zeitwahl_zuruecksetzen();
    // The bill moment: now, or the pickers' moment when F4 unlocked them.
    double abrechnungsmoment();
    void partial_setzen(bool partial);
    void spieler_laden();
    void artikel_laden();
    void spieler_geaendert(QTableWidgetItem* item);
    void betraege_leeren();
    void ergebnis_zeigen();
    void aufteilung_fuellen();
    void format_setzen(QLineEdit* feld, double betrag);
    void einstellungen_speichern();

    QLabel* m_lbl_tisch = nullptr;
    QLabel* m_lbl_prozente = nullptr;
    QLabel* m_lbl_datum = nullptr;
    QLabel* m_lbl_zeit = nullptr;
    QLabel* m_lbl_spieler = nullptr;
    QLabel* m_lbl_artikelliste = nullptr;
    QLabel* m_lbl_betragtisch = nullptr;
    QLabel* m_lbl_drinks = nullptr;
    QLabel* m_lbl_betrag = nullptr;
    QLabel* m_lbl_aufteilen = nullptr;
    std::array<QLabel*, 6> m_lbl_pers{};
    QButtonGroup* m_tarif = nullptr;
    TAbrechnung m_ergebnis;
    int m_aufschluesselung_zeile = -1;
    bool m_laden = false;
    bool m_laeuft = false;
};
