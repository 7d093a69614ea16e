#pragma once
// What the windows of a one-row tariff table share ("Stundensätze",
// "Spieldauersätze"): a heading, the fields of the row, and a navigator that
// offers only edit, post, cancel and refresh; rows are neither added nor
// deleted. Without a row the fields show the defaults and posting adds it.
// Closing drops an edit that was not posted.
#include "core/datenfenster.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

class TEinzelsatzfenster : public TDatenfenster
{
    Q_OBJECT
public:
    QLabel* lbl_kopf;
    QPushButton* btn_close;

public Q_SLOTS:
    void done(int ergebnis) override;

protected:
    // Line 0 of the list is the caption and the heading.
    TEinzelsatzfenster(const QString& klasse, const QString& fenster, const QString& liste, int zeilen,
                       QWidget* eltern);

    // The window's fields go here, between the heading and the buttons.
    QVBoxLayout* inhalt() const { return m_inhalt; }
    // The field that takes the focus when edit is pressed.
    virtual QWidget* erstes_feld() const = 0;
    // Caption, heading, navigator hints and close button; a window adds its labels.
    void texte_setzen() override;

    int satzanzahl() const override { return 1; }
    void zustand_geaendert() override;
    void showEvent(QShowEvent* e) override;

private:
    QVBoxLayout* m_inhalt;
    bool m_tabfolge = false;
};
