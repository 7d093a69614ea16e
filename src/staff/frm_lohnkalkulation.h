#pragma once
// "Lohnkalkulation": wage sums per period and employee, all shifts with the
// deleting of old ones, and the employee records. Built anew for each opening.
#include <QDialog>
#include <QList>

#include "staff/zeiterfassung.h"

class QCheckBox;
class QDateEdit;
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
    // employee records
    void mitarbeiter_laden(int zeile = 0);
    void mitarbeiter_zeigen(int zeile);
    void mitarbeiter_neu();
    bool mitarbeiter_uebernehmen();
    void mitarbeiter_loeschen_fragen();

    QTabWidget* pc_lohn;
    QDateEdit* ed_von;
    QDateEdit* ed_bis;
    QPushButton* btn_berechnen;
    QTableView* gr_summen;
    QTableView* gr_schichten;
    QTableView* gr_alle;
    QDateEdit* ed_loeschdatum;
    QPushButton* btn_loeschen;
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

private:
    QString t(const char* deutsch, const char* englisch) const;
    void meldung(const TErgebnis& e);
    int m_sprache;
    QList<TLohnsumme> m_summen;
    QList<TMitarbeiter> m_mitarbeiter;
    int m_mzeile = -1;
    bool m_mneu = false;
    QStandardItemModel* m_summenmodell;
    QStandardItemModel* m_schichtmodell;
    QStandardItemModel* m_allemodell;
    QStandardItemModel* m_mitarbeitermodell;
};
