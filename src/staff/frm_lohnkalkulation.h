/*
 * Declares a dialog whose widgets and actions are public while its records and editing state stay
 * private. The data is held twice: as value lists of records and as item models that carry table
 * rows. The int parameters and row members tie the two together, so a row number has to fit the
 * list it is used on. Flags beside the row members hold further editing state and start out false.
 */
#pragma once
// "Lohnkalkulation": wage sums per period and employee, all shifts with the
// deleting of old ones, and the employee records. Built anew for each opening.
#include <QDialog>
#include <QList>

#include "sales/postleitzahlen.h"
#include "staff/zeiterfassung.h"

// Forward declarations are enough because only pointers to these classes appear below; code that
// calls into a widget has to include its full header.
class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QSpinBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class Tfrm_lohnkalkulation : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_lohnkalkulation(QWidget* eltern = nullptr);

    // "Daten berechnen"
    void berechnen();
    void summenzeile_gewaehlt(int zeile);
    // "Löschen" of shifts older than the date
    void alte_loeschen();
    void schichten_laden();
    void schicht_zeigen(int zeile);
    bool schicht_uebernehmen();
    void schicht_loeschen_fragen();
    // postcode counts
    void postleitzahlen_laden();
    bool postleitzahl_uebernehmen();
    // employee records
    void mitarbeiter_laden(int zeile = 0);
    void mitarbeiter_zeigen(int zeile);
    void mitarbeiter_neu();
    bool mitarbeiter_uebernehmen();
    void mitarbeiter_loeschen_fragen();

    // These pointers have no initialiser, so they hold no usable value until the constructor
    // assigns them.
    QTabWidget* pc_lohn;
    QDateEdit* ed_von;
    QDateEdit* ed_bis;
    QPushButton* btn_berechnen;
    QTableView* gr_summen;
    QTableView* gr_schichten;
    QTableView* gr_alle;
    QDateEdit* ed_loeschdatum;
    QPushButton* btn_loeschen;
    QDateTimeEdit* ed_sanmeldung;
    QDateTimeEdit* ed_sabmeldung;
    QCheckBox* cb_sabgemeldet;
    QDoubleSpinBox* ed_sstunden;
    QDoubleSpinBox* ed_sgehalt;
    QDoubleSpinBox* ed_sgesamt;
    QDoubleSpinBox* ed_sartikel;
    QPushButton* btn_suebernehmen;
    QPushButton* btn_sloeschen;
    QTableView* gr_plz;
    QLineEdit* ed_plz;
    QSpinBox* ed_anzahl;
    QPushButton* btn_plzuebernehmen;
    QTableView* gr_mitarbeiter;
    QLineEdit* ed_nachname;
    QLineEdit* ed_vorname;
    QDoubleSpinBox* ed_stundenlohn;
    QDoubleSpinBox* ed_bonus;
    QDoubleSpinBox* ed_manko;
    QPlainTextEdit* me_nachricht;
    QCheckBox* cb_gelesen;
    QPushButton* btn_neu;
    QPushButton* btn_uebernehmen;
    QPushButton* btn_mloeschen;
    QPushButton* btn_verwerfen;
    QPushButton* btn_rechner;
    QPushButton* btn_close;

protected:
    // QDialog sends both accept() and reject() through done(), so this override sees either way of
    // closing.
    void done(int r) override;

private:
    QString t(const char* deutsch, const char* englisch) const;
    void meldung(const TErgebnis& e);
    int m_sprache;
    QList<TLohnsumme> m_summen;
    QList<TMitarbeiter> m_mitarbeiter;
    QList<TSchicht> m_schichten;
    QList<TPostleitzahl> m_plz;
    // -1 is no valid list index, so test the row before using it to access a list.
    int m_szeile = -1;
    int m_plzzeile = -1;
    bool m_m_offen = false;
    bool m_s_offen = false;
    bool m_plz_offen = false;
    QStandardItemModel* m_plzmodell;
    int m_mzeile = -1;
    bool m_mneu = false;
    QStandardItemModel* m_summenmodell;
    QStandardItemModel* m_schichtmodell;
    QStandardItemModel* m_allemodell;
    QStandardItemModel* m_mitarbeitermodell;
};
