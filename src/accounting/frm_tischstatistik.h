#pragma once
#include <memory>
// "Tischstatistik": each table's share of the played minutes as a bar chart,
// and the total as hours and minutes.
#include <QDialog>

#include "accounting/tischstatistik.h"
#include "core/sprachfenster.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBalkendiagramm;

namespace tischstatistikzeile {
enum : int { caption = 0, kopf = 1, belegung = 2, schliessen = 3, achse_links = 4, achse_unten = 5, anzahl = 6 };
}

class Tfrm_tischstatistik : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_tischstatistik(QWidget* parent = nullptr);
    ~Tfrm_tischstatistik() override;

    // Reads Tischstat and draws the bars.
    void laden();
    const TTischstatistik& statistik() const { return m_statistik; }
    // The labels of the bars as shown ("75%").
    QStringList balkentexte() const;

    QLabel* lbl_head;
    QWidget* ch_tischzeiten; // the chart view (accounting/diagramme.h)
    QLabel* lbl_belegung;
    QLineEdit* ed_gesamt;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void zeichnen();
    TTischstatistik m_statistik;
    std::unique_ptr<TBalkendiagramm> m_diagramm;
};
