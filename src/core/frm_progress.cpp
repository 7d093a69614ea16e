/*
 * Shows one shared progress window and gives long jobs a callback that drives it. The callback
 * opens the window when it is hidden, writes text and percentage, then lets Qt paint.
 * fortschritt_schliessen() only hides the window, and the next report brings the same one back.
 */
#include "core/frm_progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

Tfrm_progress::Tfrm_progress(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frm_progress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(360, 90);
    // the window that runs the long job keeps the keyboard
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QDialog { background: white; border: 2px solid #1f3f8f; }"));
    auto* layout = new QVBoxLayout(this);
    lbl_text = new QLabel(this);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setAccessibleName(QStringLiteral("Progress"));
    layout->addWidget(lbl_text);
    layout->addWidget(pb);
}

void Tfrm_progress::setzen(int prozent, const QString& text)
{
    lbl_text->setText(text);
    // QProgressBar ignores a value outside its range, so 120 is clamped to 100 instead of leaving
    // the bar where it was.
    pb->setValue(qBound(0, prozent, 100));
}

Tfrm_progress& frm_progress()
{
    // Built on the first call, so QApplication must exist by then.
    static Tfrm_progress* fenster = new Tfrm_progress;
    return *fenster;
}

std::function<void(int, const QString&)> fortschritt_anzeige()
{
    return [](int prozent, const QString& text) {
        Tfrm_progress& f = frm_progress();
        if (!f.isVisible()) {
            if (const QScreen* s = QApplication::primaryScreen())
                f.move(s->availableGeometry().center() - f.rect().center());
            f.show();
        }
        f.setzen(prozent, text);
        // Input stays queued meanwhile, so a click cannot start something else in mid-run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void fortschritt_schliessen()
{
    frm_progress().hide();
}
