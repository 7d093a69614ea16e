#pragma once
// "Tischpreise": the table types with their hourly prices, reduction steps,
// tile picture, minimum charge and weekly reduction profile, and the
// program-wide billing precision and grace time.
#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <functional>

#include "core/datenfenster.h"
#include "pricing/tarife.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

// The picture of a tile for Tischbild 1..6 in a size; given by the program
// (the floor draws them), so this window does not reach into the floor.
using TTischbildquelle = std::function<QPixmap(int tischbild, QSize groesse)>;

// The type rows as the grid edits them: one column per field of Tischfarben
// (TypNr, Tischtyp, ..., Mindestkosten, H1_Mo .. H24_So). Edits stay in the
// model until the window posts them through the tariff logic.
class TTypenmodell : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // the column of a field; -1 for an unknown name
    int fieldIndex(const QString& feld) const;
    void zeilen_setzen(const std::vector<TTischtyp>& typen);
    // appends a row for a new type; returns its row
    int neu_anhaengen(const TTischtyp& typ);
    // back to the rows as read
    void verwerfen();
    const TTischtyp& typ(int zeile) const { return m_zeilen.at(zeile); }
    int neue_zeile() const { return m_neu; }
    std::vector<TTischtyp> geaenderte() const;
    std::vector<TTischtyp> neue() const;
    bool ist_geaendert(int zeile) const { return m_geaendert.contains(zeile); }
    void spaltentitel_setzen(int spalte, const QString& titel) { m_titel[spalte] = titel; }

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

private:
    std::vector<TTischtyp> m_zeilen;
    std::vector<TTischtyp> m_gelesen;
    QSet<int> m_geaendert;
    int m_neu = -1;
    QHash<int, QString> m_titel;
};

// The 7 x 24 profile fields of one row of the types model, as a table of
// days by hours; edits go into that row of the types model.
class TProfilmodell : public QAbstractTableModel
{
    Q_OBJECT
public:
    TProfilmodell(TTypenmodell* quelle, QObject* eltern = nullptr);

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
    TTypenmodell* m_quelle;
    int m_zeile = -1;
    int m_spalten[7][24] = {};
    QStringList m_tage;
};

class Tfrm_preissetzenplayer : public TDatenfenster
{
    Q_OBJECT
public:
    explicit Tfrm_preissetzenplayer(QWidget* parent = nullptr, TTischbildquelle bilder = {});

    // the row selected in the grid (a new type's row while it is inserted)
    int zeile() const;
    int aktuelle_typnr() const;

    TTypenmodell* typen() const { return m_typen; }
    TProfilmodell* profil() const { return m_profil; }

    QLabel* lbl_kopf;
    QGroupBox* gb_typen;
    QTableView* dgr_minutenpreis;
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
    void liste_laden() override;
    int satzanzahl() const override;
    void satz_zeigen(int zeile) override;
    bool neu_vorbereiten() override;
    TErgebnis satz_speichern(bool neu) override;
    TErgebnis satz_loeschen(int zeile) override;
    QString loeschfrage(int zeile) const override;
    QString grund_text(const TErgebnis& e) const override;
    int zeile_nach_speichern(bool neu) const override;
    void zustand_geaendert() override;
    void verwerfen() override;
    void showEvent(QShowEvent* e) override;

private:
    void spaltentitel_setzen();
    void spalten_einrichten();
    void felder_zeigen(int zeile);
    void editor_schliessen();
    void feld_setzen(const QString& feld, const QVariant& wert);
    int zeile_mit_typnr(int typnr) const;
    void genauigkeit_zeigen();
    void genauigkeit_speichern();

    TTypenmodell* m_typen;
    TProfilmodell* m_profil;
    QButtonGroup* m_tischbild;
    bool m_wechsel = false;
    bool m_genauigkeit_geaendert = false;
    int m_gespeicherte_typnr = -1;
};
