#pragma once
// A relay board to try the lights without hardware: listens on 127.0.0.1,
// takes the board's text commands ("SR 7 on", "SR 25 off"; one per
// connection, no line end needed; several lines per connection work too)
// and keeps the state of its 24 relays.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <array>

class QTcpSocket;

class TRelaisboard : public QObject
{
    Q_OBJECT
public:
    static constexpr int relaisanzahl = 24;

    explicit TRelaisboard(QObject* eltern = nullptr);
    ~TRelaisboard() override;

    // Listens on 127.0.0.1; port 0 takes any free port.
    bool starten(quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString fehlertext() const { return m_server.errorString(); }

    // Everything each connection sent, one entry per connection, as received.
    const QList<QByteArray>& empfangen() const { return m_empfangen; }
    int verbindungen() const { return m_empfangen.size(); }
    // relay 1..24
    bool relais(int nummer) const;
    // "#" on, "." off for the relays 1..24
    QByteArray zustandszeile() const;

    // One command as the board reads it; false when it is none.
    static bool befehl_lesen(const QByteArray& text, int& relais, bool& ein);

Q_SIGNALS:
    // a command was read (erkannt: it named a relay of this board)
    void befehl_erhalten(const QByteArray& text, bool erkannt);
    // a relay changed its state
    void relais_geschaltet(int relais, bool ein);
    // a connection ended; everything it sent has been read
    void verbindung_beendet(const QByteArray& alles);

private:
    void neue_verbindung();
    void lesen(QTcpSocket* s, bool ende);
    void zeile(const QByteArray& text);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_puffer;
    QHash<QTcpSocket*, QByteArray> m_alles;
    QList<QByteArray> m_empfangen;
    std::array<bool, relaisanzahl> m_relais{};
};
