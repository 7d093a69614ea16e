#pragma once
// The member label sheet: A4 portrait, two columns of 84.4 x 54 mm labels,
// column gap 10 mm, margins top 12 (0 without head distance), bottom 13,
// left 15, right 16. Each label shows the headline, the hall's name, the
// member's name, street and town, and the member number in a box.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "core/bericht.h"
#include "members/mitglieder.h"

namespace etikett {
inline constexpr double breite = 84.4;
inline constexpr double hoehe = 54.0;
inline constexpr double spaltenabstand = 10.0;
inline constexpr double rand_oben = 12.0;
inline constexpr double rand_unten = 13.0;
inline constexpr double rand_links = 15.0;
inline constexpr double rand_rechts = 16.0;
}

// Where a label goes: page (from 0), row and column on it.
struct TEtikettenplatz
{
    int seite = 0;
    int zeile = 0;
    int spalte = 0;
    bool operator==(const TEtikettenplatz&) const = default;
};

class TEtikettenbogen : public TBericht
{
public:
    TEtikettenbogen(std::vector<TMitgliedDaten> mitglieder, QString kopftext, QString firma, bool kopfabstand = true);

    QPageLayout seitenlayout() const override;
    QString titel() const override;
    int zeichnen(QPainter& maler, QPagedPaintDevice& geraet) override;

    int zeilen_pro_seite() const;
    TEtikettenplatz platz(int index) const;
    // The label's rectangle in millimetres from the page's top left corner.
    QRectF etikett_mm(int index) const;
    int seitenanzahl() const;

    // The texts of one label, as drawn (headline, hall, name, street, town, number).
    static QStringList etikett_texte(const TMitgliedDaten& m, const QString& kopftext, const QString& firma);

private:
    std::vector<TMitgliedDaten> m_mitglieder;
    QString m_kopftext;
    QString m_firma;
    bool m_kopfabstand;
};
