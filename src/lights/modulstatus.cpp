#include "lights/modulstatus.h"

#include <array>

#include "core/benachrichtiger.h"
#include "core/programmwerte.h"
#include "lights/lichtanschluss.h"

namespace {
std::array<quint8, kartenanzahl>& status()
{
    static std::array<quint8, kartenanzahl> bytes{};
    return bytes;
}
}

QString modulstatus_schluessel(int karte)
{
    return QStringLiteral("modul_%1").arg(karte);
}

quint8 modulstatus(int karte)
{
    if (karte < 1 || karte > kartenanzahl)
        return 0;
    return status()[size_t(karte - 1)];
}

void modulstatus_speichern(int karte, quint8 wert)
{
    if (karte < 1 || karte > kartenanzahl)
        return;
    status()[size_t(karte - 1)] = wert;
    registry()->setValue(modulstatus_schluessel(karte), int(wert));
    Q_EMIT benachrichtiger().modulstatus_geaendert(karte);
}

void modulstatus_laden()
{
    auto reg = registry();
    for (int karte = 1; karte <= kartenanzahl; ++karte) {
        bool ok = false;
        const int wert = reg->value(modulstatus_schluessel(karte)).toInt(&ok);
        status()[size_t(karte - 1)] = ok && wert >= 0 && wert <= 255 ? quint8(wert) : 0;
        Q_EMIT benachrichtiger().modulstatus_geaendert(karte);
    }
}

void modulstatus_leeren()
{
    status().fill(0);
    for (int karte = 1; karte <= kartenanzahl; ++karte)
        Q_EMIT benachrichtiger().modulstatus_geaendert(karte);
}

bool modulstatus_an(int anschluss)
{
    return anschluss_gueltig(anschluss) && (modulstatus(karte_von(anschluss)) & maske_von(anschluss)) != 0;
}
