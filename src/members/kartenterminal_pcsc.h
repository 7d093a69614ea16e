#pragma once
// The card terminal through PC/SC (pcsc-lite): any reader the PC/SC daemon
// knows, with memory cards that answer the storage-card commands READ BINARY
// (FF B0) and UPDATE BINARY (FF D6).
//
// A watcher thread waits in SCardGetStatusChange for readers and cards and
// reports insertions to the user-interface thread. Commands run on a command
// thread of their own; the caller waits a bounded time for each chunk, so a
// reader that stops answering never hangs the counter.
#include <QString>
#include <QStringList>
#include <memory>

#include "core/kartenterminal.h"

class TPcscKartenterminal : public TKartenterminal
{
    Q_OBJECT
public:
    explicit TPcscKartenterminal(QObject* eltern = nullptr);
    ~TPcscKartenterminal() override;

    void aktiv_setzen(bool aktiv) override;
    bool aktiv() const override;
    TKartenantwort befehl(const QString& text, const QByteArray& eingabe = {}) override;

    // The longest wait for one chunk of a command (default 4000 ms).
    void wartezeit_setzen(int ms) { m_wartezeit_ms = ms; }
    // Bytes per READ BINARY / UPDATE BINARY (1..255, default 64).
    void blockgroesse_setzen(int bytes) { m_block = qBound(1, bytes, 255); }
    // The reader whose card was reported last (empty: none).
    QString leser() const { return m_leser; }

    struct TZustand; // shared with the threads

private:
    void karte_gemeldet(int geraet, const QString& leser, bool steckt, bool stumm);
    void watcher_meldung(const QString& schluessel, const QString& p1);

    std::shared_ptr<TZustand> m_z;
    QString m_leser;
    int m_geraet = -1;
    int m_wartezeit_ms = 4000;
    int m_block = 64;
};
