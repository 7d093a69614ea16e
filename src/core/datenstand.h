#pragma once
// A stamp of what a connection sees of the database: it changes whenever this
// connection or any other one has written since. Values read from the database
// may be kept between uses while the stamp stays the same.
#include <QSqlDatabase>
#include <QtGlobal>

struct TDatenstand
{
    quint64 verbindung = 0; // this opening of the connection (a reopened connection counts as new)
    qint64 eigene = 0;      // rows changed by this connection
    qint64 fremde = 0;      // commits of other connections seen
    bool operator==(const TDatenstand&) const = default;
};

// Throws TDatenbankfehler when the database cannot answer.
TDatenstand datenstand(QSqlDatabase db);
