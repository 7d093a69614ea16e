/*
 * Shows messages and questions as Qt boxes that block until closed; No is preselected, and any
 * result other than Yes counts as No.
 */
#include "core/dialoge_qt.h"

#include <QApplication>
#include <QMessageBox>

void TQtDialoge::meldung(const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

bool TQtDialoge::frage(const QString& text)
{
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}
