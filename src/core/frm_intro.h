#pragma once
// The splash shown while the program builds its windows.
#include <QWidget>

#include "core/sprachfenster.h"

class Tfrm_intro : public QWidget, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_intro(QWidget* parent = nullptr);
    // Reads the stored language itself; English on any failure.
    void sprache_waehlen();
    // The line under the title, in the chosen language.
    const QString& zeile() const { return m_zeile; }
    // Shows the splash and paints it at once.
    void zeigen();
    bool gemalt() const { return m_gemalt; }

protected:
    void texte_setzen() override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_zeile;
    bool m_gemalt = false;
};
