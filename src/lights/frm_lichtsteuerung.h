#pragma once
// "Tischlichtsteuerung": which light connection each table has, light on
// and off for the current table, the USB cards' switch and the relay
// board's address.
#include <QStandardItemModel>
#include <vector>

#include "core/datenfenster.h"
#include "lights/tischanschluss.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrm_lichtsteuerung : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_lichtsteuerung(QWidget* eltern = nullptr);
    ~Tfrm_lichtsteuerung() override;

    // Reads the tables, the settings and the kept address again.
    void oeffnen();

    void automatisch_vergeben();
    void licht_schalten(bool ein);
    void einstellungen_uebernehmen();
    void anschluss_loeschen();
    // Keeps the typed address for the next start; a text that is not an IP
    // address is refused with a message and the kept one shown again.
    bool adresse_sichern();

    QLabel* lbl_head;
    QTableView* gr_anschluss;
    QLabel* lbl_box1;
    QLabel* lbl_anschluss;
    QComboBox* cb_line;
    QPushButton* btn_automatisch;
    QPushButton* btn_delete;
    QPushButton* btn_uebernehmen;
    QPushButton* btn_lichtein;
    QPushButton* btn_lichtaus;
    QCheckBox* DBCheckBox1;
    QPushButton* btn_uebernehmen1;
    QLabel* lbl_ip;
    QLineEdit* ed_ipadresse;
    QLabel* lbl_manufacture;
    QLabel* lbl_hersteller;
    QLabel* lbl_relais;
    QLabel* lbl_geraetezustand;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void liste_laden() override;
    int satzanzahl() const override { return int(m_liste.size()); }
    void satz_zeigen(int zeile) override;
    TErgebnis satz_speichern(bool neu) override;
    QString grund_text(const TErgebnis& e) const override;
    void zustand_geaendert() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int ergebnis) override;

private:
    void spaltentitel_setzen();
    void geraetezustand_zeigen();

    std::vector<TTischanschluss> m_liste;
    QStandardItemModel m_modell;
    QString m_gespeicherte_adresse;
};
