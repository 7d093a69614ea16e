#pragma once
// Light connections 1..40 as five cards of eight channels, the commands the
// dispatcher knows, the switching delay rule and the relay board's text.
#include <QByteArray>
#include <QtGlobal>

inline constexpr int anschluss_min = 1;
inline constexpr int anschluss_max = 40;
inline constexpr int kartenanzahl = 5;
inline constexpr int kanaele_je_karte = 8;

// befehl of modul_schalten
inline constexpr quint8 befehl_ein = 6;
inline constexpr quint8 befehl_aus = 7;
// the card's whole state byte (only the start-up restore of the USB cards)
inline constexpr quint8 befehl_setzen = 0x40;

// lichtgeraetetyp
inline constexpr int geraetetyp_usb = 0;
inline constexpr int geraetetyp_relaisboard = 4;

inline constexpr quint16 relaisboard_port = 17123;

inline bool anschluss_gueltig(int anschluss)
{
    return anschluss >= anschluss_min && anschluss <= anschluss_max;
}
// 1..5 for a valid connection
inline int karte_von(int anschluss)
{
    return (anschluss - 1) / kanaele_je_karte + 1;
}
// 1..8 for a valid connection
inline int kanal_von(int anschluss)
{
    return (anschluss - 1) % kanaele_je_karte + 1;
}
inline quint8 maske_von(int anschluss)
{
    return quint8(1u << (kanal_von(anschluss) - 1));
}
// The connection of card k (1..5), bit b (0..7).
inline int anschluss_von(int karte, int bit)
{
    return (karte - 1) * kanaele_je_karte + bit + 1;
}

// The delay before each command: the stored value when it lies in 5..1000 ms, else 10.
inline int schaltwartezeit_wirksam(int ms)
{
    return ms >= 5 && ms <= 1000 ? ms : 10;
}

// "SR 12 on" / "SR 25 off": no line end, one connection per command.
QByteArray relaisbefehl(int anschluss, bool ein);
