#pragma once
// "Tischpreise": the table types with their hourly prices, reduction steps,
// tile picture, minimum charge and weekly reduction profile, and the
// program-wide billing precision and grace time.
#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

#include "core/sprachfenster.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSqlTableModel;
class QTableView;
class TDatensatznavigator;

// The 7 x 24 profile fields of one row of the types model, as a table of
// days by hours; edits go into that row of the types model.
class TProfilmodell : public QAbstractTableModel
{
    Q_OBJECT
public:
    TProfilmodell(QSqlTableModel* quelle, QObject* eltern = nullptr);

    // the row of the types model shown; -1 for none
    void zeile_setzen(int zeile);
    int zeile() const { return m_zeile; }
    void tage_setzen(const QStringList& tage);
    // the types model column of the field of weekday 0..6 and hour slot 0..23
    int quellspalte(int tag, int stunde) const { return m_spalten[tag][stunde]; }

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

private:
    QSqlTableModel* m_quelle;
    int m_zeile = -1;
    int m_spalten[7][24] = {};
    QStringList m_tage;
};

class Tfrm_preissetzenplayer : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_preissetzenplayer(QWidget* parent = nullptr);
    ~Tfrm_preissetzenplayer() override;

    // opens the tables: the types and the settings row
    void oeffnen();
    // true while the selected type has changes not yet posted
    bool bearbeitung() const;
    int zeile() const;
    int aktuelle_typnr() const;
    // navigator; moving to another row posts the changes first
    void zeile_waehlen(int zeile);
    void einfuegen();
    void loeschen();
    // false when the data layer refused the row: its message was shown, the row stays in edit
    bool buchen();
    // Empty when every changed row holds amounts within the limits and a picture 1..6, else why not.
    QString werte_pruefen() const;
    void abbrechen();

    QSqlTableModel* typen() const { return m_typen; }
    TProfilmodell* profil() const { return m_profil; }

    QLabel* lbl_kopf;
    QGroupBox* gb_typen;
    QTableView* dgr_minutenpreis;
    TDatensatznavigator* nav_typen;
    QGroupBox* rg_tischbild;
    QRadioButton* rb_tischbild[6];
    QLabel* lbl_mindestkosten;
    QDoubleSpinBox* ed_mindestkosten;
    QLabel* lbl_genauigkeit;
    QComboBox* cb_genauigkeit;
    QLabel* lbl_genauigkeit_minuten;
    QLabel* lbl_nichtigkeitszeit;
    QComboBox* cb_nichtigkeitszeit;
    QLabel* lbl_nichtigkeit_minuten;
    QGroupBox* gb_profil;
    QLabel* lbl_profil;
    QTableView* dgr_profil;
    QLabel* me_hinweis;
    QPushButton* btn_hilfe;
    QPushButton* btn_close;

public Q_SLOTS:
    void done(int ergebnis) override;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void spaltentitel_setzen();
    void felder_zeigen();
    void editor_schliessen();
    void feld_setzen(const QString& feld, const QVariant& wert);
    int zeile_mit_typnr(int typnr) const;
    void zu_typnr(int typnr, int ersatzzeile);
    void zeilenwechsel(int typnr_neu, int typnr_alt);
    void genauigkeit_zeigen();
    void navigator_freigeben();
    void schliessen_schritte();

    QSqlTableModel* m_typen;
    TProfilmodell* m_profil;
    QButtonGroup* m_tischbild;
    bool m_laedt = false;
    bool m_wechsel = false;
    bool m_genauigkeit_geaendert = false;
};
