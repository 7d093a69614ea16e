#pragma once
// "Stornoerfassung": enters a cancellation (money that leaves the till) into
// the open day, with kept lists of the people who enter them and of the kinds.
#include <QDialog>

#include "core/sprachfenster.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace stornozeile {
enum : int {
    caption = 0,
    erfasser = 1,
    stornoart = 2,
    menge = 3,
    betrag = 4,
    liste_erfasser = 5,
    liste_arten = 6,
    schliessen = 7,
    anzahl = 8
};
}

class Tfrm_stornoerfassung : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_stornoerfassung(QWidget* parent = nullptr);
    ~Tfrm_stornoerfassung() override;

    // "Storno anlegen"; true when the cancellation was written.
    bool anlegen();

    QLabel* lbl_erfasser;
    QComboBox* cb_erfasser;
    QLabel* lbl_stornotyp;
    QComboBox* cb_stornotyp;
    QLabel* lbl_anzahl;
    QSpinBox* ed_anzahl;
    QLabel* lbl_betrag;
    QLineEdit* ed_betrag;
    QLabel* lbl_me_erfasser;
    QPlainTextEdit* me_erfasser;
    QLabel* lbl_me_stornotyp;
    QPlainTextEdit* me_stornotyp;
    QPushButton* btn_abrechnen;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void listen_fuellen();
    void merken();
};

// Opens the entry window modally over the given window.
void stornoerfassung_zeigen(QWidget* eltern);
