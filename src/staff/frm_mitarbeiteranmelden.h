/*
 * Declares two dialogs, one that starts a shift and one that ends it, which staff_ui.cpp runs
 * modally as local objects. Each works on its own list of TMitarbeiter records from
 * zeiterfassung.h, with a combo box to choose the employee and a button for the booking. The
 * second has extra labels for the figures of a shift, which TAbmeldung carries.
 */
#pragma once
// Staff check-in and check-out at the counter. Both windows are built anew
// for each opening and speak German for language 0, English otherwise.
#include <QDialog>
#include <QList>

#include "staff/zeiterfassung.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class Tfrm_mitarbeiteranmelden : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_mitarbeiteranmelden(QWidget* eltern = nullptr);

    void mitarbeiter_gewaehlt(int index);
    // "   Anmelden"
    void anmelden();

    QLabel* lbl_mitarbeiter;
    QComboBox* ed_mitarbeiter;
    QCheckBox* sw_gelesen;
    QLabel* lbl_nachricht;
    QPlainTextEdit* me_nachricht;
    QPushButton* btn_anmelden;
    QPushButton* btn_close;

private:
    QString t(const char* deutsch, const char* englisch) const;
    void laden();
    int m_sprache;
    QList<TMitarbeiter> m_liste;
};

class Tfrm_mitarbeiterabmelden : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_mitarbeiterabmelden(QWidget* eltern = nullptr);

    void mitarbeiter_gewaehlt(int index);
    // "   Abmelden"
    void abmelden();

    QLabel* lbl_mitarbeiter;
    QComboBox* ed_mitarbeiter;
    QLabel* lbl_anmeldung;
    QLabel* lbl_abmeldung;
    QLabel* lbl_dauer;
    QLabel* lbl_bonus;
    QLabel* lbl_manko;
    QLabel* lbl_lohn;
    QLabel* lbl_waehrung;
    QCheckBox* cb_sicherheitsmeldung;
    QPushButton* btn_abmelden;
    QPushButton* btn_close;

protected:
    // QDialog sends accept() and reject() through done(), so this one override sees both ways of
    // ending the dialog.
    void done(int r) override;

private:
    QString t(const char* deutsch, const char* englisch) const;
    void anzeige_leeren();
    int m_sprache;
    QList<TMitarbeiter> m_liste;
};
