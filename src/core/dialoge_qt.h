#pragma once
#include "core/dialoge.h"

class QWidget;

// Real message boxes with Yes and No buttons, parented to the active window.
class TQtDialoge : public TDialoge
{
public:
    void meldung(const QString& text) override;
    bool frage(const QString& text) override;
};
