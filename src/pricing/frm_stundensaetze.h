#pragma once
// "Stundensätze": the play-duration weights, percent of the average minute
// price charged in the first, second, third and every later hour.
#include <QDialog>

#include "core/sprachfenster.h"

class QLabel;
class QPushButton;
class QSpinBox;
class TDatensatznavigator;

class Tfrm_stundensaetze : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_stundensaetze(QWidget* parent = nullptr);
    ~Tfrm_stundensaetze() override;

    bool bearbeitung() const { return m_bearbeitung; }
    // record navigator: edit, post, cancel, refresh; rows are neither added nor deleted
    void bearbeiten();
    // false when the data layer refused the row (the edit stays open)
    bool buchen();
    void abbrechen();
    void aktualisieren();

    QLabel* lbl_kopf;
    QLabel* lbl_stunde[4];
    QSpinBox* ed_stunde[4];
    TDatensatznavigator* nav_stundensatz;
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
