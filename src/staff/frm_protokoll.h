#pragma once
// "Angestellten Aktivitäten": the activity log, newest first, read-only,
// and its export to a spreadsheet file.
#include <QDialog>

#include "core/sprachfenster.h"
#include "staff/protokollansicht.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class Tfrm_protokoll : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_protokoll(QWidget* eltern = nullptr);

    void laden();
    // "EXCEL Export"
    void exportieren();

    QTableView* gr_protokoll;
    QLineEdit* fe_excel;
    QPushButton* btn_excel;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStandardItemModel* m_modell;
    QList<TProtokolleintrag> m_eintraege;
};
