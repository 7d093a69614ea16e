#include "lights/lichtschaltung.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "core/benachrichtiger.h"
#include "core/netzsenden.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"
#include "lights/modulstatus.h"
#include "lights/usbkarten.h"

QByteArray relaisbefehl(int anschluss, bool ein)
{
    return QByteArrayLiteral("SR ") + QByteArray::number(anschluss) + (ein ? QByteArrayLiteral(" on") : QByteArrayLiteral(" off"));
}

bool relaisadresse_gueltig(const QString& adresse)
{
    return ip_adresse_gueltig(adresse);
}

bool relaisboard_senden(const QString& host, quint16 port, const QByteArray& text, int limit_ms)
{
    // a numeric address only: the board is never looked up by name
    if (!ip_adresse_gueltig(host))
        return false;
    // closed in every case; a board that never reads does not keep us waiting
    return tcp_senden(host, port, text, limit_ms) == TSendeergebnis::gesendet;
}

TLichtschaltung::TLichtschaltung() = default;

TLichtschaltung::~TLichtschaltung()
{
    // at the very end of the program: stop the thread without announcing
    // anything (the notifier may be gone); the card manager was freed by the
    // light end, a library left to it now may be gone as well
    thread_stoppen();
    (void)m_usb.release();
}

void TLichtschaltung::licht_ein(int anschluss)
{
    einreihen(anschluss, true);
}

void TLichtschaltung::licht_aus(int anschluss)
{
    einreihen(anschluss, false);
}

bool TLichtschaltung::relaisboard_setzen(const QString& adresse, quint16 port)
{
    if (!relaisadresse_gueltig(adresse))
        return false;
    m_host = adresse.trimmed();
    m_port = port;
    return true;
}

void TLichtschaltung::relaisboard_vergessen()
{
    m_host.clear();
    m_port = relaisboard_port;
}

void TLichtschaltung::usb_karten_setzen(std::unique_ptr<TMutter_USBKarten> karten)
{
    std::unique_ptr<TMutter_USBKarten> alt;
    {
        QMutexLocker l(&m_usb_sperre);
        alt = std::move(m_usb);
        m_usb = std::move(karten);
    }
    // the old manager closes the library's slots outside the lock
}

bool TLichtschaltung::modul_schalten(quint8 befehl, int karte, quint8 maske, int geraetetyp, bool ein,
                                     int anschluss)
{
    Q_UNUSED(befehl); // the cards and the board take the byte or the text, not the command
    if (geraetetyp == geraetetyp_usb) {
        QMutexLocker l(&m_usb_sperre);
        TUSBKarte* k = m_usb ? m_usb->karte(karte) : nullptr;
        if (!k)
            return false;
        try {
            return k->schreiben(maske);
        } catch (...) {
            return false;
        }
    }
    if (geraetetyp == geraetetyp_relaisboard)
        return relaisboard_senden(m_host, m_port, relaisbefehl(anschluss, ein));
    return false;
}

void TLichtschaltung::einreihen(int anschluss, bool ein)
{
    const TProgrammwerte& w = programmwerte();
    TSchaltauftrag a;
    a.anschluss = anschluss;
    a.ein = ein;
    a.geraetetyp = w.lichtgeraetetyp;
    a.wartezeit_ms = schaltwartezeit_wirksam(w.schaltwartezeit);
    a.host = m_host;
    a.port = m_port;

    if (!m_thread) {
        m_abbruch.storeRelaxed(0);
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("Lichtschaltung"));
        m_sender = new QObject;
        m_sender->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
        m_thread->start();
    }
    ++m_offen;
    m_wartend[anschluss] += 1;
    Q_EMIT benachrichtiger().licht_geaendert(anschluss);
    // one thread, one queue: commands leave in the order they were given
    QMetaObject::invokeMethod(m_sender, [this, a] { ausfuehren(a); }, Qt::QueuedConnection);
}

void TLichtschaltung::ausfuehren(const TSchaltauftrag& a)
{
    // on the switching thread; a dropped command is not answered at all
    if (m_abbruch.loadRelaxed())
        return;
    bool erreicht = false;
    {
        QThread::msleep(ulong(a.wartezeit_ms));
        if (anschluss_gueltig(a.anschluss) && !m_abbruch.loadRelaxed()) {
            const int karte = karte_von(a.anschluss);
            const quint8 maske = maske_von(a.anschluss);
            if (a.geraetetyp == geraetetyp_relaisboard) {
                erreicht = relaisboard_senden(a.host, a.port, relaisbefehl(a.anschluss, a.ein));
            } else {
                erreicht = modul_schalten(a.ein ? befehl_ein : befehl_aus, karte, maske, a.geraetetyp, a.ein,
                                          a.anschluss);
            }
        }
    }
    QMetaObject::invokeMethod(this, [this, a, erreicht] { erledigt(a, erreicht); }, Qt::QueuedConnection);
}

void TLichtschaltung::erledigt(const TSchaltauftrag& a, bool erreicht)
{
    m_offen = qMax(0, m_offen - 1);
    if (int& n = m_wartend[a.anschluss]; --n <= 0)
        m_wartend.remove(a.anschluss);
    if (anschluss_gueltig(a.anschluss)) {
        if (erreicht) {
            const int karte = karte_von(a.anschluss);
            const quint8 maske = maske_von(a.anschluss);
            const quint8 alt = modulstatus(karte);
            m_bekannt.insert(a.anschluss);
            modulstatus_speichern(karte, a.ein ? quint8(alt | maske) : quint8(alt & ~maske));
        }
        const TLichtgeraetzustand neu =
            erreicht ? TLichtgeraetzustand::antwortet : TLichtgeraetzustand::antwortet_nicht;
        if (neu != m_zustand) {
            m_zustand = neu;
            Q_EMIT benachrichtiger().lichtgeraet_geaendert();
        }
    }
    Q_EMIT benachrichtiger().licht_geaendert(a.anschluss);
    Q_EMIT geschaltet(a.anschluss, a.ein, erreicht);
}

bool TLichtschaltung::warten_bis_erledigt(int max_ms)
{
    if (m_offen == 0) {
        modulstatus_sichern();
        return true;
    }
    QEventLoop schleife;
    QTimer frist;
    frist.setSingleShot(true);
    connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
    connect(this, &TLichtschaltung::geschaltet, &schleife, [this, &schleife] {
        if (m_offen == 0)
            schleife.quit();
    });
    frist.start(max_ms);
    schleife.exec();
    modulstatus_sichern();
    return m_offen == 0;
}

void TLichtschaltung::thread_stoppen()
{
    if (!m_thread)
        return;
    // what is still queued is dropped; the one running ends within its limits
    m_abbruch.storeRelaxed(1);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_sender = nullptr;
}

void TLichtschaltung::beenden(int max_ms)
{
    if (m_thread) {
        if (max_ms > 0)
            warten_bis_erledigt(max_ms);
        thread_stoppen();
        // answers already on their way are taken in; the dropped commands
        // never answer, so nothing waits for them any more
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        const QList<int> wartend = m_wartend.keys();
        m_wartend.clear();
        m_offen = 0;
        for (int n : wartend)
            Q_EMIT benachrichtiger().licht_geaendert(n);
    }
    modulstatus_sichern();
    usb_karten_setzen(nullptr);
}

void TLichtschaltung::karte_bekannt(int karte)
{
    for (int bit = 0; bit < kanaele_je_karte; ++bit)
        m_bekannt.insert(anschluss_von(karte, bit));
    Q_EMIT benachrichtiger().modulstatus_geaendert(karte);
}

void TLichtschaltung::zustand_zuruecksetzen()
{
    m_bekannt.clear();
    if (m_zustand != TLichtgeraetzustand::unbekannt) {
        m_zustand = TLichtgeraetzustand::unbekannt;
        Q_EMIT benachrichtiger().lichtgeraet_geaendert();
    }
}

TLichtschaltung& lichtschaltung()
{
    static TLichtschaltung dienst;
    return dienst;
}

namespace {
// back to a fresh start: no thread, no cards, no board, nothing known
const bool zuruecksetzen_angemeldet = (ruecksetzer_anmelden([] {
                                           TLichtschaltung& s = lichtschaltung();
                                           s.beenden(0);
                                           s.zustand_zuruecksetzen();
                                           s.relaisboard_vergessen();
                                           modulstatus_leeren();
                                       }),
                                       true);
}
