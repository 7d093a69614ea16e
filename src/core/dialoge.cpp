/*
 * Keeps one program-wide pointer to the current dialog provider; it starts at a silent static
 * object, so it is never null.
 */
#include "core/dialoge.h"

#include <QDebug>

void TStilleDialoge::meldung(const QString& text) { qWarning().noquote() << text; }
bool TStilleDialoge::frage(const QString& text)
{
    qWarning().noquote() << text << "-> No";
    return false;
}

namespace {
TStilleDialoge stille;
TDialoge* aktuelle = &stille;
}

TDialoge& dialoge() { return *aktuelle; }
void dialoge_setzen(TDialoge* neue) { aktuelle = neue ? neue : &stille; }
