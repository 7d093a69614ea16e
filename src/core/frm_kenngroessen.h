#pragma once
// "Kenngrößen": the shared settings row (VAT rates, money precision) and the
// option switches every user keeps for himself.
#include <QDialog>

#include "core/einstellungen.h"
#include "core/programmwerte.h"
#include "core/sprachfenster.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Tfrm_kenngroessen : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_kenngroessen(QWidget* parent = nullptr);

    // The option controls as they stand now.
    TOptionen optionen() const;
    bool bearbeitung() const { return m_bearbeitung; }

    // record navigator of the settings row
    void bearbeiten();
    // false when the row could not be written (the edit stays open)
    bool buchen();
    void abbrechen();
    void aktualisieren();

    QLabel* lbl_kopf;
    QGroupBox* gb_parameter;
    QLabel* lbl_tax;
    QLabel* lbl_mwst_a;
    QLabel* lbl_mwst_b;
    QLabel* lbl_mwst_c;
    QDoubleSpinBox* ed_mwst_a;
    QDoubleSpinBox* ed_mwst_b;
    QDoubleSpinBox* ed_mwst_c;
    QLabel* lbl_kommagenauigkeit;
    QComboBox* cb_kommagenauigkeit;
    QCheckBox* cb_zweidigits;
    QCheckBox* cb_essennichtarchivieren;
    QGroupBox* gb_navigator;
    QPushButton* btn_bearbeiten;
    QPushButton* btn_speichern;
    QPushButton* btn_abbrechen;
    QPushButton* btn_aktualisieren;

    QGroupBox* rg_schnellstart;
    QRadioButton* rb_schnellstart[3];
    QGroupBox* gb_bons;
    QCheckBox* cb_printbegincard;
    QCheckBox* cb_printendcard;
    QGroupBox* gb_motivation;
    QCheckBox* cb_motivation;
    QCheckBox* cb_nurabgerechnete;
    QGroupBox* gb_abrechnung;
    QCheckBox* cb_round5to10;
    QCheckBox* cb_KeinMitglRabattHappyH;
    QCheckBox* cb_tarif_merken;
    QCheckBox* cb_abonichtteilen;
    QCheckBox* cb_plzerfassen;

    QPushButton* btn_close;

public Q_SLOTS:
    void done(int ergebnis) override;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void optionen_zeigen(const TOptionen& o);
    void optionen_laden();
    void optionen_speichern();
    void zeile_laden();
    void zeile_zeigen(const TKennzahlen& k);
    void zeile_schreiben(); // throws TDatenbankfehler
    void geaendert();
    void navigator_freigeben();
    void schliessen_schritte();

    QButtonGroup* m_schnellstart;
    QLabel* m_prozent[3];
    // Nachkommastellen as read; kept when the list shows none of its items
    int m_nachkommastellen = 2;
    bool m_bearbeitung = false;
    bool m_laedt = false;
};
