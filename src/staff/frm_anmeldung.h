#pragma once
// The login: a user from the list and the password, or a staff card in the
// terminal. frm_anmeldung logs in at any time; frm_anmeldungfirst is the
// start-up login, and the program ends when it closes without success.
#include <QDialog>

#include "core/ergebnis.h"
#include "core/sprachfenster.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Tfrm_anmeldung : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_anmeldung(QWidget* eltern = nullptr);

    // "&Anmelden": benutzer_anmelden with the entered name and password
    void anmelden();
    // A card in the terminal: reads its 60 bytes and logs in with them.
    void karte_lesen();

    QLabel* lbl_user;
    QComboBox* lu_user;
    QLabel* lbl_passwort;
    QLineEdit* ed_passwort;
    QLabel* lbl_status;
    QPushButton* btn_anmelden;
    QPushButton* btn_close;

protected:
    Tfrm_anmeldung(const QString& klasse, const QString& fenster, const QString& liste, QWidget* eltern);
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // after a successful login, before the window closes
    virtual void erfolgreich() {}

private:
    void aufbauen();
    void ergebnis_zeigen(const TErgebnis& e);
    void pause_abwarten();
    QTimer* m_pause;
    QMetaObject::Connection m_karte;
    QMetaObject::Connection m_status;
};

class Tfrm_anmeldungfirst : public Tfrm_anmeldung
{
    Q_OBJECT
public:
    explicit Tfrm_anmeldungfirst(QWidget* eltern = nullptr);

protected:
    void erfolgreich() override;
};
