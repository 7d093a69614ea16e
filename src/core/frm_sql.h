#pragma once
// "Database Queries": the operator's SQL console. Created for each opening,
// shown without waiting, destroyed when closed.
#include <QDialog>
#include <functional>

#include "core/datensatznavigator.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TSqlErgebnis;
struct TErgebnis;

class Tfrm_sql : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_sql(QWidget* parent = nullptr);
    ~Tfrm_sql() override;

    // "execute Select", "execute Update/Insert", "Export"
    void abfrage_ausfuehren();
    void befehl_ausfuehren();
    void exportieren();
    // Writes the shown result (visible columns in their shown order); false after a message.
    bool exportieren_nach(const QString& datei);

    TSqlErgebnis* ergebnis() const { return m_ergebnis; }

    // The save dialog of the export; tests answer it. Returns the file, empty to cancel.
    std::function<QString()> dateiwahl;

    QTabWidget* pc_sql;
    QPlainTextEdit* me_befehl;
    QPlainTextEdit* me_befehlemem;
    QTableView* gr_sql;
    TDatensatznavigator* moDBNav1;
    QCheckBox* cb_live;
    QPushButton* btn_ausfuehren;
    QPushButton* btn_update;
    QPushButton* btn_export;
    QPushButton* btn_close;

    // closing keeps both memos and the position for the next opening
    void done(int ergebnis) override;

private:
    bool recht_pruefen();
    void sql_fehler(const TErgebnis& e);
    void navigator_geklickt(TDatensatznavigator::Knopf k);
    void knoepfe_freigeben();
    void spalten_waehlen(const QPoint& wo);
    bool buchen();
    QString dt_en(const char* deutsch, const char* englisch) const;

    TSqlErgebnis* m_ergebnis;
    int m_sprache = 1;
};
