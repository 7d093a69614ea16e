#pragma once
// "Waitinglist": who waits for which type of table, the free tables that can
// serve them, and handing a waiting person to a free table through the
// player window.
#include <QStandardItemModel>
#include <vector>

#include "core/datenfenster.h"
#include "floor/warteliste.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrm_warteliste : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_warteliste(QWidget* eltern = nullptr);
    ~Tfrm_warteliste() override;

    // A click on a free table, or "OK": hands the selected waiting person over.
    void uebergeben();
    const std::vector<TWarteeintrag>& eintraege() const { return m_liste; }
    const std::vector<TFreierTisch>& freie_tische() const { return m_frei; }
    int freie_zeile() const;
    void freie_zeile_waehlen(int zeile);

    QTableView* dbg_spieler;
    QLabel* lbl_frei;
    QTableView* dbg_tisch;
    TDatensatznavigator* nav_tisch;
    QLabel* lbl_tischtyp;
    QComboBox* ed_tischtyp;
    QLabel* lbl_mitglied;
    QLineEdit* ed_mitglied;
    QLabel* lbl_name;
    QLineEdit* ed_name;
    QPushButton* btn_hinzu;
    QPushButton* btn_uebernehmen;
    QPushButton* btn_loeschen;
    QLabel* lbl_hinweis;
    QPushButton* btn_ok;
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
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void freie_laden();
    void mitglied_verlassen();
    void spaltentitel_setzen();

    std::vector<TWarteeintrag> m_liste;
    std::vector<TFreierTisch> m_frei;
    QStandardItemModel m_wartende;
    QStandardItemModel m_tische;
    double m_neue_zeit = 0.0;
    bool m_laedt = false;
};
