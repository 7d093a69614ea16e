/*
 * Declares a QDialog that also implements the language hook of TSprachfenster. Widgets and the
 * actions behind the buttons are public; the helpers and the loaded member list stay private.
 */
#pragma once
// The card-reader window: the terminal settings, and writing member and
// staff cards (the staff page for the administrator only).
#include <QDialog>
#include <functional>
#include <vector>

#include "core/sprachfenster.h"
#include "members/mitglieder.h"

// Forward declarations are enough because the class stores plain pointers. A source file that
// calls into these widgets has to include their Qt headers itself.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class Tfrm_kartenleser : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_kartenleser(QWidget* eltern = nullptr);
    ~Tfrm_kartenleser() override;

    void einstellungen_uebernehmen();
    void filtern();
    void alle_mitglieder();
    void mitgliedskarte_erstellen();
    void angestelltenkarte_erstellen();

    // The widget pointers start as null, so a pointer that has not been assigned yet can be told
    // from a usable one.
    QLabel* lbl_head = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* ts_settings = nullptr;
    QWidget* ts_members = nullptr;
    QWidget* ts_employees = nullptr;
    QCheckBox* cb_cardreader = nullptr;
    QCheckBox* cb_members = nullptr;
    QCheckBox* cb_employs = nullptr;
    QPushButton* btn_takeover = nullptr;
    QTableWidget* gr_members = nullptr;
    QLabel* lbl_4 = nullptr;
    QLineEdit* ed_nachname = nullptr;
    QPushButton* btn_filter = nullptr;
    QPushButton* btn_alle = nullptr;
    QLabel* lbl_3 = nullptr;
    QPushButton* btn_member = nullptr;
    QPlainTextEdit* me_members = nullptr;
    QLabel* lbl_6 = nullptr;
    QTableWidget* gr_users = nullptr;
    QLabel* lbl_5 = nullptr;
    QPushButton* btn_employ = nullptr;
    QPlainTextEdit* me_employees = nullptr;
    QLabel* lbl_status = nullptr;
    QProgressBar* pb_fortschritt = nullptr;
    QPushButton* btn_close = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    // QDialog sends accept() and reject() through done(), so this one override sees both ways of
    // ending the dialog.
    void done(int ergebnis) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mitglieder_zeigen(const std::vector<TMitgliedDaten>& liste);
    void einstellungen_zeigen();
    void seite_gewechselt();
    bool sicher(const std::function<void()>& aktion);

    std::vector<TMitgliedDaten> m_mitglieder;
    // A stored connection handle lets a link be cut with QObject::disconnect without naming
    // sender, signal or slot.
    QList<QMetaObject::Connection> m_verbindungen;
};
