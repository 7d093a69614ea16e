#pragma once
// "Inventory": the stock list with its edit fields, three orders, the
// printed list and the pocket calculator.
#include <memory>

#include "articles/inventar.h"
#include "core/datenfenster.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class TTextbericht;

class Tfrm_inventar : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_inventar(QWidget* parent = nullptr);
    // Reads the list in the kept order (on showing the window).
    void oeffnen();
    // Apply: posts the pending row and goes on to new.
    void uebernehmen();
    void ordnung_waehlen(int index);
    TInventarordnung ordnung() const { return m_ordnung; }
    // The list "Inventory - List" of the rows in the chosen order, dated today.
    std::unique_ptr<TTextbericht> liste_bauen() const;
    void drucken();

    const QList<TInventarzeile>& zeilen() const { return m_zeilen; }

    QTableView* dgr_inventar;
    TDatensatznavigator* nav_inventar;
    QLabel* lbl_nummer;
    QLineEdit* ed_nummer;
    QLabel* lbl_name;
    QLineEdit* ed_name;
    QLabel* lbl_kategorie;
    QLineEdit* ed_kategorie;
    QLabel* lbl_datum;
    QDateEdit* ed_datum;
    QLabel* lbl_bestand;
    QLineEdit* ed_bestand;
    QCheckBox* lbl_verwalten;
    QLabel* lbl_beschreibung;
    QPlainTextEdit* me_beschreibung;
    QLabel* lbl_wert;
    QLineEdit* ed_wert;
    QGroupBox* rg_order;
    QRadioButton* rb_name;
    QRadioButton* rb_kategorie;
    QRadioButton* rb_nummer;
    QPushButton* btn_neu;
    QPushButton* btn_uebernehmen;
    QPushButton* btn_loeschen;
    QPushButton* btn_cancel;
    QPushButton* btn_drucken;
    QPushButton* btn_rechner;
    QPushButton* btn_hilfe;
    QPushButton* btn_schliessen;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

    void liste_laden() override;
    int satzanzahl() const override { return int(m_zeilen.size()); }
    void satz_zeigen(int zeile) override;
    bool neu_vorbereiten() override;
    TErgebnis satz_speichern(bool neu) override;
    TErgebnis satz_loeschen(int zeile) override;
    QString loeschfrage(int zeile) const override;
    int zeile_nach_speichern(bool neu) const override;
    void zustand_geaendert() override;

private:
    void felder_zeigen(const TInventarzeile* z, bool neu);

    QList<TInventarzeile> m_zeilen;
    TInventarordnung m_ordnung = TInventarordnung::si_name;
    int m_gespeichert = 0; // the number of the row posted last
    QStandardItemModel* m_modell;
    QButtonGroup* m_ordnung_wahl;
    bool m_offen = false;
};
