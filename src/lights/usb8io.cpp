#include "lights/usb8io.h"

#include <QMutexLocker>

#include "core/ruecksetzen.h"

namespace {
TKeineUSB8IO keine_bibliothek;
TUSB8IO* aktuelle_bibliothek = &keine_bibliothek;
const bool angemeldet = (ruecksetzer_anmelden([] { aktuelle_bibliothek = &keine_bibliothek; }), true);
}

TUSB8IO& usb8io()
{
    return *aktuelle_bibliothek;
}

void usb8io_setzen(TUSB8IO* bibliothek)
{
    aktuelle_bibliothek = bibliothek ? bibliothek : &keine_bibliothek;
}

void TSimulierteUSB8IO::karte_einstecken(int slot, int kennung)
{
    QMutexLocker l(&m_sperre);
    m_karten.insert(slot, kennung);
}

void TSimulierteUSB8IO::karte_ziehen(int slot)
{
    QMutexLocker l(&m_sperre);
    m_karten.remove(slot);
    m_offen.remove(slot);
    m_aktiviert.remove(slot);
}

void TSimulierteUSB8IO::fehler_setzen(int slot, bool fehler)
{
    QMutexLocker l(&m_sperre);
    if (fehler)
        m_defekt.insert(slot);
    else
        m_defekt.remove(slot);
}

QList<quint8> TSimulierteUSB8IO::uebergeben(int kennung) const
{
    QMutexLocker l(&m_sperre);
    return m_uebergeben.value(kennung);
}

bool TSimulierteUSB8IO::aktiviert(int slot) const
{
    QMutexLocker l(&m_sperre);
    return m_aktiviert.contains(slot);
}

bool TSimulierteUSB8IO::offen(int slot) const
{
    QMutexLocker l(&m_sperre);
    return m_offen.contains(slot);
}

QStringList TSimulierteUSB8IO::aufrufe() const
{
    QMutexLocker l(&m_sperre);
    return m_aufrufe;
}

void TSimulierteUSB8IO::protokoll_leeren()
{
    QMutexLocker l(&m_sperre);
    m_aufrufe.clear();
    m_uebergeben.clear();
}

int TSimulierteUSB8IO::OpenDevice(int slot, const char* name, int a, int b)
{
    QMutexLocker l(&m_sperre);
    m_aufrufe << QStringLiteral("OpenDevice(%1,%2,%3,%4)").arg(slot).arg(QLatin1String(name)).arg(a).arg(b);
    if (!m_karten.contains(slot) || QByteArray(name) != "EZUSB") {
        m_fehler.insert(slot, 1);
        return 0;
    }
    m_offen.insert(slot);
    m_fehler.insert(slot, 0);
    return m_karten.value(slot);
}

int TSimulierteUSB8IO::GetDeviceError(int slot)
{
    QMutexLocker l(&m_sperre);
    m_aufrufe << QStringLiteral("GetDeviceError(%1)").arg(slot);
    return m_fehler.value(slot, 1);
}

void TSimulierteUSB8IO::SetDeviceEnabled(int slot, int ein)
{
    QMutexLocker l(&m_sperre);
    m_aufrufe << QStringLiteral("SetDeviceEnabled(%1,%2)").arg(slot).arg(ein);
    const bool geht = m_offen.contains(slot) && !m_defekt.contains(slot);
    m_fehler.insert(slot, geht ? 0 : 1);
    if (geht && ein)
        m_aktiviert.insert(slot);
}

int TSimulierteUSB8IO::PB_ReadByte(int slot, quint8 wert)
{
    QMutexLocker l(&m_sperre);
    m_aufrufe << QStringLiteral("PB_ReadByte(%1,%2)").arg(slot).arg(wert);
    const bool geht = m_aktiviert.contains(slot) && !m_defekt.contains(slot);
    m_fehler.insert(slot, geht ? 0 : 1);
    if (geht)
        m_uebergeben[m_karten.value(slot)].append(wert);
    return 0;
}

void TSimulierteUSB8IO::CloseDevice(int slot)
{
    QMutexLocker l(&m_sperre);
    m_aufrufe << QStringLiteral("CloseDevice(%1)").arg(slot);
    m_offen.remove(slot);
    m_aktiviert.remove(slot);
}

void TSimulierteUSB8IO::CloseAllDevices()
{
    QMutexLocker l(&m_sperre);
    m_aufrufe << QStringLiteral("CloseAllDevices()");
    m_offen.clear();
    m_aktiviert.clear();
}
