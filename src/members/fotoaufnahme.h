#pragma once
// Member photos from a scanner or camera through SANE. Any device SANE
// knows can deliver the picture; without one the window says "Twain is not
// installed." as it always has. One picture is acquired, fitted into
// 256 x 193 pixels and kept in the "Pictures" folder as surname + first
// name + ".bmp" (the format the picture chooser lists).
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

struct TFotogeraet
{
    QString name;         // SANE device name, e.g. "test:0"
    QString beschreibung; // vendor, model and type for the choice
};

// The devices SANE finds (local ones only; no network scanning).
std::vector<TFotogeraet> fotogeraete_suchen(QString* fehler = nullptr);

// Acquires one picture from the device, waiting at most `wartezeit_ms`.
// none (and fehler) when the device fails, gives an unsupported picture or
// does not finish in time.
std::optional<QImage> foto_aufnehmen(const QString& geraet, QString* fehler = nullptr, int wartezeit_ms = 60000);

inline constexpr int foto_breite = 256;
inline constexpr int foto_hoehe = 193;
// The picture fitted into 256 x 193 (aspect kept) and scaled to that size.
QImage foto_einpassen(const QImage& bild);

// Saves the fitted picture as <ordner>/<dateiname>; false and fehler when
// the folder or file cannot be written.
bool foto_speichern(const QImage& bild, const QString& ordner, const QString& dateiname, QString* fehler = nullptr);

// The file name of a member's photo (fotodateiname with ".bmp").
QString fotodatei_bmp(const QString& nachname, const QString& vorname);
