#pragma once
// Up to five USB 8-channel cards, found by the identifier the library
// reports for them (256..260 for cards 1..5).
#include <array>
#include <memory>

#include "lights/lichtanschluss.h"
#include "lights/usb8io.h"

class TUSBKarte
{
public:
    TUSBKarte(TUSB8IO& bibliothek, int kennung) : kennung(kennung), m_bib(&bibliothek) {}
    virtual ~TUSBKarte() = default;

    // true when the library accepted the byte; a card that fails is
    // disabled and its slot closed
    bool schreiben(quint8 wert);
    void aktivieren(bool ein);
    void schliessen();

    int geraet = usb_kein_geraet;
    int kennung;
    bool aktiv = false;

private:
    TUSB8IO* m_bib;
};

class TMutter_USBKarten
{
public:
    explicit TMutter_USBKarten(TUSB8IO& bibliothek);
    // closes every slot of the library
    virtual ~TMutter_USBKarten();

    void karten_oeffnen();
    // true when every found card is enabled
    bool karten_aktivieren();
    // card 1..5, nullptr for other numbers
    TUSBKarte* karte(int nummer);

private:
    TUSB8IO& m_bib;
    std::array<std::unique_ptr<TUSBKarte>, kartenanzahl> m_karten;
};
