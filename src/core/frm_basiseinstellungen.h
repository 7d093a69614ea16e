#pragma once
// The first-start window: language, hourly prices of the three standard
// table types and the currency, in fixed English and German texts.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

class Tfrm_basiseinstellungen : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_basiseinstellungen(QWidget* parent = nullptr);

    // "OK": checks the fields in order; on the first wrong one shows the
    // message, puts its default back and stays; otherwise saves and closes.
    void ok();

    QLabel* lbl_kopf;
    QLabel* lbl_erklaerung;
    QGroupBox* rg_sprache;
    QList<QRadioButton*> rb_sprache;
    QGroupBox* gb_tischpreis;
    QLineEdit* ed_pool;
    QLineEdit* ed_snooker;
    QLineEdit* ed_carambol;
    QGroupBox* gb_waehrung;
    QLineEdit* ed_currency;
    QPushButton* btn_ok;
    QPushButton* btn_ignore;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QButtonGroup* m_sprache;
};
