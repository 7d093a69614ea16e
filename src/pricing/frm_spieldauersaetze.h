#pragma once
// "Spieldauersätze": the hours a member must have played in the last 30 days
// for each of the three monthly discounts, and the discounts.
#include <QDialog>

#include "core/sprachfenster.h"

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TDatensatznavigator;

class Tfrm_spieldauersaetze : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_spieldauersaetze(QWidget* parent = nullptr);
    ~Tfrm_spieldauersaetze() override;

    bool bearbeitung() const { return m_bearbeitung; }
    // record navigator: edit, post, cancel, refresh; rows are neither added nor deleted
    void bearbeiten();
    // false when the data layer refused the row (the edit stays open)
    bool buchen();
    void abbrechen();
    void aktualisieren();

    QLabel* lbl_kopf;
    QGroupBox* gb_spielsatz;
    QLabel* lbl_spieldauer[3];
    QDoubleSpinBox* ed_spieldauer[3];
    QLabel* lbl_rabatt[3];
    QDoubleSpinBox* ed_rabatt[3];
    QLabel* lbl_hinweis;
    TDatensatznavigator* nav_spielsatz;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

public Q_SLOTS:
    void done(int ergebnis) override;

private:
    void laden();
    void geaendert();
    void navigator_freigeben();

    bool m_bearbeitung = false;
    bool m_laedt = false;
};
