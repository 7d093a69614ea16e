#include "core/bilder.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSaveFile>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
void kugel(QPainter& p, QPointF mitte, qreal r, const QColor& farbe, const QString& zahl = {})
{
    QRadialGradient g(mitte - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0, farbe.lighter(170));
    g.setColorAt(0.45, farbe);
    g.setColorAt(1, farbe.darker(190));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(mitte, r, r);
    if (!zahl.isEmpty()) {
        p.setBrush(Qt::white);
        p.drawEllipse(mitte, r * 0.5, r * 0.5);
        QFont f = p.font();
        f.setPixelSize(int(r * 0.7));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(mitte.x() - r, mitte.y() - r, 2 * r, 2 * r), Qt::AlignCenter, zahl);
    }
}
}

void billardtisch_malen(QPainter& p, const QRectF& rahmen)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal bande = rahmen.height() * 0.09;
    // wooden frame
    QLinearGradient holz(rahmen.topLeft(), rahmen.bottomLeft());
    holz.setColorAt(0, QColor(0x8a, 0x4b, 0x1f));
    holz.setColorAt(1, QColor(0x5a, 0x2d, 0x10));
    p.setPen(QPen(QColor(0x3a, 0x1c, 0x08), 1.5));
    p.setBrush(holz);
    p.drawRoundedRect(rahmen, bande * 0.8, bande * 0.8);
    // cloth
    const QRectF tuch = rahmen.adjusted(bande, bande, -bande, -bande);
    QRadialGradient filz(tuch.center(), tuch.width() * 0.7);
    filz.setColorAt(0, QColor(0x1f, 0x9d, 0x55));
    filz.setColorAt(1, QColor(0x0e, 0x6b, 0x35));
    p.setPen(Qt::NoPen);
    p.setBrush(filz);
    p.drawRect(tuch);
    // pockets
    p.setBrush(QColor(0x11, 0x11, 0x11));
    const qreal r = bande * 0.75;
    for (QPointF tasche : {tuch.topLeft(), tuch.topRight(), tuch.bottomLeft(), tuch.bottomRight(),
                           QPointF(tuch.center().x(), tuch.top()), QPointF(tuch.center().x(), tuch.bottom())})
        p.drawEllipse(tasche, r, r);
    // head string and spot
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    const qreal kopf = tuch.left() + tuch.width() * 0.25;
    p.drawLine(QPointF(kopf, tuch.top()), QPointF(kopf, tuch.bottom()));
    // balls: a rack and the cue ball
    const qreal kr = tuch.height() * 0.055;
    const QPointF spitze(tuch.left() + tuch.width() * 0.7, tuch.center().y());
    const QColor farben[] = {QColor(0xf2, 0xc2, 0x1b), QColor(0x1d, 0x4e, 0xd8), QColor(0xd9, 0x2b, 0x2b),
                             QColor(0x6a, 0x2c, 0x91), QColor(0xf0, 0x7b, 0x14), QColor(0x14, 0x7a, 0x3c),
                             QColor(0x80, 0x1b, 0x1b), QColor(0x15, 0x15, 0x15), QColor(0xf2, 0xc2, 0x1b),
                             QColor(0x1d, 0x4e, 0xd8)};
    int n = 0;
    for (int reihe = 0; reihe < 4; ++reihe)
        for (int i = 0; i <= reihe; ++i, ++n)
            kugel(p, spitze + QPointF(reihe * kr * 1.75, (i - reihe / 2.0) * kr * 2.02), kr, farben[n % 10]);
    kugel(p, QPointF(kopf - kr * 2, tuch.center().y() + kr), kr, QColor(0xf4, 0xf1, 0xe6));
    // cue
    QPen queue(QColor(0xd8, 0xb0, 0x6a), kr * 0.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(queue);
    p.drawLine(QPointF(kopf - kr * 3.4, tuch.center().y() + kr * 1.6),
               QPointF(rahmen.left() - bande * 0.2, rahmen.bottom() + bande * 0.4));
    p.restore();
}

void logo_malen(QPainter& p, const QRectF& rahmen)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = qMin(rahmen.height(), rahmen.width() / 2) / 2 * 0.9;
    kugel(p, QPointF(rahmen.left() + r * 1.05, rahmen.center().y()), r, QColor(0xf4, 0xf1, 0xe6));
    kugel(p, QPointF(rahmen.left() + r * 3.0, rahmen.center().y()), r, QColor(0x15, 0x15, 0x15), QStringLiteral("8"));
    p.restore();
}

namespace {
// Raised whenever a drawing of this file or of the main window changes, so
// pictures kept by an older version are drawn again.
constexpr int bildstand = 1;

// The picture's pixels as they are in memory, behind a small header: reading
// it back is a copy, where decoding an image file would first load the image
// plugins (about as dear as drawing the picture).
constexpr quint32 bildkennung = 0x43584231; // "CXB1"

void abbildung_freigeben(void* info)
{
    const auto* a = static_cast<const std::pair<void*, size_t>*>(info);
    munmap(a->first, a->second);
    delete a;
}

// The file is mapped, not read: the pixels stay pages of the file the system
// already holds, where reading them would first fault in as much fresh memory
// (each page of it dear on a virtual machine). Pictures are only replaced by
// renaming a new file over them, so the mapped one never shrinks.
QImage bild_lesen(const QString& datei, QSize groesse)
{
    struct TKopf
    {
        quint32 kennung, breite, hoehe, format, zeilenlaenge;
    };
    const QByteArray pfad = QFile::encodeName(datei);
    const int fd = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st{};
    void* basis = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size >= qint64(sizeof(TKopf)))
        basis = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (basis == MAP_FAILED)
        return {};
    const size_t laenge = size_t(st.st_size);
    TKopf kopf;
    std::memcpy(&kopf, basis, sizeof kopf);
    const QImage::Format format = QImage::Format(kopf.format);
    if (kopf.kennung != bildkennung || int(kopf.breite) != groesse.width() || int(kopf.hoehe) != groesse.height()
        || (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32)
        || kopf.zeilenlaenge != kopf.breite * 4
        || qint64(laenge) != qint64(sizeof kopf) + qint64(kopf.zeilenlaenge) * qint64(kopf.hoehe)) {
        munmap(basis, laenge);
        return {};
    }
    // read-only pixels: a picture that is drawn on is copied first, as any shared QImage
    return QImage(static_cast<const uchar*>(basis) + sizeof kopf, groesse.width(), groesse.height(),
                  qsizetype(kopf.zeilenlaenge), format, abbildung_freigeben, new std::pair<void*, size_t>(basis, laenge));
}

bool bild_schreiben(const QString& datei, QImage bild)
{
    if (bild.format() != QImage::Format_RGB32)
        bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile ausgabe(datei);
    if (!ausgabe.open(QIODevice::WriteOnly))
        return false;
    const quint32 kopf[] = {bildkennung, quint32(bild.width()), quint32(bild.height()), quint32(bild.format()),
                            quint32(bild.width() * 4)};
    ausgabe.write(reinterpret_cast<const char*>(kopf), sizeof kopf);
    for (int y = 0; y < bild.height(); ++y)
        ausgabe.write(reinterpret_cast<const char*>(bild.constScanLine(y)), bild.width() * 4);
    return ausgabe.commit();
}

QHash<QString, QPixmap>& bildablage()
{
    static QHash<QString, QPixmap> ablage;
    static const bool angemeldet = (ruecksetzer_anmelden([] { ablage.clear(); }), true);
    Q_UNUSED(angemeldet);
    return ablage;
}
}

QPixmap gespeichertes_bild(const QString& name, QSize groesse, const QString& merkmal,
                           const std::function<void(QPainter&)>& malen, bool durchsichtig)
{
    if (groesse.isEmpty())
        return {};
    const QByteArray kennung = QCryptographicHash::hash(
        (QString::number(bildstand) + QLatin1Char('|') + merkmal).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString schluessel = QStringLiteral("%1_%2x%3_%4")
                                   .arg(name)
                                   .arg(groesse.width())
                                   .arg(groesse.height())
                                   .arg(QString::fromLatin1(kennung))
                                   + (durchsichtig ? QString() : QStringLiteral("_voll"));
    QHash<QString, QPixmap>& ablage = bildablage();
    const auto gefunden = ablage.constFind(schluessel);
    if (gefunden != ablage.constEnd())
        return *gefunden;

    const QString ordner = QFileInfo(registry()->fileName()).absolutePath() + QStringLiteral("/Bilder");
    const QString datei = ordner + QLatin1Char('/') + schluessel + QStringLiteral(".bild");
    QPixmap bild;
    // a damaged file, or one of another size, is drawn again
    QImage gelesen = bild_lesen(datei, groesse);
    if (!gelesen.isNull()) {
        bild = QPixmap::fromImage(std::move(gelesen)); // takes the pixels over where the format allows
    } else {
        bild = QPixmap(groesse);
        if (durchsichtig)
            bild.fill(Qt::transparent);
        {
            QPainter p(&bild);
            malen(p);
        }
        // keeping it is a convenience: a folder that cannot be written only costs the next start the drawing
        if (QDir().mkpath(ordner))
            bild_schreiben(datei, bild.toImage());
    }
    ablage.insert(schluessel, bild);
    return bild;
}
