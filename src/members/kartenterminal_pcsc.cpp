/*
 * Drives a memory card through PC/SC with two threads beside the user interface. The watcher waits
 * for reader and card changes and queues its reports to the user-interface thread, where
 * karte_gemeldet remembers the reader that holds a usable card. befehl splits a command into
 * APDUs, queues them one at a time for the command thread and waits a limited time for each
 * answer. Both threads work on a shared state that they co-own, so a stuck driver call can outlast
 * the terminal object. Commands need an active watcher and a detected card.
 */
#include "members/kartenterminal_pcsc.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <cstring>

#include <winscard.h>

namespace {
constexpr DWORD warte_ms = 500; // one round of the watcher
const char* const pnp_leser = "\\\\?PnP?\\Notification";

QString pcsc_text(LONG rv)
{
    return QString::fromLatin1(pcsc_stringify_error(rv));
}

// Results after which the context is of no more use: the caller must release it and establish a
// new one. An invalid handle counts too, since a context does not survive a restart of the
// service.
bool dienst_weg(LONG rv)
{
    return rv == SCARD_E_NO_SERVICE || rv == SCARD_E_SERVICE_STOPPED || rv == SCARD_E_INVALID_HANDLE;
}

// The first call only asks for the length, the second fills the buffer. The names stand one after
// another, each ended by a zero, with an empty name as the end: "Foo" and "Bar" take 9 characters,
// and the loop steps 4 at a time until it meets the last zero. Having no reader is reported as
// success with an empty list.
std::vector<std::string> leser_auflisten(SCARDCONTEXT kontext, LONG* fehler)
{
    std::vector<std::string> leser;
    DWORD laenge = 0;
    LONG rv = SCardListReaders(kontext, nullptr, nullptr, &laenge);
    if (rv == SCARD_S_SUCCESS && laenge > 0) {
        std::string puffer(laenge, '\0');
        rv = SCardListReaders(kontext, nullptr, puffer.data(), &laenge);
        if (rv == SCARD_S_SUCCESS)
            for (const char* p = puffer.c_str(); *p; p += std::strlen(p) + 1)
                leser.emplace_back(p);
    }
    *fehler = (rv == SCARD_E_NO_READERS_AVAILABLE) ? SCARD_S_SUCCESS : rv;
    return leser;
}

// One answer of the card. daten is filled only when rv is SCARD_S_SUCCESS and still ends with the
// two status bytes.
struct TRohantwort
{
    LONG rv = SCARD_S_SUCCESS;
    QByteArray daten;
};
}

// Held by shared_ptr from the terminal object and from both thread functions. What crosses threads
// is atomic or guarded by mutex; the remaining fields belong to the one thread named beside them.
struct TPcscKartenterminal::TZustand
{
    // ---- watcher ----
    std::thread beobachter;
    std::atomic<bool> beobachten{false};
    // The watcher's context, published so that aktiv_setzen can cancel its wait from another
    // thread; 0 while there is none.
    std::atomic<SCARDCONTEXT> beobachterkontext{0};

    // ---- command thread (only it touches kontext and karte) ----
    std::thread arbeiter;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> auftraege;
    bool arbeiter_stopp = false;
    // Tells the destructor whether it can join the command thread or has to detach it.
    std::atomic<bool> auftrag_laeuft{false};
    // Asks senden for a fresh connection before its next transmission. Set on the user-interface
    // thread at each card report and when the terminal is switched off, consumed on the command
    // thread.
    std::atomic<bool> neu_verbinden{true};
    // a command that did not come back in time (user-interface thread only)
    std::future<TRohantwort> haengt;
    SCARDCONTEXT kontext = 0;
    SCARDHANDLE karte = 0;
    DWORD protokoll = 0;

    // A stop request alone does not end the loop: jobs still queued are run first, and only an
    // empty queue leads out. The mutex is free while a job runs, so befehl can queue without
    // waiting for the card. Card and context are released here, on the thread that uses them.
    void arbeiten()
    {
        for (;;) {
            std::function<void()> auftrag;
            {
                std::unique_lock<std::mutex> sperre(mutex);
                cv.wait(sperre, [this] { return arbeiter_stopp || !auftraege.empty(); });
                if (auftraege.empty())
                    break;
                auftrag = std::move(auftraege.front());
                auftraege.pop_front();
            }
            auftrag_laeuft = true;
            auftrag();
            auftrag_laeuft = false;
        }
        trennen(true);
    }

    // The card goes before the context it was opened in. With kontext_auch false the context is
    // kept for the next SCardConnect. SCARD_LEAVE_CARD leaves the card without a reset, as other
    // programs may share it.
    void trennen(bool kontext_auch)
    {
        if (karte)
            SCardDisconnect(karte, SCARD_LEAVE_CARD);
        karte = 0;
        if (kontext_auch && kontext)
            SCardReleaseContext(kontext);
        if (kontext_auch)
            kontext = 0;
    }

    // Runs on the command thread: one APDU to the card in `leser`.
    TRohantwort senden(const std::string& leser, const QByteArray& apdu)
    {
        TRohantwort a;
        if (!kontext) {
            a.rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &kontext);
            if (a.rv != SCARD_S_SUCCESS) {
                kontext = 0;
                return a;
            }
        }
        // The exchange has to stand first: behind a true !karte it would be skipped, and the
        // request left over would force a needless second connection at the next APDU. After a
        // failed connect karte is 0, so the next call tries again.
        if (neu_verbinden.exchange(false) || !karte) {
            trennen(false);
            a.rv = SCardConnect(kontext, leser.c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                                &karte, &protokoll);
            if (a.rv != SCARD_S_SUCCESS) {
                karte = 0;
                if (dienst_weg(a.rv))
                    trennen(true);
                return a;
            }
        }
        unsigned char puffer[258 + 2];
        DWORD laenge = sizeof(puffer);
        // The protocol header must match the protocol that SCardConnect settled on.
        const SCARD_IO_REQUEST* pci = protokoll == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
        a.rv = SCardTransmit(karte, pci, reinterpret_cast<const unsigned char*>(apdu.constData()),
                             DWORD(apdu.size()), nullptr, puffer, &laenge);
        if (a.rv != SCARD_S_SUCCESS) {
            // A failed transmission drops the card handle, so the next APDU connects anew; the
            // context goes with it only when the service is lost.
            trennen(dienst_weg(a.rv));
            return a;
        }
        a.daten = QByteArray(reinterpret_cast<const char*>(puffer), int(laenge));
        return a;
    }
};

TPcscKartenterminal::TPcscKartenterminal(QObject* eltern)
    : TKartenterminal(eltern), m_z(std::make_shared<TZustand>())
{
    // The thread captures the shared state, not this, because it may be detached and outlive the
    // object.
    auto z = m_z;
    z->arbeiter = std::thread([z] { z->arbeiten(); });
}

// The watcher is stopped first, so that no new reports are made while the command thread is being
// ended.
TPcscKartenterminal::~TPcscKartenterminal()
{
    aktiv_setzen(false);
    {
        // The flag is set under the mutex so that it cannot fall between the worker's check of its
        // condition and its going to sleep, where the notification would be lost.
        std::lock_guard<std::mutex> sperre(m_z->mutex);
        m_z->arbeiter_stopp = true;
    }
    m_z->cv.notify_all();
    // A command stuck in the driver must not hold up the end of the program;
    // the thread keeps its own share of the state and ends on its own.
    if (m_z->auftrag_laeuft)
        m_z->arbeiter.detach();
    else
        m_z->arbeiter.join();
}

bool TPcscKartenterminal::aktiv() const
{
    return m_z->beobachten;
}

void TPcscKartenterminal::aktiv_setzen(bool aktiv)
{
    // Repeated calls with the same value do nothing, so the destructor may switch off a terminal
    // that is already off.
    if (aktiv == m_z->beobachten)
        return;
    if (!aktiv) {
        // The flag must fall before the cancel, or the woken watcher would start another round. A
        // cancel that arrives between two waits has no effect, but the next wait ends after
        // warte_ms by itself. Joining cannot deadlock here, since the watcher only queues its
        // reports and never waits for this thread.
        m_z->beobachten = false;
        if (const SCARDCONTEXT k = m_z->beobachterkontext)
            SCardCancel(k);
        if (m_z->beobachter.joinable())
            m_z->beobachter.join();
        m_leser.clear();
        m_geraet = -1;
        m_z->neu_verbinden = true;
        return;
    }
    status_melden(QStringLiteral("Search"), QStringLiteral("PC/SC"), QStringLiteral("PC/SC"));
    {
        // without the card service there is nothing to watch
        SCARDCONTEXT probe = 0;
        // On failure the terminal stays inactive, so a caller can learn the outcome from aktiv().
        if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &probe) != SCARD_S_SUCCESS) {
            status_melden(QStringLiteral("TerminalErr"));
            return;
        }
        SCardReleaseContext(probe);
    }
    // Set before the thread starts, as its loop would otherwise end at once. The old thread was
    // joined when the terminal was switched off; assigning to a std::thread that is still joinable
    // would end the program.
    m_z->beobachten = true;
    auto z = m_z;
    QPointer<TPcscKartenterminal> ziel(this);
    // Reports go to the user-interface thread; `this` outlives the watcher
    // (it joins the watcher before it goes), QPointer covers queued events.
    auto melden = [ziel](std::function<void(TPcscKartenterminal*)> f) {
        QMetaObject::invokeMethod(
            ziel.data(),
            [ziel, f] {
                // Drops reports that were queued before the terminal was switched off; they would
                // otherwise set m_leser again after it was cleared.
                if (ziel && ziel->aktiv())
                    f(ziel.data());
            },
            Qt::QueuedConnection);
    };
    z->beobachter = std::thread([z, melden] {
        SCARDCONTEXT kontext = 0;
        bool dienst_gemeldet = false;
        std::vector<std::string> bekannte;
        // The last state seen of each reader by name, handed back to SCardGetStatusChange so that
        // it returns only on a difference.
        std::map<std::string, DWORD> zustaende;
        DWORD pnp_zustand = 0;
        while (z->beobachten) {
            if (!kontext) {
                if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &kontext) != SCARD_S_SUCCESS) {
                    kontext = 0;
                    if (!dienst_gemeldet)
                        melden([](TPcscKartenterminal* t) { t->watcher_meldung(QStringLiteral("TerminalErr"), {}); });
                    dienst_gemeldet = true;
                    // Waits about half a second before the next attempt, in slices of 50 ms so
                    // that a stop is noticed quickly. dienst_gemeldet keeps the error from being
                    // reported again in every round.
                    for (int i = 0; i < 10 && z->beobachten; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    continue;
                }
                z->beobachterkontext = kontext;
                dienst_gemeldet = false;
                bekannte.clear();
                zustaende.clear();
                // Reported here because an empty reader list equals the cleared bekannte and would
                // cause no report below. If there are readers, SearchOK follows in the same round.
                melden([](TPcscKartenterminal* t) {
                    t->watcher_meldung(QStringLiteral("SearchFail"), QStringLiteral("PC/SC"));
                });
            }
            LONG rv = SCARD_S_SUCCESS;
            const std::vector<std::string> leser = leser_auflisten(kontext, &rv);
            if (dienst_weg(rv)) {
                // Withdrawn before the release, so that a later stop does not pick up a context
                // that is gone.
                z->beobachterkontext = 0;
                SCardReleaseContext(kontext);
                kontext = 0;
                continue;
            }
            if (leser != bekannte) {
                bekannte = leser;
                const QString name = leser.empty() ? QStringLiteral("PC/SC") : QString::fromStdString(leser.front());
                const bool gefunden = !leser.empty();
                melden([name, gefunden](TPcscKartenterminal* t) {
                    t->watcher_meldung(gefunden ? QStringLiteral("SearchOK") : QStringLiteral("SearchFail"), name);
                });
            }
            // One entry more than there are readers: the last one is the PC/SC pseudo reader that
            // wakes the wait when a reader is plugged in or removed. The entries point into leser,
            // which must stay unchanged until the call returns.
            std::vector<SCARD_READERSTATE> status(leser.size() + 1);
            for (size_t i = 0; i < leser.size(); ++i) {
                status[i] = {};
                status[i].szReader = leser[i].c_str();
                const auto it = zustaende.find(leser[i]);
                // SCARD_STATE_UNAWARE makes the call return at once with the real state, so a card
                // that was already inserted at the start is noticed too.
                status[i].dwCurrentState = it == zustaende.end() ? SCARD_STATE_UNAWARE : it->second;
            }
            status.back() = {};
            status.back().szReader = pnp_leser;
            status.back().dwCurrentState = pnp_zustand;
            rv = SCardGetStatusChange(kontext, warte_ms, status.data(), DWORD(status.size()));
            // Nothing changed or a stop was asked for; the loop head checks the flag and the
            // readers are listed afresh.
            if (rv == SCARD_E_TIMEOUT || rv == SCARD_E_CANCELLED)
                continue;
            if (dienst_weg(rv)) {
                z->beobachterkontext = 0;
                SCardReleaseContext(kontext);
                kontext = 0;
                continue;
            }
            if (rv != SCARD_S_SUCCESS) {
                // Other errors can return immediately, for example when a reader vanished after
                // the listing; the pause keeps the loop from spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            pnp_zustand = status.back().dwEventState;
            for (size_t i = 0; i < leser.size(); ++i) {
                const DWORD alt = status[i].dwCurrentState;
                // The changed bit only belongs to the answer; the rest is kept as the known state
                // for the next round.
                const DWORD neu = status[i].dwEventState & ~SCARD_STATE_CHANGED;
                zustaende[leser[i]] = neu;
                // A mute card does not count as inserted before, so one that begins to answer is
                // reported like a new card.
                const bool steckte = (alt & SCARD_STATE_PRESENT) && !(alt & SCARD_STATE_MUTE);
                const bool steckt = (neu & SCARD_STATE_PRESENT);
                const bool stumm = (neu & SCARD_STATE_MUTE);
                // pulled out and put in again between two rounds: still present,
                // but the reader's event counter (upper 16 bits) moved on
                const bool neu_eingesteckt =
                    steckt && (!steckte || (alt != SCARD_STATE_UNAWARE && (alt >> 16) != (neu >> 16)));
                // Three cases are reported: a card put in, a card pulled out, and a present card
                // that has just turned mute. For example, 0x00030020 followed by 0x00050020 shows
                // a card both times, but the counter went from 3 to 5, so it counts as newly
                // inserted.
                if (neu_eingesteckt || (steckte && !steckt) || (steckt && stumm && !(alt & SCARD_STATE_MUTE))) {
                    const int geraet = int(i);
                    const QString name = QString::fromStdString(leser[i]);
                    melden([geraet, name, steckt, stumm](TPcscKartenterminal* t) {
                        t->karte_gemeldet(geraet, name, steckt, stumm);
                    });
                }
            }
        }
        z->beobachterkontext = 0;
        if (kontext)
            SCardReleaseContext(kontext);
    });
}

void TPcscKartenterminal::watcher_meldung(const QString& schluessel, const QString& p1)
{
    status_melden(schluessel, p1, p1);
}

// Runs on the user-interface thread, as befehl does, so m_leser and m_geraet need no lock. The
// remembered reader is forgotten only when its own card leaves; with several readers the card
// reported last is the one used.
void TPcscKartenterminal::karte_gemeldet(int geraet, const QString& leser, bool steckt, bool stumm)
{
    // Any report may mean another card, and a handle opened for the previous one must not be used
    // for it.
    m_z->neu_verbinden = true;
    if (!steckt) {
        if (leser == m_leser) {
            m_leser.clear();
            m_geraet = -1;
        }
        status_melden(QStringLiteral("CrdInsert"));
        return;
    }
    if (stumm) {
        status_melden(QStringLiteral("CrdInvalid"));
        return;
    }
    m_leser = leser;
    m_geraet = geraet;
    status_melden(QStringLiteral("CrdDetect"));
    status_melden(QStringLiteral("CrdValid"));
    Q_EMIT karte_aktiv(geraet);
}

// Blocks the caller for up to m_wartezeit_ms per block. Blocks are sent in order and the first
// failure ends the command, so a write that fails midway leaves the earlier blocks on the card. A
// length of 0 succeeds without touching the card.
TKartenantwort TPcscKartenterminal::befehl(const QString& text, const QByteArray& eingabe)
{
    const bool deutsch = sprache() == 0;
    if (!aktiv())
        return TKartenantwort::misserfolg(kartenterminal_statustext(sprache(), QStringLiteral("TerminalErr")));
    const TKartenbefehl b = kartenbefehl_lesen(text);
    if (b.art == TKartenbefehl::Art::unbekannt)
        return TKartenantwort::misserfolg(
            (deutsch ? QStringLiteral("Unbekannter Befehl: %1") : QStringLiteral("Unknown command: %1")).arg(text));
    if (b.art == TKartenbefehl::Art::schreiben && eingabe.size() != b.laenge)
        return TKartenantwort::misserfolg(
            (deutsch ? QStringLiteral("Falsche Datenlänge %1 für %2 Bytes") : QStringLiteral("Wrong data length %1 for %2 bytes"))
                .arg(eingabe.size())
                .arg(b.laenge));
    if (m_leser.isEmpty())
        return TKartenantwort::misserfolg(kartenterminal_statustext(sprache(), QStringLiteral("CrdInsert")));
    // A valid future that is not ready means the command thread is still stuck in an earlier call;
    // a new job would only queue up behind it.
    if (m_z->haengt.valid() && m_z->haengt.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return TKartenantwort::misserfolg(deutsch ? QStringLiteral("Das Terminal antwortet nicht.")
                                                  : QStringLiteral("The terminal does not answer."));

    const std::string leser = m_leser.toStdString();
    QByteArray gelesen;
    for (int i = 0; i < b.laenge || (b.laenge == 0 && i == 0); i += m_block) {
        if (b.laenge == 0)
            break;
        const int n = qMin(m_block, b.laenge - i);
        const int adresse = b.adresse + i;
        // The APDU is FF, then B0 to read or D6 to write, the address with its high byte first,
        // and the block length; written data follows. Address 300 is 0x012C and gives the bytes 01
        // and 2C.
        QByteArray apdu;
        apdu.append(char(0xFF));
        apdu.append(char(b.art == TKartenbefehl::Art::lesen ? 0xB0 : 0xD6));
        apdu.append(char((adresse >> 8) & 0xFF));
        apdu.append(char(adresse & 0xFF));
        apdu.append(char(n));
        if (b.art == TKartenbefehl::Art::schreiben)
            apdu.append(eingabe.mid(i, n));

        // Shared because std::function needs a copyable job and a promise can only be moved. The
        // job also keeps it alive when this call has given up waiting, so a late answer still has
        // a place to go.
        auto versprechen = std::make_shared<std::promise<TRohantwort>>();
        std::future<TRohantwort> zukunft = versprechen->get_future();
        auto z = m_z;
        {
            std::lock_guard<std::mutex> sperre(z->mutex);
            z->auftraege.push_back([z, leser, apdu, versprechen] { versprechen->set_value(z->senden(leser, apdu)); });
        }
        z->cv.notify_one();
        if (zukunft.wait_for(std::chrono::milliseconds(m_wartezeit_ms)) != std::future_status::ready) {
            // later commands are refused at once until this one has come back
            m_z->haengt = std::move(zukunft);
            return TKartenantwort::misserfolg(deutsch ? QStringLiteral("Das Terminal antwortet nicht.")
                                                      : QStringLiteral("The terminal does not answer."));
        }
        const TRohantwort a = zukunft.get();
        if (a.rv != SCARD_S_SUCCESS)
            return TKartenantwort::misserfolg(pcsc_text(a.rv));
        if (a.daten.size() < 2)
            return TKartenantwort::misserfolg(deutsch ? QStringLiteral("Leere Antwort der Karte")
                                                      : QStringLiteral("Empty answer of the card"));
        // The last two bytes are the card's status, and 90 00 means success. Anything else is
        // shown in hexadecimal.
        const QByteArray sw = a.daten.right(2);
        if (sw != QByteArray("\x90\x00", 2))
            return TKartenantwort::misserfolg(
                (deutsch ? QStringLiteral("Die Karte meldet %1") : QStringLiteral("The card answers %1"))
                    .arg(QString::fromLatin1(sw.toHex().toUpper())));
        if (b.art == TKartenbefehl::Art::lesen) {
            gelesen.append(a.daten.left(a.daten.size() - 2));
        } else {
            // Percentage of bytes written so far. With a length of 255 and blocks of 16, the first
            // block reports 1600 / 255 = 6, and the last, 15 bytes from offset 240, reports 100.
            Q_EMIT fortschritt(qMax(0, m_geraet), (i + n) * 100 / b.laenge);
        }
    }
    return TKartenantwort::erfolg(gelesen);
}
