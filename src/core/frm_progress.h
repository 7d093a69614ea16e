#pragma once
// The shared progress window of long runs (pricing, billing, moving players).
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;

class Tfrm_progress : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_progress(QWidget* parent = nullptr);
    void setzen(int prozent, const QString& text);

    QLabel* lbl_text;
    QProgressBar* pb;
};

Tfrm_progress& frm_progress();
// A callback for the logic: shows the window, sets text and position, keeps the screen painted.
std::function<void(int prozent, const QString& text)> fortschritt_anzeige();
void fortschritt_schliessen();
