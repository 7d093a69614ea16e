#pragma once
// "Drinks & Snacks": the article groups and the articles of the selected
// group side by side, and the three VAT rates.
#include <QDialog>
#include <optional>

#include "articles/artikel.h"
#include "core/sprachfenster.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
namespace artikelfenster {
class TNavigator;
}

class Tfrm_artikeldaten : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_artikeldaten(QWidget* parent = nullptr);
    ~Tfrm_artikeldaten() override;

    // Opens the lists and the rates (on showing the window).
    void oeffnen();

    // The buttons of the two lists.
    void gruppe_neu();
    void gruppe_uebernehmen();
    void gruppe_loeschen();
    void gruppe_abbrechen();
    void artikel_neu();
    void artikel_uebernehmen();
    void artikel_loeschen();
    void artikel_abbrechen();

    const TGruppenliste& gruppen() const { return m_gruppen; }
    const TArtikelliste& artikel() const { return m_artikel; }

    // groups
    QGroupBox* gb_artikelgruppen;
    QTableView* dgr_artikelgruppen;
    artikelfenster::TNavigator* nav_artikelgruppen;
    QLabel* lbl_gruppe;
    QLineEdit* ed_gruppe;
    QLabel* lbl_gruppenbez;
    QLineEdit* ed_gruppenbez;
    QLabel* lbl_anzeige1;
    QComboBox* dl_artikel1;
    QGroupBox* rg_bilder;
    QPushButton* btn_neu;
    QPushButton* btn_uebernehmen;
    QPushButton* btn_loeschen;
    QPushButton* btn_cancel;
    // articles
    QGroupBox* gb_artikeln;
    QTableView* dgr_artikeln;
    artikelfenster::TNavigator* nav_artikeln;
    QLabel* lbl_artikel;
    QLineEdit* ed_artikel;
    QLabel* lbl_artikelbez;
    QLineEdit* ed_artikelbez;
    QLabel* lbl_artikelgruppe;
    QLineEdit* ed_artikelgruppe;
    QLabel* lbl_preis;
    QLineEdit* ed_preis;
    QLabel* lbl_einheit;
    QLineEdit* ed_einheit;
    QLabel* lbl_mwst;
    QComboBox* cb_mwst;
    QLabel* lbl_anzeige2;
    QComboBox* dl_artikel2;
    QCheckBox* cb_rabattfaehig;
    QPushButton* btn_neu_a;
    QPushButton* btn_uebernehmen_a;
    QPushButton* btn_loeschen_a;
    QPushButton* btn_cancel_a;
    // VAT rates and the bottom row
    QGroupBox* gb_mwst;
    QDoubleSpinBox* ed_mwst_a;
    QDoubleSpinBox* ed_mwst_b;
    QDoubleSpinBox* ed_mwst_c;
    QCheckBox* cb_artikelgruppe;
    QCheckBox* cb_artikel;
    QPushButton* btn_hilfe;
    QPushButton* btn_schliessen;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void gruppen_zeigen();
    void artikel_zeigen();
    void gruppenfelder_zeigen();
    void artikelfelder_zeigen();
    void spaltentitel_setzen();
    void freigeben();
    // the row as the fields show it; nullopt after saying why not (unless still)
    std::optional<TArtikelgruppe> gruppe_aus_feldern(bool still) const;
    std::optional<TArtikel> artikel_aus_feldern(bool still) const;
    // posts what is pending; false when the row stays pending
    bool gruppe_posten(bool still);
    bool artikel_posten(bool still);
    void gruppenzeile_gewaehlt(int zeile);
    void artikelzeile_gewaehlt(int zeile);
    void gruppe_geaendert();
    void artikel_geaendert();
    void artikel_der_gruppe_oeffnen();
    bool mwst_posten(bool still);
    void schliessen_und_merken();

    TGruppenliste m_gruppen;
    TArtikelliste m_artikel;
    QStandardItemModel* m_gruppenmodell;
    QStandardItemModel* m_artikelmodell;
    QButtonGroup* m_bilder;
    QList<QRadioButton*> m_bildknoepfe;
    bool m_zeigen = false; // fields are being filled from a row, not typed
    bool m_mwst_geaendert = false;
    bool m_offen = false;
    bool m_gebaut = false;
};
