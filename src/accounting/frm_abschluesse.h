/*
 * Declares a record window whose work is split over four tabs, one each for closings, printing,
 * overview and spreadsheet export. The base window reaches the records through the protected
 * overrides: satzanzahl() tells it how many closings m_abschluesse holds, and satz_zeigen() is
 * given the row to show. Closings, bills and overview rows sit in three separate lists, which the
 * public getters hand out read-only. Widgets are public members, so code outside the class can
 * read and operate them directly.
 */
#pragma once
// "Tagesabschlüsse": the settled closings with their bills and sums, deleting
// old closings, the closings report and the article reports (screen, printer,
// PDF, CSV), the overview with its chart, and the spreadsheet export.
#include <QList>
#include <functional>
#include <memory>

#include "accounting/abrechnungsraster.h"
#include "accounting/abschluesse.h"
#include "accounting/abschlussberichte.h"
#include "accounting/abschlussexport.h"
#include "core/datenfenster.h"

// Forward declarations are enough here because the class only holds pointers to these types. Code
// that takes over the result of bericht_bauen() needs the full TTextbericht, since unique_ptr
// deletes it there.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TTextbericht;
class TLiniendiagramm;

namespace abschluessezeile {
// The values run from 0 to 37 without a gap, so anzahl = 38 is their count. A new entry takes 38
// and moves anzahl to 39. The enum is unscoped, so its values convert to int, and the namespace
// keeps short names such as summe or datei from clashing.
enum : int {
    caption = 0,
    tischnummer = 1,
    einschreibdatum = 2,
    betrag = 3,
    abrechnungsdatum = 4,
    abrnr = 5,
    vorschau = 6,
    ausdruck = 7,
    alle_loeschen = 8,
    akt_loeschen = 9,
    schliessen = 10,
    rechner = 11,
    detail = 12,
    summe = 13,
    gesamtdruck = 14,
    tischbetrag = 15,
    drinks_spalte = 16,
    drinks = 17,
    ts_print = 18,
    ts_excel = 19,
    von = 20,
    bis = 21,
    excelversion = 22,
    exporttyp = 23,
    typ_gesamt = 24,
    typ_tische = 25,
    typ_details = 26,
    exportpfad = 27,
    excelstart = 28,
    excelansehen = 29,
    abrechnung = 30,
    artikelgruppe = 31,
    gb_loeschen = 32,
    delete_aelter = 33,
    startzeit = 34,
    stopzeit = 35,
    verzeichnis = 36,
    datei = 37,
    anzahl = 38
};
}

// The report choices of the print tab.
enum class TBerichtwahl : int { abschluesse = 0, artikel_alle = 1, artikel_abschluss = 2 };

class Tfrm_abschluesse : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_abschluesse(QWidget* parent = nullptr);
    ~Tfrm_abschluesse() override;

    // ---- tab ts_accounts ----
    const QList<TAbschluss>& abschluesse() const { return m_abschluesse; }
    // Returns a reference to the live member, not a snapshot. A caller that needs the rows beyond
    // the next change of the list must copy them, which is cheap because QList shares its data.
    const QList<TAbrechnungszeile>& rechnungen() const { return m_rechnungen; }
    void aelter_als_loeschen();
    void rechnung_loeschen();
    void details_zeigen_aktuell();

    // ---- tab ts_print ----
    TBerichtwahl berichtwahl() const;
    // The report of the current choice and range; nullptr (message shown) when the database failed.
    std::unique_ptr<TTextbericht> bericht_bauen();
    void vorschau();
    void ausdruck();
    // The PDF into the chosen folder; the file written, empty when refused.
    QString pdf_erzeugen();
    // The path comes from dateiwahl, so that member must hold a callable: invoking an empty
    // std::function throws std::bad_function_call.
    void csv_exportieren();
    // Asks for the CSV file to write (a save dialog; tests answer it).
    std::function<QString(QWidget* eltern, const QString& vorschlag)> dateiwahl;

    // ---- tab ts_uebersicht ----
    void uebersicht_starten();
    void linien_zeigen();
    const QList<TUebersichtszeile>& uebersicht() const { return m_uebersicht; }

    // ---- tab ts_excel ----
    void excel_starten();
    void excel_ansehen();

    // None of the widget pointers has an initializer, so each is indeterminate until it is
    // assigned. No handler or override may touch one before that.
    QLabel* lbl_head;
    QTabWidget* pc_abschluesse;
    QWidget* ts_accounts;
    QWidget* ts_print;
    QWidget* ts_uebersicht;
    QWidget* ts_excel;

    QTableView* dgr_abschluesse;
    QLabel* lbl_abrechnung;
    QLabel* lbl_abrnr;
    QTableView* dgr_abrechnungen;
    QLabel* lbl_tischbetrag;
    QLineEdit* ed_tischbetrag;
    QLabel* lbl_drinksundsnacks;
    QLineEdit* ed_drinksundsnacks;
    QLabel* lbl_summe;
    QLineEdit* ed_summe;
    QLabel* lbl_summew;
    QGroupBox* gb_loeschen;
    QDateEdit* dt_loeschen;
    QPushButton* btn_delete;
    QPushButton* btn_loeschen_rechnung; // the hidden "Delete" (Shift+F4, Ctrl+F4)
    QPushButton* btn_rechner;
    QPushButton* btn_help;
    QPushButton* btn_close;

    // The three buttons stand in the order of TBerichtwahl, 0 to 2.
    QGroupBox* rg_auswahl;
    QRadioButton* rb_abschluesse;
    QRadioButton* rb_artikel_alle;
    QRadioButton* rb_artikel_abschluss;
    // detailzeilen_gewaehlt() and detailzeilen_merken() use a registry value of the same name;
    // renaming the widget does not move that value.
    QCheckBox* cb_detail;
    QLabel* lbl_von_print;
    QDateEdit* dt_von_print;
    QLabel* lbl_bis_print;
    QDateEdit* dt_bis_print;
    QComboBox* lu_user;
    QLabel* lbl_exportpfad_pdf;
    QLineEdit* dir_pdf;
    QToolButton* btn_dir_pdf;
    QLabel* lbl_file_accounts;
    QLineEdit* ed_file_accounts;
    QLabel* lbl_file_items;
    QLineEdit* ed_file_items;
    QPushButton* btn_preview;
    QPushButton* btn_ausdruck;
    QPushButton* btn_pdf;
    QPushButton* btn_csv;
    QPushButton* btn_close_print;

    QLabel* lbl_von_uebersicht;
    QDateEdit* dt_von_uebersicht;
    QLabel* lbl_bis_uebersicht;
    QDateEdit* dt_bis_uebersicht;
    QPushButton* btn_uebersichtstarten;
    QTableView* dgr_uebersicht;
    QLabel* lbl_ueb_tisch;
    QLineEdit* ed_ueb_tisch;
    QLabel* lbl_ueb_drinks;
    QLineEdit* ed_ueb_drinks;
    QLabel* lbl_ueb_gesamt;
    QLineEdit* ed_ueb_gesamt;
    // Typed as plain QWidget, which keeps the chart classes out of this header.
    QWidget* ch_uebersicht; // the chart view (accounting/diagramme.h)
    QCheckBox* cb_gruen;
    QCheckBox* cb_gelb;
    QCheckBox* cb_rot;
    QPushButton* btn_close_uebersicht;

    QLabel* lbl_von_excel;
    QDateEdit* dt_von_excel;
    QLabel* lbl_bis_excel;
    QDateEdit* dt_bis_excel;
    QLabel* lbl_exportpfad;
    QLineEdit* ed_exportpfad;
    QToolButton* btn_exportpfad;
    QLabel* lbl_excelversion;
    QComboBox* cb_excelversion;
    QGroupBox* rg_exporttyp;
    QRadioButton* rb_typ_gesamt;
    QRadioButton* rb_typ_tische;
    QRadioButton* rb_typ_details;
    QPushButton* btn_excelstart;
    QPushButton* btn_excelansehen;
    QProgressBar* pb_animation;
    QPushButton* btn_close_excel;

protected:
    void texte_setzen() override;
    void liste_laden() override;
    // Only closings count as records; bills and overview rows do not. The cast is there because
    // QList::size() may be wider than int.
    int satzanzahl() const override { return int(m_abschluesse.size()); }
    void satz_zeigen(int zeile) override;
    // Writes nothing and ignores its argument, yet reports success, so a caller that saves before
    // moving on is not held up.
    TErgebnis satz_speichern(bool) override { return TErgebnis::erfolg(); }
    void showEvent(QShowEvent* e) override;
    // QDialog sends both accept() and reject() through done(), so this one override sees either
    // way of closing. The base version has to be called for the dialog to close.
    void done(int ergebnis) override;
    // Keys not handled here must go on to the base class, because QDialog deals with Escape and
    // Enter in its own handler.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void oeffnen();
    void einstellungen_laden();
    void einstellungen_merken() const;
    void rechnungen_laden(int folge);
    void summen_leeren();
    void auswahl_geaendert();
    void abschlussliste_fuellen();
    void pdf_namen_vorbelegen();
    // The report travels through the reference and stays owned by the caller, which leaves the
    // return value free for a yes or no.
    bool ausgabe_vorbereiten(std::unique_ptr<TTextbericht>& bericht);
    // Takes the edits as arguments because the print, overview and export tabs each have their own
    // from/to pair.
    TDatumsbereich bereich(const QDateEdit* von, const QDateEdit* bis) const;

    abrechnungsraster::TListenmodell* m_abschlussmodell;
    abrechnungsraster::TListenmodell* m_rechnungsmodell;
    abrechnungsraster::TListenmodell* m_uebersichtsmodell;
    // A QButtonGroup draws nothing; it only ties buttons together logically, while the visible
    // frame is a QGroupBox such as rg_auswahl.
    QButtonGroup* m_auswahl;
    QButtonGroup* m_exporttyp;
    // TLiniendiagramm is incomplete here, so the destructor must be defined where the full type is
    // known; an inline default would not compile.
    std::unique_ptr<TLiniendiagramm> m_diagramm;
    QList<TAbschluss> m_abschluesse;
    QList<TAbrechnungszeile> m_rechnungen;
    QList<TUebersichtszeile> m_uebersicht;
};
