#pragma once
// Member labels: the members picked in the list on an A4 sheet of labels,
// or one single label, to the screen preview, a printer or a PDF file.
#include <QDialog>
#include <functional>
#include <vector>

#include "core/sprachfenster.h"
#include "members/etiketten.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class Tfrm_etiketten : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_etiketten(QWidget* eltern = nullptr);
    ~Tfrm_etiketten() override;

    // ---- seams for tests; the program uses the report module's dialogs ----
    std::function<void(TBericht&)> vorschau_zeigen;
    std::function<void(TBericht&)> drucken;
    // the PDF file to write (empty: cancelled)
    std::function<QString()> pdf_datei;

    // The sheet for the current choice; none (after the message) when no
    // member is chosen.
    std::unique_ptr<TEtikettenbogen> bogen_erstellen();
    void vorschau();
    void drucken_klick();
    void pdf_klick();

    QLabel* lbl_head = nullptr;
    QGroupBox* rg_variante = nullptr;
    QRadioButton* rb_manuell = nullptr;
    QRadioButton* rb_einzel = nullptr;
    QTableWidget* gr_mitglieder = nullptr;
    QLabel* lbl_nummer = nullptr;
    QLineEdit* ed_nummer = nullptr;
    QCheckBox* cb_mitrand = nullptr;
    QLabel* lbl_kopftext = nullptr;
    QLineEdit* ed_head = nullptr;
    QLabel* lbl_firma = nullptr;
    QLineEdit* ed_bezeichnung = nullptr;
    QPushButton* btn_vorschau = nullptr;
    QPushButton* btn_drucken = nullptr;
    QPushButton* btn_pdf = nullptr;
    QPushButton* btn_close = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void variante_gewechselt();
    void laden();

    std::vector<TMitgliedDaten> m_mitglieder;
};
