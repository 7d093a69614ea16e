/*
 * Turns text sent over local TCP connections into the on/off state of a row of relays. Each
 * connection has two byte stores: one for text not yet read as a command, one for everything it
 * sent. Arriving bytes are cut into lines, each line is parsed and may switch a relay, and signals
 * report the result.
 */
#include "relaisboard.h"

#include <QHostAddress>
#include <QTcpSocket>

TRelaisboard::TRelaisboard(QObject* eltern) : QObject(eltern)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TRelaisboard::neue_verbindung);
}

TRelaisboard::~TRelaisboard()
{
    // connections still open end without reporting to a board that is going away
    const QList<QTcpSocket*> offen = m_puffer.keys();
    for (QTcpSocket* s : offen) {
        // Deleting an open socket can emit disconnected, whose handler would still use this
        // board's hashes.
        s->disconnect(this);
        delete s;
    }
}

bool TRelaisboard::starten(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

bool TRelaisboard::relais(int nummer) const
{
    return nummer >= 1 && nummer <= relaisanzahl && m_relais[size_t(nummer - 1)];
}

QByteArray TRelaisboard::zustandszeile() const
{
    QByteArray z;
    for (bool an : m_relais)
        z += an ? '#' : '.';
    return z;
}

bool TRelaisboard::befehl_lesen(const QByteArray& text, int& relais, bool& ein)
{
    // simplified() also drops a trailing carriage return. The number is not range-checked here:
    // "SR 25 on" parses, and zeile() turns it down.
    const QList<QByteArray> teile = text.simplified().split(' ');
    if (teile.size() != 3 || teile[0].toUpper() != "SR")
        return false;
    bool zahl = false;
    const int n = teile[1].toInt(&zahl);
    const QByteArray wie = teile[2].toLower();
    if (!zahl || (wie != "on" && wie != "off"))
        return false;
    relais = n;
    ein = wie == "on";
    return true;
}

void TRelaisboard::neue_verbindung()
{
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        m_puffer.insert(s, {});
        m_alles.insert(s, {});
        connect(s, &QTcpSocket::readyRead, this, [this, s] { lesen(s, false); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // Must run before the take() and remove() below, since lesen() would insert both
            // entries again.
            lesen(s, true);
            const QByteArray alles = m_alles.take(s);
            m_puffer.remove(s);
            m_empfangen.append(alles);
            Q_EMIT verbindung_beendet(alles);
            s->deleteLater();
        });
    }
}

void TRelaisboard::lesen(QTcpSocket* s, bool ende)
{
    const QByteArray neu = s->readAll();
    m_alles[s] += neu;
    QByteArray& puffer = m_puffer[s];
    puffer += neu;
    // whole lines at once; the rest (the usual command without a line end) when the connection ends
    qsizetype n;
    // "SR 7 on\nSR 8" switches relay 7 and keeps "SR 8" for later bytes.
    while ((n = puffer.indexOf('\n')) >= 0) {
        zeile(puffer.left(n));
        puffer.remove(0, n + 1);
    }
    if (ende && !puffer.trimmed().isEmpty()) {
        zeile(puffer);
        puffer.clear();
    }
}

void TRelaisboard::zeile(const QByteArray& text)
{
    if (text.trimmed().isEmpty())
        return;
    int nummer = 0;
    bool ein = false;
    const bool erkannt = befehl_lesen(text, nummer, ein) && nummer >= 1 && nummer <= relaisanzahl;
    bool geaendert = false;
    if (erkannt) {
        bool& r = m_relais[size_t(nummer - 1)];
        geaendert = r != ein;
        r = ein;
    }
    // Sent after the state is stored, so a listener calling zustandszeile() sees the new state.
    Q_EMIT befehl_erhalten(text.trimmed(), erkannt);
    if (geaendert)
        Q_EMIT relais_geschaltet(nummer, ein);
}
