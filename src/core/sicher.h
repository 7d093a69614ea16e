#pragma once
// Runs a user's action so that a database or device error becomes a message
// naming what failed and the program goes on, with the data as it was. For
// windows that are not data windows (TDatenfenster::sicher comes here too).
#include <QString>
#include <exception>
#include <functional>

#include "core/datenbank.h"
#include "core/dialoge.h"

// false when the action failed (the message has been shown).
inline bool sicher_ausfuehren(const QString& was, const std::function<void()>& aktion)
{
    QString fehler;
    try {
        aktion();
        return true;
    } catch (const TDatenbankfehler& f) {
        fehler = f.text();
    } catch (const std::exception& f) {
        fehler = QString::fromLocal8Bit(f.what());
    } catch (...) {
        fehler = QStringLiteral("?");
    }
    dialoge().meldung(was.isEmpty() ? fehler : was + QLatin1Char('\n') + fehler);
    return false;
}
