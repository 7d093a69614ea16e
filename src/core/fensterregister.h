#pragma once
// Windows that other subsystems open, announced by the subsystem that owns
// them at start-up, under the window's instance name ("frm_artikeldaten").
// A command whose window is not announced stays disabled. A window that
// cannot be built or shown (a database error, a module that cannot be loaded)
// is reported and the program goes on.
#include <QHash>
#include <QString>
#include <functional>

#include "core/sicher.h"

class QWidget;

using TFensteroeffner = std::function<void(QWidget* eltern)>;
// Windows that work on one table get its number (the caller's ed_tisch).
using TTischfensteroeffner = std::function<void(QWidget* eltern, int tisch)>;

class TFensterregister
{
public:
    void anmelden(const QString& fenster, TFensteroeffner oeffner) { m_oeffner.insert(fenster, std::move(oeffner)); }
    void anmelden_tisch(const QString& fenster, TTischfensteroeffner oeffner)
    {
        m_tischoeffner.insert(fenster, std::move(oeffner));
    }
    void abmelden(const QString& fenster)
    {
        m_oeffner.remove(fenster);
        m_tischoeffner.remove(fenster);
    }
    bool vorhanden(const QString& fenster) const
    {
        return m_oeffner.contains(fenster) || m_tischoeffner.contains(fenster);
    }
    bool oeffnen(const QString& fenster, QWidget* eltern) const
    {
        const auto it = m_oeffner.constFind(fenster);
        if (it == m_oeffner.constEnd())
            return false;
        sicher_ausfuehren(QString(), [&] { (*it)(eltern); });
        return true;
    }
    bool oeffnen_tisch(const QString& fenster, QWidget* eltern, int tisch) const
    {
        const auto it = m_tischoeffner.constFind(fenster);
        if (it == m_tischoeffner.constEnd())
            return false;
        sicher_ausfuehren(QString(), [&] { (*it)(eltern, tisch); });
        return true;
    }

private:
    QHash<QString, TFensteroeffner> m_oeffner;
    QHash<QString, TTischfensteroeffner> m_tischoeffner;
};

TFensterregister& fensterregister();
