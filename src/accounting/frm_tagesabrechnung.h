#pragma once
// "Tagesabrechnung": the unsettled rows of the day, their current totals, the
// day closing with its printed report, and the cancellations of the day.
#include <QList>
#include <functional>

#include "accounting/abrechnungsraster.h"
#include "accounting/tagesabschluss.h"
#include "core/datenfenster.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TBericht;

// Prints the closing report of a fresh closing; false with fehler when
// nothing came out. The program prints to the receipt settings' printer,
// paper and bin without a dialog; tests install their own.
using TAbschlussdrucker = std::function<bool(TBericht& bericht, QString* fehler)>;
void abschlussdrucker_setzen(TAbschlussdrucker drucker);
// The program's way: printer, paper and bin of the receipt settings, no dialog.
bool abschluss_drucken_bondrucker(TBericht& bericht, QString* fehler);
// The window's header in the active language ("TAGESABRECHNUNG"), which the
// article report of one closing prints before its number.
QString tagesabrechnung_kopftext();

namespace tagesabrechnungzeile {
enum : int {
    kopf = 0,
    tischnummer = 1,
    betrag = 2,
    einschreibdatum = 3,
    summe = 4,
    datum = 5,
    abrechnen = 6,
    schliessen = 7,
    caption = 8,
    tischbetrag = 9,
    drinks_spalte = 10,
    drinks = 11,
    vorschau = 12,
    startzeit = 13,
    stopzeit = 14,
    anzahl = 15
};
}

class Tfrm_Tagesabrechnung : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_Tagesabrechnung(QWidget* parent = nullptr);
    ~Tfrm_Tagesabrechnung() override;

    // The buttons' actions (also for tests).
    void abrechnen();
    void aktuelle_betraege();
    void storno_anlegen();
    void storno_loeschen();
    void details_zeigen_aktuell();
    // Reads the unsettled rows again (after a cancellation was entered or deleted).
    void neu_laden();

    const QList<TAbrechnungszeile>& zeilen() const { return m_zeilen; }
    // The outcome of the last closing of this showing.
    const TTagesabschluss& letzter_abschluss() const { return m_abschluss; }

    QLabel* lbl_head;
    QTableView* dgr_tagesabr;
    QLabel* lbl_hinweis;
    QLabel* lbl_drinksundsnacks;
    QLineEdit* ed_drinksundsnacks;
    QLabel* lbl_tischbetrag;
    QLineEdit* ed_tischbetrag;
    QLabel* lbl_summe;
    QLineEdit* ed_gesamtbetrag;
    QLabel* lbl_summew;
    QLabel* lbl_datum;
    QLineEdit* ed_datum;
    QPushButton* btn_abrechnen;
    QPushButton* btn_preview;
    QPushButton* brn_stornos;
    QPushButton* btn_stornoloeschen;
    QCheckBox* cb_printbon;
    QPushButton* btn_close;
    QPushButton* btn_help;

protected:
    void texte_setzen() override;
    void liste_laden() override;
    int satzanzahl() const override { return int(m_zeilen.size()); }
    void satz_zeigen(int zeile) override;
    TErgebnis satz_speichern(bool) override { return TErgebnis::erfolg(); }
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;

private:
    void summen_zeigen(const TSummen& s);
    void oeffnen();
    void spaltentitel_setzen();
    QString grund_meldung(const TErgebnis& e) const;

    abrechnungsraster::TListenmodell* m_modell;
    QList<TAbrechnungszeile> m_zeilen;
    TTagesabschluss m_abschluss;
    bool m_im_abschluss = false;
};
