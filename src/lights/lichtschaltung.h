#pragma once
// Switching table lights: licht_ein / licht_aus queue one command per call,
// and a thread of its own sends them in order to the device that the light
// start chose (relay board over TCP, or the USB cards). The counter never
// waits for a device: the switching delay and the relay board's connect
// happen on that thread. When a command ends, the state that was really
// reached is stored (modulstatus) and announced.
#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "floor/lichtgeraet.h"
#include "lights/lichtanschluss.h"

class QThread;
class TMutter_USBKarten;
class TUSB8IO;

// How long one relay board command may wait for the connect, the write and
// the close, each (the board sits on the hall's LAN and answers at once).
inline constexpr int relaisboard_limit_ms = 700;

// Sends one text command to the relay board on a connection of its own:
// connect, write the text unchanged, close. true when it was written. Blocks
// the calling thread for at most about three times limit_ms. The host must
// be an IP address (no name lookups).
bool relaisboard_senden(const QString& host, quint16 port, const QByteArray& text, int limit_ms = relaisboard_limit_ms);

// A valid relay board address: an IPv4 or IPv6 address, trimmed.
bool relaisadresse_gueltig(const QString& adresse);

struct TSchaltauftrag
{
    int anschluss = 0;
    bool ein = false;
    int geraetetyp = geraetetyp_usb;
    int wartezeit_ms = 10;
    QString host;
    quint16 port = relaisboard_port;
};

class TLichtschaltung : public QObject, public TLichtgeraet
{
    Q_OBJECT
public:
    TLichtschaltung();
    ~TLichtschaltung() override;

    // Queue the command; returns at once. The switching delay
    // (schaltwartezeit) is waited before the command, also for a number
    // outside 1..40, which sends nothing.
    void licht_ein(int anschluss) override;
    void licht_aus(int anschluss) override;
    TLichtgeraetzustand zustand() const override { return m_zustand; }

    // Commands for this connection not yet ended.
    bool wartet(int anschluss) const { return m_wartend.value(anschluss) > 0; }
    // The light's state is known in this run: a command for it was taken by
    // the device, or the light start restored its card. The relay board is
    // never read, so after a start its relays are unknown.
    bool bekannt(int anschluss) const { return m_bekannt.contains(anschluss); }
    void karte_bekannt(int karte);
    int offene_befehle() const { return m_offen; }

    // The host of tcp_licht (the trimmed address); false leaves it unset
    // when the address is not an IP address.
    bool relaisboard_setzen(const QString& adresse, quint16 port = relaisboard_port);
    // No board: its commands fail at once.
    void relaisboard_vergessen();
    QString relaisboard_host() const { return m_host; }
    quint16 relaisboard_zielport() const { return m_port; }

    // The USB card manager (created by the light start, freed at the end).
    void usb_karten_setzen(std::unique_ptr<TMutter_USBKarten> karten);
    // Runs f with the manager (nullptr when there is none) under the lock
    // the switching thread uses.
    template <class F>
    auto mit_usb_karten(F&& f)
    {
        QMutexLocker l(&m_usb_sperre);
        return f(m_usb.get());
    }

    // Sends one command for one card at once on the calling thread; the USB
    // cards use karte and maske, the relay board ein and anschluss. true when
    // the device took it. Used by the light start to restore the USB cards.
    bool modul_schalten(quint8 befehl, int karte, quint8 maske, int geraetetyp, bool ein, int anschluss);

    // Waits (running the event loop) until every queued command has ended
    // and the states reached are stored, at most max_ms; true when none is left.
    bool warten_bis_erledigt(int max_ms);
    // Lets the queue finish for at most max_ms, drops what is left, stops
    // the thread and frees the USB cards. Switching later starts anew.
    void beenden(int max_ms = 2000);
    // Back to the state of a fresh start (tests): unknown device state.
    void zustand_zuruecksetzen();

Q_SIGNALS:
    // A command has ended (on the user-interface thread); erreicht: the
    // device took it. Numbers outside 1..40 end with erreicht false.
    void geschaltet(int anschluss, bool ein, bool erreicht);

private:
    void einreihen(int anschluss, bool ein);
    void thread_stoppen();
    void ausfuehren(const TSchaltauftrag& a);
    void erledigt(const TSchaltauftrag& a, bool erreicht);

    QThread* m_thread = nullptr;
    QObject* m_sender = nullptr; // lives in m_thread
    QAtomicInt m_abbruch = 0;
    QString m_host;
    quint16 m_port = relaisboard_port;
    QMutex m_usb_sperre;
    std::unique_ptr<TMutter_USBKarten> m_usb;
    QHash<int, int> m_wartend;
    QSet<int> m_bekannt;
    int m_offen = 0;
    TLichtgeraetzustand m_zustand = TLichtgeraetzustand::unbekannt;
};

// The program's one switching service.
TLichtschaltung& lichtschaltung();
