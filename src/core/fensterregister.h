#pragma once
// The main window's commands whose windows live in other subsystems. Each
// subsystem's window library announces its windows here at start-up; a
// command without a window stays disabled.
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

using TFensteroeffner = std::function<void(QWidget* eltern)>;

class TFensterregister
{
public:
    // befehl: the object name of the menu item, e.g. "mnu_tischeverwaltung"
    void anmelden(const QString& befehl, TFensteroeffner oeffner) { m_oeffner.insert(befehl, std::move(oeffner)); }
    bool vorhanden(const QString& befehl) const { return m_oeffner.contains(befehl); }
    bool oeffnen(const QString& befehl, QWidget* eltern) const
    {
        const auto it = m_oeffner.constFind(befehl);
        if (it == m_oeffner.constEnd())
            return false;
        (*it)(eltern);
        return true;
    }

private:
    QHash<QString, TFensteroeffner> m_oeffner;
};

TFensterregister& fensterregister();
