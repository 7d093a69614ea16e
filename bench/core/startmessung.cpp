// Start-up of the program timed from outside, beside a bare Qt Widgets
// window, under an X server (xvfb-run): each program is started, and this
// process watches the X server for its main window to be mapped (visible) and
// for the first input event it answers. Answered means: a key event is sent
// to the window, followed by the window manager's ping; the ping's reply
// comes back only when the program's event loop has taken both in turn, so a
// window that is busy (housekeeping on its user-interface thread, say)
// answers late.
//
//   xvfb-run -a bench_startmessung --cuebrix <cuebrix> --leer <bench_leeres_fenster> [--laeufe 7]
//
// Runs, side by side and interleaved: the bare window; Cuebrix on an empty
// database; Cuebrix on a fresh copy of a five-year database (its first start,
// with the whole housekeeping backlog). Prints the medians and the ratios.
#include <xcb/xcb.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/datenbank.h"
#include "fuenfjahre.h"

extern char** environ;

namespace {
using Uhr = std::chrono::steady_clock;

double ms_seit(Uhr::time_point t0, Uhr::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - t0).count();
}

class TXServer
{
public:
    TXServer()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            throw std::runtime_error("no X server (run under xvfb-run)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // new top-level windows (substructure), and the ping replies, which Qt
        // sends to the root window for the structure listeners
        const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &maske);
        m_wm_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_loeschen = atom("WM_DELETE_WINDOW");
        m_net_wm_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_taste = taste_finden(0xffe1); // Shift_L: answered by every window, changes nothing
        xcb_flush(m_c);
    }
    ~TXServer() { xcb_disconnect(m_c); }

    std::string titel(xcb_window_t w)
    {
        for (auto [name, typ] : {std::pair{m_net_wm_name, m_utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                              xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t* r =
                xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, name, typ, 0, 256), nullptr);
            if (!r)
                continue;
            std::string t(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
            free(r);
            if (!t.empty())
                return t;
        }
        return {};
    }

    // a key press and release, then the ping that shows they were taken in
    void anstossen(xcb_window_t w)
    {
        for (uint8_t art : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t e{};
            e.response_type = art;
            e.detail = m_taste;
            e.time = XCB_CURRENT_TIME;
            e.root = m_root;
            e.event = w;
            e.child = XCB_NONE;
            e.event_x = e.event_y = e.root_x = e.root_y = 20;
            e.same_screen = 1;
            xcb_send_event(m_c, 0, w,
                           art == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&e));
        }
        protokollnachricht(w, m_ping);
    }
    void schliessen(xcb_window_t w) { protokollnachricht(w, m_loeschen); }

    bool ist_pingantwort(const xcb_client_message_event_t* e, xcb_window_t w) const
    {
        return e->type == m_wm_protocols && e->format == 32 && e->data.data32[0] == m_ping && e->data.data32[2] == w;
    }

    // the next event, or nullptr after the time-out
    xcb_generic_event_t* ereignis(int wartezeit_ms)
    {
        if (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            return e;
        pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
        ::poll(&p, 1, wartezeit_ms);
        return xcb_poll_for_event(m_c);
    }
    void flush() { xcb_flush(m_c); }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    xcb_keycode_t taste_finden(xcb_keysym_t gesucht)
    {
        const xcb_setup_t* s = xcb_get_setup(m_c);
        const int anzahl = s->max_keycode - s->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, s->min_keycode, uint8_t(anzahl)), nullptr);
        xcb_keycode_t gefunden = s->min_keycode;
        if (r) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
            for (int k = 0; k < anzahl; ++k)
                for (int j = 0; j < r->keysyms_per_keycode; ++j)
                    if (syms[k * r->keysyms_per_keycode + j] == gesucht) {
                        gefunden = xcb_keycode_t(s->min_keycode + k);
                        k = anzahl;
                        break;
                    }
            free(r);
        }
        return gefunden;
    }
    void protokollnachricht(xcb_window_t w, xcb_atom_t protokoll)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_wm_protocols;
        e.data.data32[0] = protokoll;
        e.data.data32[1] = XCB_CURRENT_TIME;
        e.data.data32[2] = w;
        xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_wm_protocols = 0, m_ping = 0, m_loeschen = 0, m_net_wm_name = 0, m_utf8 = 0;
    xcb_keycode_t m_taste = 0;
};

struct TLauf
{
    double sichtbar = -1; // ms from exec to the main window mapped
    double antwort = -1;  // ms from exec to the first answered input event
    double cpu = -1;      // processor time of all its threads until it answered (ms)
    double wartend = -1;  // time its threads were ready but waited for a processor (ms)
    double seitenfehler = -1; // page faults of its main thread until it answered
};

// Page faults of the main (user-interface) thread so far, minor and major: on
// a virtual machine each one costs microseconds, so they explain much of a
// start's time.
double seitenfehler(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray zeile = f.readAll();
    // the fields after the command name, which is in parentheses and may hold spaces
    const QList<QByteArray> teile = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    return teile.size() > 9 ? teile.at(7).toDouble() + teile.at(9).toDouble() : -1;
}

// Processor time and run-queue wait of every thread of a process so far, from
// the scheduler's own counters (nanoseconds): on a shared machine the clock
// depends on the load, the processor time hardly.
std::pair<double, double> prozesszeiten(pid_t pid)
{
    double cpu = 0, wartend = 0;
    const QDir aufgaben(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : aufgaben.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(aufgaben.filePath(tid + QStringLiteral("/schedstat")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> teile = f.readAll().simplified().split(' ');
        if (teile.size() >= 2) {
            cpu += teile.at(0).toDouble() / 1e6;
            wartend += teile.at(1).toDouble() / 1e6;
        }
    }
    return {cpu, wartend};
}

struct TProgramm
{
    QString pfad;
    QString titel;
    std::vector<std::string> umgebung; // NAME=value, added to this process's environment
};

pid_t starten(const TProgramm& p)
{
    std::vector<std::string> umgebung;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        const std::string name = s.substr(0, s.find('='));
        const bool ersetzt = std::any_of(p.umgebung.begin(), p.umgebung.end(),
                                         [&](const std::string& n) { return n.substr(0, n.find('=')) == name; });
        if (!ersetzt)
            umgebung.push_back(s);
    }
    umgebung.insert(umgebung.end(), p.umgebung.begin(), p.umgebung.end());
    std::vector<char*> zeiger;
    for (std::string& s : umgebung)
        zeiger.push_back(s.data());
    zeiger.push_back(nullptr);
    const QByteArray pfad = p.pfad.toLocal8Bit();
    char* argv[] = {const_cast<char*>(pfad.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, pfad.constData(), nullptr, nullptr, argv, zeiger.data()) != 0)
        throw std::runtime_error("cannot start " + pfad.toStdString());
    return pid;
}

bool warten_auf_ende(pid_t pid, int ms)
{
    const auto ende = Uhr::now() + std::chrono::milliseconds(ms);
    while (Uhr::now() < ende) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(5000);
    }
    return false;
}

TLauf messen(TXServer& x, const TProgramm& p)
{
    // events left over from the last run must not count
    while (xcb_generic_event_t* e = x.ereignis(0))
        free(e);
    TLauf lauf;
    const auto t0 = Uhr::now();
    const pid_t pid = starten(p);
    std::vector<xcb_window_t> ohne_titel;
    xcb_window_t fenster = 0;
    const auto frist = t0 + std::chrono::seconds(60);
    while (Uhr::now() < frist && lauf.antwort < 0) {
        xcb_generic_event_t* e = x.ereignis(1);
        const auto t = Uhr::now();
        if (e) {
            const uint8_t art = e->response_type & 0x7f;
            if (art == XCB_MAP_NOTIFY && !fenster) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                ohne_titel.push_back(m->window);
            } else if (art == XCB_CLIENT_MESSAGE && fenster
                       && x.ist_pingantwort(reinterpret_cast<xcb_client_message_event_t*>(e), fenster)) {
                lauf.antwort = ms_seit(t0, t);
                std::tie(lauf.cpu, lauf.wartend) = prozesszeiten(pid);
                lauf.seitenfehler = seitenfehler(pid);
            }
            free(e);
        }
        // a mapped window is the main window once it carries the title
        for (auto it = ohne_titel.begin(); !fenster && it != ohne_titel.end(); ++it)
            if (x.titel(*it) == p.titel.toStdString()) {
                fenster = *it;
                lauf.sichtbar = ms_seit(t0, t);
                x.anstossen(fenster);
            }
    }
    if (fenster)
        x.schliessen(fenster);
    if (!warten_auf_ende(pid, 20000)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return lauf;
}

double median(std::vector<double> w)
{
    if (w.empty())
        return -1;
    std::sort(w.begin(), w.end());
    return w.size() % 2 ? w[w.size() / 2] : (w[w.size() / 2 - 1] + w[w.size() / 2]) / 2;
}

// A program folder of its own with the per-user store set up as after the
// first start (the basic settings were shown), so no window of the first
// start gets in the way.
struct TOrdner
{
    QTemporaryDir wurzel;
    QString programm() const { return wurzel.filePath(QStringLiteral("programm")); }
    QString einstellungen() const { return wurzel.filePath(QStringLiteral("config")); }
    QString laufzeit() const { return wurzel.filePath(QStringLiteral("laufzeit")); }
    TOrdner()
    {
        QDir().mkpath(programm() + QStringLiteral("/Rudovavo"));
        QDir().mkpath(einstellungen() + QStringLiteral("/ORVANTIX"));
        QDir().mkpath(laufzeit());
        QFile::setPermissions(laufzeit(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings s(einstellungen() + QStringLiteral("/ORVANTIX/Cuebrix.conf"), QSettings::IniFormat);
        s.setValue(QStringLiteral("Basiseinstellungen_gezeigt"), true);
        s.setValue(QStringLiteral("Sprache"), 1);
        // the relay board is looked for on this machine only
        s.setValue(QStringLiteral("Fenster/frm_lichtsteuerung/ed_ipadresse.Text"), QStringLiteral("127.0.0.1"));
    }
    std::vector<std::string> umgebung() const
    {
        return {"QT_QPA_PLATFORM=xcb", "CUEBRIX_HOME=" + programm().toStdString(),
                "XDG_CONFIG_HOME=" + einstellungen().toStdString(), "XDG_RUNTIME_DIR=" + laufzeit().toStdString()};
    }
};

void datenbank_kopieren(const QString& vorlage, const QString& programmordner)
{
    const QString ziel = programmordner + QStringLiteral("/Rudovavo/Rudovavo.sqlite");
    for (const QString& rest : QStringList{ziel, ziel + QStringLiteral("-wal"), ziel + QStringLiteral("-shm")})
        QFile::remove(rest);
    if (!QFile::copy(vorlage, ziel))
        throw std::runtime_error("cannot copy the five-year database");
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("cuebrix"), QStringLiteral("the program"), QStringLiteral("pfad")});
    p.addOption({QStringLiteral("leer"), QStringLiteral("the bare window (bench_leeres_fenster)"), QStringLiteral("pfad")});
    p.addOption({QStringLiteral("laeufe"), QStringLiteral("runs of each (default 7)"), QStringLiteral("n")});
    p.addOption({QStringLiteral("faktor"), QStringLiteral("size of the five-year hall (default 1)"), QStringLiteral("f")});
    p.process(app);
    if (!p.isSet(QStringLiteral("cuebrix")) || !p.isSet(QStringLiteral("leer")))
        p.showHelp(2);
    const int laeufe = std::clamp(p.value(QStringLiteral("laeufe")).toInt(), 1, 100);
    const int n = p.isSet(QStringLiteral("laeufe")) ? laeufe : 7;
    const double faktor = p.isSet(QStringLiteral("faktor")) ? p.value(QStringLiteral("faktor")).toDouble() : 1.0;

    try {
        TXServer x;
        // the five-year hall, written once; every run starts on a fresh copy of it
        QTemporaryDir vorlage;
        std::printf("Fünf-Jahres-Datenbank wird erzeugt ...\n");
        std::fflush(stdout);
        const TFuenfjahreBericht b = fuenfjahre_erzeugen(vorlage.path(), QDateTime(QDate::currentDate(), QTime(12, 0)),
                                                         TFuenfjahreGroessen{}.skaliert(faktor));
        std::printf("  %lld Zeilen in %lld ms\n", static_cast<long long>(b.zeilen), static_cast<long long>(b.millisekunden));
        const QString fuenfjahre_datei = vorlage.filePath(QStringLiteral("Rudovavo/Rudovavo.sqlite"));

        TOrdner leer_ordner, leer_db, alt_db;
        const TProgramm leer{p.value(QStringLiteral("leer")), QStringLiteral("Leeres Fenster"), leer_ordner.umgebung()};
        const TProgramm cuebrix_leer{p.value(QStringLiteral("cuebrix")), QStringLiteral("Cuebrix"), leer_db.umgebung()};
        const TProgramm cuebrix_alt{p.value(QStringLiteral("cuebrix")), QStringLiteral("Cuebrix"), alt_db.umgebung()};

        // one start of each first: caches of fonts and libraries are warm for all alike
        messen(x, leer);
        messen(x, cuebrix_leer);
        std::vector<double> s[3], a[3], c[3], w[3], f[3];
        for (int i = 0; i < n; ++i) {
            const TLauf l0 = messen(x, leer);
            const TLauf l1 = messen(x, cuebrix_leer);
            datenbank_kopieren(fuenfjahre_datei, alt_db.programm());
            const TLauf l2 = messen(x, cuebrix_alt);
            for (auto [k, l] : {std::pair{0, l0}, std::pair{1, l1}, std::pair{2, l2}}) {
                if (l.sichtbar >= 0)
                    s[k].push_back(l.sichtbar);
                if (l.antwort >= 0) {
                    a[k].push_back(l.antwort);
                    c[k].push_back(l.cpu);
                    w[k].push_back(l.wartend);
                    f[k].push_back(l.seitenfehler);
                }
            }
            std::printf("  Lauf %d: leer %.0f/%.0f ms (CPU %.0f), Cuebrix leer %.0f/%.0f ms (CPU %.0f), "
                        "Cuebrix fünf Jahre %.0f/%.0f ms (CPU %.0f)\n",
                        i + 1, l0.sichtbar, l0.antwort, l0.cpu, l1.sichtbar, l1.antwort, l1.cpu, l2.sichtbar, l2.antwort,
                        l2.cpu);
            std::fflush(stdout);
        }
        const char* namen[] = {"leeres Qt-Fenster", "Cuebrix, leere Datenbank", "Cuebrix, fünf Jahre, erster Start"};
        const double basis_a = median(a[0]);
        const double leer_a = median(a[1]);
        const double basis_c = median(c[0]);
        std::printf("\nMedian von %d Läufen (ms ab exec)     sichtbar   antwortet   Verhältnis zum leeren Fenster"
                    "   CPU bis Antwort   Verhältnis   auf CPU gewartet   Seitenfehler des UI-Fadens\n",
                    n);
        for (int k = 0; k < 3; ++k)
            std::printf("%-36s %8.1f %10.1f   %.2fx %38.1f   %.2fx %14.1f %14.0f\n", namen[k], median(s[k]), median(a[k]),
                        basis_a > 0 ? median(a[k]) / basis_a : 0.0, median(c[k]),
                        basis_c > 0 ? median(c[k]) / basis_c : 0.0, median(w[k]), median(f[k]));
        std::printf("Fünf Jahre gegen leere Datenbank (antwortet): %.2fx\n", leer_a > 0 ? median(a[2]) / leer_a : 0.0);
        if (a[0].size() != size_t(n) || a[1].size() != size_t(n) || a[2].size() != size_t(n)) {
            std::fprintf(stderr, "some runs did not answer\n");
            return 1;
        }
    } catch (const TDatenbankfehler& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text()));
        return 1;
    } catch (const std::exception& f) {
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
    return 0;
}
