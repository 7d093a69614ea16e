#include "core/datenstand.h"
#include "core/datenbank.h"

#include <QSqlDriver>
#include <QVariant>
#include <atomic>

namespace {
const char* const kennungsname = "cuebrix_verbindung";

// A number for each driver object, so a connection opened again under the same
// name (even at the same address) never takes over the stamps of the old one.
quint64 verbindungskennung(const QSqlDatabase& db)
{
    static std::atomic<quint64> naechste{0};
    QSqlDriver* treiber = db.driver();
    if (!treiber)
        return 0;
    const QVariant k = treiber->property(kennungsname);
    if (k.isValid())
        return k.toULongLong();
    const quint64 neu = ++naechste;
    treiber->setProperty(kennungsname, neu);
    return neu;
}
}

TDatenstand datenstand(QSqlDatabase db)
{
    // The engine's own counters: rows changed by this connection, and the
    // version that moves with every commit of another connection.
    QSqlQuery q = abfrage(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version()"), db);
    ausfuehren(q);
    TDatenstand s;
    s.verbindung = verbindungskennung(db);
    if (q.next()) {
        s.eigene = q.value(0).toLongLong();
        s.fremde = q.value(1).toLongLong();
    }
    return s;
}
