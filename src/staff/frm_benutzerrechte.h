/*
 * Declares the window for user rights as a TDatenfenster. The protected overrides supply the user
 * records, while the administrator group is handled beside them with its own save method and flag.
 */
#pragma once
// "Benutzerrechte": the administrator's password and the start-up login,
// and the other users with one check box per right.
#include <QHash>

#include "core/datenfenster.h"
#include "core/rechte.h"
#include "staff/benutzer.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class Tfrm_benutzerrechte : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_benutzerrechte(QWidget* eltern = nullptr);

    // "&Übernehmen" of the administrator group
    bool administrator_uebernehmen();
    // Returns nullptr for a right without a box, such as TRecht::Benutzerrechte; hidden boxes are
    // found.
    QCheckBox* rechtbox(TRecht r) const { return m_boxen.value(int(r)); }

    QGroupBox* gb_administrator;
    QLabel* lbl_1;
    QLineEdit* ed_adminpasswort;
    QCheckBox* DBCheckBox1;
    QPushButton* btn_takeover1;
    QLabel* lbl_vergessen;
    QGroupBox* gb_users;
    QTableView* gr_users;
    QLabel* lbl_2;
    QLineEdit* ed_benutzer;
    QLabel* lbl_3;
    QLineEdit* ed_passwort;
    QPushButton* btn_takeover2;
    QGroupBox* gb_tische;
    QGroupBox* gb_menue;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void liste_laden() override;
    int satzanzahl() const override { return int(m_liste.size()); }
    void satz_zeigen(int zeile) override;
    bool neu_vorbereiten() override;
    TErgebnis satz_speichern(bool neu) override;
    TErgebnis satz_loeschen(int zeile) override;
    QString loeschfrage(int zeile) const override;
    QString grund_text(const TErgebnis& e) const override;
    void zustand_geaendert() override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void administrator_zeigen();
    // Same order as the rows of m_modell, so a grid row is also an index here.
    QList<TBenutzerzeile> m_liste;
    QStandardItemModel* m_modell;
    // Key is the number of the TRecht. The boxes belong to their group boxes.
    QHash<int, QCheckBox*> m_boxen;
    // Set by user input in the administrator group, reset by administrator_zeigen().
    bool m_admin_geaendert = false;
};
