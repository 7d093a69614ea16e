#pragma once
// Reads ESC/POS bytes back the way a receipt printer would act on them, so
// tests can check what a receipt prints without paper.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct TDruckeraktion
{
    QString art;        // "init", "codepage", "ausrichtung", "modus", "schublade", "schnitt", "vorschub", "text", "unbekannt"
    int a = 0, b = 0, c = 0;
    QString text;       // a printed line
    int modus = 0;      // ESC ! in force for the line
    int ausrichtung = 0;
};

inline QChar pc858_zurueck(unsigned char c)
{
    static const QHash<int, QChar> tafel = {{0x84, QChar(0xE4)}, {0x94, QChar(0xF6)}, {0x81, QChar(0xFC)},
                                            {0x8E, QChar(0xC4)}, {0x99, QChar(0xD6)}, {0x9A, QChar(0xDC)},
                                            {0xE1, QChar(0xDF)}, {0xD5, QChar(0x20AC)}, {0x82, QChar(0xE9)}};
    if (c >= 0x20 && c < 0x7f)
        return QLatin1Char(static_cast<char>(c));
    return tafel.value(c, QChar(0xFFFD));
}

inline std::vector<TDruckeraktion> escpos_lesen(const QByteArray& d)
{
    std::vector<TDruckeraktion> r;
    int modus = 0, ausrichtung = 0;
    QString zeile;
    auto byte = [&](qsizetype i) { return i < d.size() ? static_cast<unsigned char>(d[i]) : -1; };
    for (qsizetype i = 0; i < d.size();) {
        const unsigned char c = static_cast<unsigned char>(d[i]);
        if (c == 0x1b) {
            const int cmd = byte(i + 1);
            if (cmd == '@') { r.push_back({"init"}); modus = 0; ausrichtung = 0; i += 2; }
            else if (cmd == 't') { r.push_back({"codepage", byte(i + 2)}); i += 3; }
            else if (cmd == '!') { modus = byte(i + 2); i += 3; }
            else if (cmd == 'a') { ausrichtung = byte(i + 2); i += 3; }
            else if (cmd == 'p') { r.push_back({"schublade", byte(i + 2), byte(i + 3), byte(i + 4)}); i += 5; }
            else if (cmd == 'd') { r.push_back({"vorschub", byte(i + 2)}); i += 3; }
            else { r.push_back({"unbekannt", cmd}); i += 2; }
        } else if (c == 0x1d) {
            if (byte(i + 1) == 'V') {
                const int m = byte(i + 2);
                r.push_back({"schnitt", m, m >= 65 ? byte(i + 3) : 0});
                i += m >= 65 ? 4 : 3;
            } else {
                r.push_back({"unbekannt", byte(i + 1)});
                i += 2;
            }
        } else if (c == 0x0a) {
            TDruckeraktion a{"text"};
            a.text = zeile;
            a.modus = modus;
            a.ausrichtung = ausrichtung;
            r.push_back(a);
            zeile.clear();
            ++i;
        } else {
            zeile += pc858_zurueck(c);
            ++i;
        }
    }
    return r;
}

// The printed lines, each with its right text moved next to the left one by one blank.
inline QStringList gedruckte_zeilen(const std::vector<TDruckeraktion>& aktionen)
{
    QStringList r;
    for (const TDruckeraktion& a : aktionen)
        if (a.art == QLatin1String("text"))
            r << a.text.simplified();
    return r;
}
