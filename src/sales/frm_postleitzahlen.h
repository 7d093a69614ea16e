#pragma once
// "Postleitzahl erfassen": the guest's postcode, typed or tapped, counted
// before a bill when the hall collects postcodes.
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

class Tfrm_postleitzahlen : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_postleitzahlen(QWidget* parent = nullptr);

    // "PLZ übernehmen": counts the postcode and closes.
    void uebernehmen();

    QLineEdit* ed_plz = nullptr;
    std::array<QPushButton*, 10> btn_ziffer{}; // btn_0 .. btn_9
    QPushButton* btn_leeren = nullptr;
    QPushButton* btn_uebernehmen = nullptr;
    QPushButton* btn_abbruch = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// Shown modally and gone again when closed.
void postleitzahl_abfragen(QWidget* eltern);
