#pragma once
// The member window: the grid of all members, the personal data of the
// current one, the search and the turnover steps, the photo (chosen file or
// captured through SANE) and the export of the member list.
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "core/datenfenster.h"
#include "members/fotoaufnahme.h"
#include "members/mitglieder.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

class Tfrm_mitglieder : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_mitglieder(QWidget* eltern = nullptr);
    ~Tfrm_mitglieder() override;

    // ---- seams for tests; the program uses the real dialogs ----
    // A file to open (titel, start folder, filter); empty: cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> datei_oeffnen;
    // A file to save (titel, start, filter); empty: cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> datei_speichern;
    // The capture device among these (index), none: cancelled.
    std::function<std::optional<int>(const std::vector<TFotogeraet>&)> geraet_waehlen;

    // The member shown (from the grid's list).
    std::optional<TMitgliedDaten> aktuelles_mitglied() const;
    const std::vector<TMitgliedDaten>& liste() const { return m_liste; }

    // Actions of the buttons, callable from tests.
    void suche_starten();
    void suche_beenden();
    bool exportieren();
    void bild_waehlen();
    void foto_aufnehmen_klick();

    // object names of the controls follow the texts of the window
    QTableView* dgr_ueberblick = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetPersoenlich = nullptr;
    QWidget* TabSheetFilter = nullptr;
    QCheckBox* cb_mitohne = nullptr;
    QLineEdit* ed_mitnummer = nullptr;
    QLineEdit* ed_vorname = nullptr;
    QLineEdit* ed_nachname = nullptr;
    QLineEdit* ed_strasse = nullptr;
    QLineEdit* ed_plz = nullptr;
    QLineEdit* ed_ort = nullptr;
    QLineEdit* ed_hausnummer = nullptr;
    QLineEdit* ed_geburtsdatum = nullptr;
    QLineEdit* ed_telefon = nullptr;
    QLineEdit* ed_eintritt = nullptr;
    QLineEdit* ed_austritt = nullptr;
    QDoubleSpinBox* ed_rabatt = nullptr;
    QComboBox* cb_monatsrabatt = nullptr;
    QCheckBox* cb_aboaktiv = nullptr;
    QDoubleSpinBox* ed_abopreis = nullptr;
    QLineEdit* ed_sonstiges = nullptr;
    QLineEdit* ed_bild = nullptr;
    QToolButton* btn_bild = nullptr;
    QLabel* im_bild = nullptr;
    QPushButton* btn_camera = nullptr;
    QLineEdit* EditNr = nullptr;
    QLineEdit* EditVNam = nullptr;
    QLineEdit* EditNNam = nullptr;
    QLineEdit* EditPlz = nullptr;
    QLineEdit* EditOrt = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QGroupBox* gb_stufenrabatt = nullptr;
    QDoubleSpinBox* ed_umsatz1 = nullptr;
    QDoubleSpinBox* ed_rabatt1 = nullptr;
    QDoubleSpinBox* ed_umsatz2 = nullptr;
    QDoubleSpinBox* ed_rabatt2 = nullptr;
    QPushButton* btn_neu = nullptr;
    QPushButton* btn_uebernehmen = nullptr;
    QPushButton* btn_cancel = nullptr;
    QPushButton* btn_loeschen = nullptr;
    QPushButton* btn_export = nullptr;
    QPushButton* btn_close = nullptr;
    QPushButton* btn_help = nullptr;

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
    int zeile_nach_speichern(bool neu) const override;
    void zustand_geaendert() override;
    void showEvent(QShowEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void bild_zeigen(const QString& bildpfad);
    void farben_setzen();
    bool daten_aus_feldern(TMitgliedDaten& m, TErgebnis& fehler) const;
    bool schliessen_vorbereiten();

    QStandardItemModel* m_modell = nullptr;
    QLabel* lbl_bild = nullptr;
    QLabel* lbl_umsatz1 = nullptr;
    QLabel* lbl_rabatt1 = nullptr;
    QLabel* lbl_umsatz2 = nullptr;
    QLabel* lbl_rabatt2 = nullptr;
    QList<QLabel*> m_labels; // by caption line
    std::vector<TMitgliedDaten> m_liste;
    TMitgliedersuche m_suche;
    int m_gespeichert = 0; // number of the member saved last
};
