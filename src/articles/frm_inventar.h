#pragma once
// "Inventory": the stock list with its edit fields, three orders, the
// printed list and the pocket calculator.
#include <QDialog>
#include <optional>

#include "articles/inventar.h"
#include "core/sprachfenster.h"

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
namespace artikelfenster {
class TNavigator;
}
class TTextbericht;

class Tfrm_inventar : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_inventar(QWidget* parent = nullptr);
    ~Tfrm_inventar() override;

    void oeffnen();
    void neu();
    void uebernehmen();
    void loeschen();
    void abbrechen();
    void ordnung_waehlen(int index);
    // The list "Inventory - List" of the rows in the chosen order, dated today.
    std::unique_ptr<TTextbericht> liste_bauen() const;
    void drucken();

    const TInventarliste& liste() const { return m_liste; }

    QTableView* dgr_inventar;
    artikelfenster::TNavigator* nav_inventar;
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
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void zeilen_zeigen();
    void felder_zeigen();
    void freigeben();
    std::optional<TInventarzeile> zeile_aus_feldern(bool still) const;
    bool posten(bool still);
    void zeile_gewaehlt(int zeile);
    void geaendert();
    void schliessen_und_merken();

    TInventarliste m_liste;
    QStandardItemModel* m_modell;
    QButtonGroup* m_ordnung;
    bool m_zeigen = false;
    bool m_offen = false;
};
