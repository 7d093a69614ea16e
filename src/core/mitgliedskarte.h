#pragma once
// Member cards, as the card-reader window writes them and the player window
// reads them:
//   address  0, 20 bytes: the marker "membercardxxxxxxxxxx"
//   address 20, 10 bytes: the member number, decimal, "0" in front
//   address 30, 30 bytes: Nachname, right-aligned with blanks in front
//   address 60, 30 bytes: Vorname, likewise
// Texts are Latin-1 bytes (see kartentext_feld in core/kartenterminal.h).
#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr int mitgliedskarte_laenge = 90;
// What the player window reads: "Card,MemRead,20,70".
inline constexpr int mitgliedskarte_leselaenge = 70;
inline const QByteArray mitgliedskarte_kennung = QByteArrayLiteral("membercardxxxxxxxxxx");

// The 90 bytes written to a member card.
QByteArray mitgliedskarte_bauen(int mitgliedsnummer, const QString& nachname, const QString& vorname);

// What a card read says, in the order the player window checks it.
enum class TMitgliedskartenfehler {
    keiner,
    daten_ungueltig,   // fewer than 70 bytes came
    nummer_ungueltig,  // bytes 1..10 are not a whole number
    nicht_gefunden,    // no current member has that number
    name_falsch,       // surname or first name differ (exact, case counts)
};

struct TMitgliedskarte
{
    int mitgliedsnummer = 0;
    QString nachname; // trimmed
    QString vorname;  // trimmed
};

// Reads the 70 bytes from address 20; fehler says why the data is unusable.
std::optional<TMitgliedskarte> mitgliedskarte_lesen(const QByteArray& daten, TMitgliedskartenfehler* fehler = nullptr);

// Whether the card's names are the member's (both trimmed, exact).
bool mitgliedskarte_name_passt(const TMitgliedskarte& karte, const QString& nachname, const QString& vorname);

// The message for a refused card: German for language 0, English otherwise;
// the message about the number only under German (0) and English (1),
// empty otherwise.
QString mitgliedskarte_meldung(TMitgliedskartenfehler fehler, int sprache);
