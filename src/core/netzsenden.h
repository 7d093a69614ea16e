#pragma once
// Hands bytes to a listener and closes: a receipt printer on the network or
// on a local socket, the relay board of the table lights. Plain sockets; the
// time limit holds for the connection and for each wait of the hand-over in
// which no byte is taken. Three short exchanges do not warrant loading a
// network library at every start.
#include <QByteArray>
#include <QString>

// A numeric IPv4 or IPv6 address; blanks around it are allowed.
bool ip_adresse_gueltig(const QString& adresse);

enum class TSendeergebnis
{
    gesendet,
    nicht_erreicht,   // no connection within the limit (or the host is unknown)
    nicht_angenommen, // connected, but the bytes were not taken within the limit
};

// host: a name or a numeric address. grund, where given, receives the
// system's reason for a failure.
TSendeergebnis tcp_senden(const QString& host, quint16 port, const QByteArray& daten, int limit_ms,
                          QString* grund = nullptr);

// name: a path, or the name of a socket in the temporary folder (as local
// sockets are named).
TSendeergebnis lokal_senden(const QString& name, const QByteArray& daten, int limit_ms, QString* grund = nullptr);
