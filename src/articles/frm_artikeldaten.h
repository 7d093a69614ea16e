#pragma once
// "Drinks & Snacks": the article groups and the articles of the selected
// group side by side, and the three VAT rates.
#include <memory>
#include <optional>

#include "articles/artikel.h"
#include "core/datenfenster.h"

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

// The window's own list is the groups; the articles of the selected group
// are a second list that follows it.
class Tfrm_artikeldaten : public TDatenfenster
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

    const QList<TArtikelgruppe>& gruppen() const { return m_gruppen; }
    const QList<TArtikel>& artikel() const;

    // groups
    QGroupBox* gb_artikelgruppen;
    QTableView* dgr_artikelgruppen;
    TDatensatznavigator* nav_artikelgruppen;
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
    TDatensatznavigator* nav_artikeln;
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

    void liste_laden() override;
    int satzanzahl() const override { return int(m_gruppen.size()); }
    void satz_zeigen(int zeile) override;
    bool neu_vorbereiten() override;
    TErgebnis satz_speichern(bool neu) override;
    TErgebnis satz_loeschen(int zeile) override;
    QString loeschfrage(int zeile) const override;
    int zeile_nach_speichern(bool neu) const override;
    void zustand_geaendert() override { freigeben(); }

private:
    class TArtikelteil;

    void spaltentitel_setzen();
    void freigeben();
    void gruppenfelder_zeigen(const TArtikelgruppe* g);
    void artikelfelder_zeigen(const TArtikel* a);
    bool mwst_posten(bool still);

    QList<TArtikelgruppe> m_gruppen;
    TArtikelgruppe m_neue_gruppe;
    int m_gespeichert = 0; // the number of the group posted last
    std::unique_ptr<TArtikelteil> m_artikelteil;
    QStandardItemModel* m_gruppenmodell;
    QStandardItemModel* m_artikelmodell;
    QButtonGroup* m_bilder;
    QList<QRadioButton*> m_bildknoepfe;
    bool m_zeigen = false; // the rates are being filled from the settings, not typed
    bool m_mwst_geaendert = false;
    bool m_offen = false;
    bool m_gebaut = false;
};
