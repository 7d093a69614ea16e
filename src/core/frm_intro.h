#pragma once
// The splash shown while the program builds its windows.
#include <QWidget>

#include "core/sprachfenster.h"

class QLabel;

class Tfrm_intro : public QWidget, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_intro(QWidget* parent = nullptr);
    // Reads the stored language itself; English on any failure.
    void sprache_waehlen();
    QLabel* lbl_titel;
    QLabel* lbl_text;

protected:
    void texte_setzen() override;
    void paintEvent(QPaintEvent* e) override;
};
