#pragma once
// The receipt settings: printer, paper and bin, margins and copies, the
// header and footer lines, the Epson switches and the running bill number.
// Everything is kept per user; the window saves when it closes.
#include <QDialog>

#include "sales/beleg.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrm_bondruck : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_bondruck(QWidget* parent = nullptr);

    TBelegeinstellungen einstellungen() const;
    void einstellungen_zeigen(const TBelegeinstellungen& e);
    // Keeps the settings; false (with a message) when the printer is refused.
    bool speichern();

    QComboBox *cb_drucker, *cb_papier, *cb_zufuhr;
    QLineEdit *ed_kopf, *ed_fuss, *ed_links, *ed_copies;
    QLineEdit *ed_firma, *ed_strasse, *ed_ort, *ed_telefon, *ed_firmennummer, *ed_angestellter;
    QLineEdit *ed_floskel1, *ed_floskel2, *ed_rechnung, *ed_renummer, *ed_taxname, *ed_cutter, *ed_kassa;
    QCheckBox *cb_firma, *cb_strasse, *cb_ort, *cb_telefon, *cb_firmennummer, *cb_angestellter, *cb_floskel;
    QCheckBox *cb_datum, *cb_renummer, *cb_mwst, *cb_epsondrucker, *cb_abschneiden, *cb_registrierkassa;
    QGroupBox *rg_impuls, *gb_printer, *gb_epson;
    QButtonGroup* m_impulse;
    QLabel *lbl_firma, *lbl_street, *lbl_zip, *lbl_company, *lbl_words, *lbl_id, *lbl_employe, *lbl_taxword,
        *lbl_taxhint, *lbl_printer, *lbl_paper, *lbl_papierzufuhr, *lbl_top, *lbl_fuss, *lbl_left, *lbl_copies;
    QPushButton* btn_close;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void beschriften();
    void drucker_gewaehlt();
    void zeichen_freigeben();

    bool m_fuellt = false;
};
