/*
 * Finds SANE devices, acquires one picture from a chosen one, and scales and stores pictures as
 * BMP files. foto_aufnehmen leads to a detached thread that runs aufnehmen, while the caller waits
 * on a future; the two share a TAufnahme for the result and a TSaneSitzung that keeps SANE
 * initialised until its last holder lets go. The SANE work goes through mit_spaeter_bibliothek, so
 * a library that cannot be loaded comes back as an error text. foto_einpassen and foto_speichern
 * work on the image alone and are separate steps.
 */
#include "members/fotoaufnahme.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <sane/sane.h>

#include "core/dienste.h"
#include "core/spaetbibliothek.h"
#include "members/mitglieder.h"

namespace {
QString sane_text(SANE_Status s)
{
    return QString::fromLatin1(sane_strstatus(s));
}

// One SANE session for the lifetime of the object.
struct TSaneSitzung
{
    SANE_Status status;
    TSaneSitzung()
    {
        SANE_Int version = 0;
        status = sane_init(&version, nullptr);
    }
    // sane_exit belongs only to a successful sane_init. With a shared session it runs when the
    // last owner goes, which after a timeout can be the scanning thread.
    ~TSaneSitzung()
    {
        if (status == SANE_STATUS_GOOD)
            sane_exit();
    }
};

// Only griff is used by both threads while the scan runs, so only it is atomic. bild and fehler
// are read by the waiting side once the future is ready, which orders the accesses.
struct TAufnahme
{
    std::atomic<SANE_Handle> griff{nullptr};
    std::optional<QImage> bild;
    QString fehler;
};

// Runs on its own thread: open, read every frame, close.
void aufnehmen(const QString& geraet, const std::shared_ptr<TAufnahme>& a)
{
    SANE_Handle h = nullptr;
    SANE_Status s = sane_open(geraet.toLocal8Bit().constData(), &h);
    if (s != SANE_STATUS_GOOD) {
        a->fehler = sane_text(s);
        return;
    }
    // From here on a timeout in mit_sane_aufnehmen can find the handle and cancel the scan.
    a->griff = h;
    QImage bild;
    int rot_gruen_blau = 0; // frames of a three-pass scan seen so far
    for (;;) {
        s = sane_start(h);
        if (s != SANE_STATUS_GOOD)
            break;
        SANE_Parameters p{};
        s = sane_get_parameters(h, &p);
        if (s != SANE_STATUS_GOOD)
            break;
        const bool einfarbig = p.format == SANE_FRAME_GRAY;
        const bool farbig = p.format == SANE_FRAME_RGB;
        const bool kanal = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
        if (!(einfarbig || farbig || kanal) || !(p.depth == 8 || (p.depth == 1 && einfarbig))
            || p.pixels_per_line <= 0 || p.bytes_per_line <= 0) {
            a->fehler = QStringLiteral("Unsupported picture format");
            s = SANE_STATUS_UNSUPPORTED;
            break;
        }
        QByteArray daten;
        SANE_Byte puffer[32768];
        // sane_read hands out a frame in pieces and reports its normal end as SANE_STATUS_EOF; any
        // other status ends the whole scan below.
        for (;;) {
            SANE_Int n = 0;
            s = sane_read(h, puffer, sizeof(puffer), &n);
            if (s != SANE_STATUS_GOOD)
                break;
            daten.append(reinterpret_cast<const char*>(puffer), n);
            if (daten.size() > 256 * 1024 * 1024) { // a picture, not a flood
                s = SANE_STATUS_NO_MEM;
                break;
            }
        }
        if (s != SANE_STATUS_EOF)
            break;
        const int breite = p.pixels_per_line;
        // Counted from the bytes received, since SANE may give the number of lines as unknown.
        // 60000 bytes at 300 per line make 200 lines; an incomplete last line falls away.
        const int zeilen = int(daten.size() / p.bytes_per_line);
        if (zeilen <= 0) {
            s = SANE_STATUS_IO_ERROR;
            break;
        }
        if (bild.isNull())
            bild = QImage(breite, zeilen, QImage::Format_RGB32);
        // A later frame of a three-pass scan may differ in size from the first, which fixed the
        // size of bild; the smaller measure keeps the writes inside it.
        for (int y = 0; y < qMin(zeilen, bild.height()); ++y) {
            const uchar* z = reinterpret_cast<const uchar*>(daten.constData()) + qsizetype(y) * p.bytes_per_line;
            QRgb* ziel = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < qMin(breite, bild.width()); ++x) {
                if (farbig) {
                    ziel[x] = qRgb(z[3 * x], z[3 * x + 1], z[3 * x + 2]);
                } else if (einfarbig) {
                    // 1 bit: set means black
                    const int g = p.depth == 8 ? z[x] : ((z[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255);
                    // At 1 bit the leftmost pixel is the highest bit: x = 10 reads byte 1 shifted
                    // right by 5.
                    ziel[x] = qRgb(g, g, g);
                } else {
                    // A one-colour frame replaces its own component and keeps the other two from
                    // the pixel.
                    const QRgb alt = ziel[x];
                    const int v = z[x];
                    ziel[x] = p.format == SANE_FRAME_RED     ? qRgb(v, qGreen(alt), qBlue(alt))
                              : p.format == SANE_FRAME_GREEN ? qRgb(qRed(alt), v, qBlue(alt))
                                                             : qRgb(qRed(alt), qGreen(alt), v);
                }
            }
        }
        if (kanal)
            ++rot_gruen_blau;
        // Three colour frames complete a picture even if none of them is marked as the last.
        if (p.last_frame || rot_gruen_blau >= 3)
            break;
    }
    // Also called after a complete picture, to end the scan. griff is cleared before the close, so
    // a timeout that looks from then on finds null and not a closed handle.
    sane_cancel(h);
    a->griff = nullptr;
    sane_close(h);
    // A complete picture arrives here with SANE_STATUS_EOF from its last read. A text set earlier,
    // such as the one for an unsupported format, wins over the general text of the status.
    if ((s == SANE_STATUS_EOF || s == SANE_STATUS_GOOD) && !bild.isNull())
        a->bild = bild;
    else if (a->fehler.isEmpty())
        a->fehler = sane_text(s);
}
}

namespace {
// The names are copied into QStrings, because the list belongs to SANE and sitzung ends on return.
// An empty result with fehler untouched means that no device was found.
std::vector<TFotogeraet> mit_sane_suchen(QString* fehler)
{
    std::vector<TFotogeraet> geraete;
    TSaneSitzung sitzung;
    if (sitzung.status != SANE_STATUS_GOOD) {
        if (fehler)
            *fehler = sane_text(sitzung.status);
        return geraete;
    }
    const SANE_Device** liste = nullptr;
    const SANE_Status s = sane_get_devices(&liste, SANE_TRUE);
    if (s != SANE_STATUS_GOOD) {
        if (fehler)
            *fehler = sane_text(s);
        return geraete;
    }
    for (int i = 0; liste && liste[i]; ++i) {
        const SANE_Device* d = liste[i];
        geraete.push_back({QString::fromLocal8Bit(d->name),
                           QStringLiteral("%1 %2 (%3)")
                               .arg(QString::fromLocal8Bit(d->vendor), QString::fromLocal8Bit(d->model),
                                    QString::fromLocal8Bit(d->type))});
    }
    return geraete;
}

// Waits up to wartezeit_ms, then cancels and gives the reader 5 more seconds, so a limit of 60000
// can take 65 seconds in all. A picture that arrives in that extra time is not returned.
std::optional<QImage> mit_sane_aufnehmen(const QString& geraet, QString* fehler, int wartezeit_ms)
{
    auto sitzung = std::make_shared<TSaneSitzung>();
    if (sitzung->status != SANE_STATUS_GOOD) {
        if (fehler)
            *fehler = sane_text(sitzung->status);
        return std::nullopt;
    }
    auto a = std::make_shared<TAufnahme>();
    std::promise<void> fertig;
    std::future<void> ende = fertig.get_future();
    // the thread holds its own share of the session and the result, so a
    // device that never finishes cannot take them away from under it
    std::thread([geraet, a, sitzung, f = std::move(fertig)]() mutable {
        // A load failure inside the thread is put into a->fehler, from where the waiting side
        // copies it.
        mit_spaeter_bibliothek([&] { aufnehmen(geraet, a); },
                               [&](const char* grund) { a->fehler = QString::fromLocal8Bit(grund); });
        f.set_value();
    }).detach();
    if (ende.wait_for(std::chrono::milliseconds(wartezeit_ms)) != std::future_status::ready) {
        if (SANE_Handle h = a->griff)
            sane_cancel(h); // allowed from another thread; the reader then ends
        if (ende.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            if (fehler)
                *fehler = QStringLiteral("The device does not answer.");
            return std::nullopt;
        }
        if (fehler)
            *fehler = QStringLiteral("The device does not answer.");
        return std::nullopt;
    }
    if (!a->bild && fehler)
        *fehler = a->fehler;
    return a->bild;
}

// A SANE library that cannot be loaded is reported as a device error.
template <class TErgebnisTyp>
TErgebnisTyp mit_sane(QString* fehler, const std::function<TErgebnisTyp()>& arbeit)
{
    // The fallback value is an empty list or no picture, the same as for a failing device.
    return mit_spaeter_bibliothek(arbeit, [fehler](const char* grund) {
        if (fehler)
            *fehler = QString::fromLocal8Bit(grund);
        return TErgebnisTyp{};
    });
}
}

std::vector<TFotogeraet> fotogeraete_suchen(QString* fehler)
{
    return mit_sane<std::vector<TFotogeraet>>(fehler, [fehler] { return mit_sane_suchen(fehler); });
}

std::optional<QImage> foto_aufnehmen(const QString& geraet, QString* fehler, int wartezeit_ms)
{
    return mit_sane<std::optional<QImage>>(fehler,
                                           [&] { return mit_sane_aufnehmen(geraet, fehler, wartezeit_ms); });
}

// groesse already has its final proportions, so scaled must not adjust them again. A null image
// has no size to work from and comes back as it is.
QImage foto_einpassen(const QImage& bild)
{
    if (bild.isNull())
        return bild;
    const QSize groesse = bildgroesse_einpassen(bild.size(), foto_breite, foto_hoehe);
    return bild.scaled(groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Writes bild at the size it has; fitting is up to the caller. QSaveFile replaces the target only
// in commit, which is reached only after a successful write, so an existing photo survives a
// failed one.
bool foto_speichern(const QImage& bild, const QString& ordner, const QString& dateiname, QString* fehler)
{
    if (!QDir().mkpath(ordner)) {
        if (fehler)
            *fehler = QStringLiteral("Cannot create %1").arg(ordner);
        return false;
    }
    QSaveFile datei(QDir(ordner).filePath(dateiname));
    if (!datei.open(QIODevice::WriteOnly)) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    QImageWriter schreiber(&datei, "bmp");
    if (!schreiber.write(bild) || !datei.commit()) {
        if (fehler)
            *fehler = schreiber.errorString().isEmpty() ? datei.errorString() : schreiber.errorString();
        return false;
    }
    return true;
}

// chop drops the last four characters unseen, so this relies on fotodateiname ending in a dot and
// three letters.
QString fotodatei_bmp(const QString& nachname, const QString& vorname)
{
    QString name = fotodateiname(nachname, vorname);
    name.chop(4);
    return name + QStringLiteral(".bmp");
}
