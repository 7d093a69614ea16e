#pragma once
// "Shop": sells goods over the counter without a table, lists past cash
// sales with their article and group sums, exports them, keeps the sale
// numbering and deletes old sales. Made anew for every opening.
#include <QDialog>
#include <array>
#include <memory>

#include "sales/barverkauf.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

class Tfrm_barverkauf : public QDialog
{
    Q_OBJECT
public:
    static constexpr int gruppenknoepfe = 12;
    static constexpr int artikelknoepfe = 30;
    static constexpr int leer = -17; // the tag of an empty button

    explicit Tfrm_barverkauf(QWidget* parent = nullptr);
    ~Tfrm_barverkauf() override;

    void gruppe_waehlen(int knopf);  // 0..11
    void artikel_tippen(int knopf);  // 0..29
    void neuer_verkauf();
    void speichern();
    void anzeigen();
    void loeschfeld_umschalten();
    // The conversation of deleting old sales: the date, one or two questions, the delete, the message.
    TLoeschergebnis loeschen();

    QTabWidget* seiten = nullptr;
    QWidget* ts_kassa = nullptr;
    QWidget* ts_details = nullptr;
    QWidget* ts_einstellungen = nullptr;
    std::array<QPushButton*, gruppenknoepfe> btn_kgr{};
    std::array<QPushButton*, artikelknoepfe> b{};
    QTableWidget* dbg_liste = nullptr;
    QTableWidget* dg_mitglied1 = nullptr;
    QLineEdit* ed_rabatt = nullptr;
    QLineEdit* ed_gesamt = nullptr;
    QPushButton* btn_neu = nullptr;
    QPushButton* btn_speichern = nullptr;
    QCheckBox* sw_dazu_weg = nullptr;
    QLabel* lbl_dazu = nullptr;
    QLabel* lbl_weg = nullptr;
    QCheckBox* cb_printbill = nullptr;
    QPushButton* btn_schliessen = nullptr;
    QPushButton* btn_help = nullptr;

    QDateEdit* ed_vondatum = nullptr;
    QDateEdit* ed_bisdatum = nullptr;
    QRadioButton* rb_alle = nullptr;   // rg_auswahl
    QRadioButton* rb_kunde = nullptr;
    QTableWidget* dg_mitglied2 = nullptr;
    QPushButton* btn_anzeigen = nullptr;
    QTableWidget* dg_verkaeufe = nullptr;
    QTableWidget* dg_positionen = nullptr;
    QTableWidget* dg_artikel = nullptr;
    QTableWidget* dg_gruppen = nullptr;
    QLineEdit* ed_gesamtbar = nullptr;
    std::array<QPushButton*, 3> btn_excel{};

    QLineEdit* ed_einmalkunde = nullptr;
    QLineEdit* ed_renummer = nullptr;
    QLineEdit* ed_periode = nullptr;
    QPushButton* btn_neuerkreis = nullptr;
    QFrame* pnl_loeschen = nullptr;
    QLineEdit* ed_loeschdatum = nullptr;
    QPushButton* btn_loeschen = nullptr;

protected:
    void done(int ergebnis) override;

private:
    QString tx(const char* deutsch, const char* englisch) const;
    void kassa_bauen();
    void details_bauen();
    void einstellungen_bauen();
    void mitglieder_fuellen(QTableWidget* liste, bool nach_nummer);
    void kunde_geaendert();
    TBarkunde kunde() const;
    void liste_zeigen(int markieren = -1);
    void positionen_zeigen();
    void einstellungen_aus_feldern();
    void exportieren(int welche);
    // A stored sale whose receipt failed: offers to print it again until it prints or the staff decline.
    void bon_nachdrucken(const TBarverkaufsergebnis& r);

    int m_sprache = 0;
    double m_rabatt = 0;
    std::unique_ptr<TBarverkaufsverbindung> m_verbindung;
    QList<TBarverkaufskopf> m_verkaeufe;
    QList<TArtikelumsatz> m_artikel;
    QList<TGruppenumsatz> m_gruppen;
};
