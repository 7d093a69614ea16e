#include "lights/modulstatus.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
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

// Cards whose byte is not yet in the store. Writing the store costs a file
// write each time; the answers of several commands that arrive together are
// stored with one.
std::array<bool, kartenanzahl> ungesichert{};
bool sichern_geplant = false;
}

void modulstatus_sichern()
{
    sichern_geplant = false;
    if (std::none_of(ungesichert.begin(), ungesichert.end(), [](bool b) { return b; }))
        return;
    auto reg = registry();
    for (int karte = 1; karte <= kartenanzahl; ++karte) {
        if (ungesichert[size_t(karte - 1)])
            reg->setValue(modulstatus_schluessel(karte), int(status()[size_t(karte - 1)]));
        ungesichert[size_t(karte - 1)] = false;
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
    ungesichert[size_t(karte - 1)] = true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (!sichern_geplant) {
            sichern_geplant = true;
            QTimer::singleShot(0, app, [] { modulstatus_sichern(); });
        }
    } else {
        modulstatus_sichern();
    }
    Q_EMIT benachrichtiger().modulstatus_geaendert(karte);
}

void modulstatus_laden()
{
    modulstatus_sichern();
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
    ungesichert.fill(false);
    for (int karte = 1; karte <= kartenanzahl; ++karte)
        Q_EMIT benachrichtiger().modulstatus_geaendert(karte);
}

bool modulstatus_an(int anschluss)
{
    return anschluss_gueltig(anschluss) && (modulstatus(karte_von(anschluss)) & maske_von(anschluss)) != 0;
}
