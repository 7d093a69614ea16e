/*
 * Lays out member labels on A4 sheets and draws them through a QPainter. platz turns a running
 * index into page, row and column, etikett_mm turns that into a rectangle in page millimetres, and
 * zeichnen shifts it by the margins and scales it to device pixels. seitenlayout, zeilen_pro_seite
 * and etikett_mm each derive the top margin from m_kopfabstand, so a change to that rule has to be
 * made in all three.
 */
#include "members/etiketten.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

TEtikettenbogen::TEtikettenbogen(std::vector<TMitgliedDaten> mitglieder, QString kopftext, QString firma,
                                 bool kopfabstand)
    : m_mitglieder(std::move(mitglieder))
    , m_kopftext(std::move(kopftext))
    , m_firma(std::move(firma))
    , m_kopfabstand(kopfabstand)
{
}

QPageLayout TEtikettenbogen::seitenlayout() const
{
    return a4_hochformat(QMarginsF(etikett::rand_links, m_kopfabstand ? etikett::rand_oben : 0.0,
                                   etikett::rand_rechts, etikett::rand_unten));
}

QString TEtikettenbogen::titel() const
{
    return QStringLiteral("Mitgliederetiketten");
}

// With head distance 297 - 12 - 13 = 272 mm remain, and 272 / 54 = 5.04 gives 5 rows; without it
// 284 / 54 = 5.26 gives 5 as well. qMax keeps the divisor in platz above zero.
int TEtikettenbogen::zeilen_pro_seite() const
{
    const double oben = m_kopfabstand ? etikett::rand_oben : 0.0;
    const double nutzbar = 297.0 - oben - etikett::rand_unten;
    // a hair of tolerance for the 0.1 mm steps of the layout
    return qMax(1, int(std::floor((nutzbar + 1e-6) / etikett::hoehe)));
}

// Fills row by row, left before right, for an index from 0. With 10 labels a page, index 13 gives
// page 1 and place 3 on it, so row 1 and column 1.
TEtikettenplatz TEtikettenbogen::platz(int index) const
{
    const int je_seite = 2 * zeilen_pro_seite();
    TEtikettenplatz p;
    p.seite = index / je_seite;
    const int auf_seite = index % je_seite;
    p.zeile = auf_seite / 2;
    p.spalte = auf_seite % 2;
    return p;
}

QRectF TEtikettenbogen::etikett_mm(int index) const
{
    const TEtikettenplatz p = platz(index);
    const double oben = m_kopfabstand ? etikett::rand_oben : 0.0;
    return QRectF(etikett::rand_links + p.spalte * (etikett::breite + etikett::spaltenabstand),
                  oben + p.zeile * etikett::hoehe, etikett::breite, etikett::hoehe);
}

int TEtikettenbogen::seitenanzahl() const
{
    if (m_mitglieder.empty())
        return 0;
    return platz(int(m_mitglieder.size()) - 1).seite + 1;
}

// The order is a contract with zeichnen, which picks the texts as t[0] to t[5].
QStringList TEtikettenbogen::etikett_texte(const TMitgliedDaten& m, const QString& kopftext, const QString& firma)
{
    const QString zwei = QStringLiteral("  ");
    return {kopftext, firma, m.Nachname + zwei + m.Vorname, m.Strasse + zwei + m.Hausnummer, m.PLZ + zwei + m.Ort,
            QString::number(m.Mitgliedsnummer)};
}

int TEtikettenbogen::zeichnen(QPainter& maler, QPagedPaintDevice& geraet)
{
    if (m_mitglieder.empty())
        return 0;
    // millimetres to device pixels; (0, 0) of the painter is the corner inside the margins
    const double mm = geraet.logicalDpiX() / 25.4;
    const QMarginsF raender = seitenlayout().margins(QPageLayout::Millimeter);
    // x, y and breite are millimetres, punkte is the font size. The metrics are taken for geraet,
    // so that height and elision fit its resolution; a text too long for breite ends in an
    // ellipsis.
    auto text = [&](double x, double y, double breite, double punkte, bool fett, const QString& t) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(punkte);
        f.setBold(fett);
        maler.setFont(f);
        const QFontMetricsF fm(f, &geraet);
        const QRectF r(x * mm, y * mm, breite * mm, fm.height() * 1.1);
        maler.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       fm.elidedText(t, Qt::ElideRight, r.width()));
    };
    int seite = 0;
    for (int i = 0; i < int(m_mitglieder.size()); ++i) {
        const TEtikettenplatz p = platz(i);
        // The device already stands on its first page, so newPage comes only when the page number
        // changes, for instance before the eleventh label.
        if (p.seite != seite) {
            geraet.newPage();
            seite = p.seite;
        }
        const QRectF e = etikett_mm(i).translated(-raender.left(), -raender.top());
        const double x = e.left(), y = e.top();
        const QStringList t = etikett_texte(m_mitglieder[size_t(i)], m_kopftext, m_firma);
        maler.setPen(Qt::black);
        text(x + 19.1, y + 4.2, etikett::breite - 19.1 - 1.0, 20, true, t[0]);
        text(x + 3.7, y + 19.1, etikett::breite - 3.7 - 1.0, 14, false, t[1]);
        // name and address stop before the number box
        const double adressbreite = 57.2 - 3.7 - 1.0;
        // 3.7 + 52.5 = 56.2, so the address lines end 1 mm before the box at 57.2.
        text(x + 3.7, y + 31.8, adressbreite, 12, false, t[2]);
        text(x + 3.7, y + 38.1, adressbreite, 12, false, t[3]);
        text(x + 3.7, y + 44.5, adressbreite, 12, false, t[4]);
        QPen rahmen(Qt::black);
        rahmen.setWidthF(0.3 * mm);
        maler.setPen(rahmen);
        maler.setBrush(Qt::NoBrush);
        maler.drawRect(QRectF((x + 57.2) * mm, (y + 24.9) * mm, 24.9 * mm, 24.9 * mm));
        // Back to the plain pen for the number, whose text ends 0.5 mm short of the box's right
        // edge: 59.8 + 21.8 = 81.6 against 82.1.
        maler.setPen(Qt::black);
        text(x + 59.8, y + 32.8, 24.9 - 2.6 - 0.5, 22, true, t[5]);
    }
    return seite + 1;
}
