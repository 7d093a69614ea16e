#include "lights/usbkarten.h"

bool TUSBKarte::schreiben(quint8 wert)
{
    m_bib->PB_ReadByte(geraet, wert);
    if (m_bib->GetDeviceError(geraet) == 0)
        return true;
    aktiv = false;
    schliessen();
    return false;
}

void TUSBKarte::aktivieren(bool ein)
{
    if (!ein) {
        aktiv = false;
        return;
    }
    if (geraet == usb_kein_geraet) {
        aktiv = false;
        return;
    }
    m_bib->SetDeviceEnabled(geraet, 1);
    if (m_bib->GetDeviceError(geraet) != 0) {
        aktiv = false;
        schliessen();
    } else {
        aktiv = true;
    }
}

void TUSBKarte::schliessen()
{
    if (geraet != usb_kein_geraet)
        m_bib->CloseDevice(geraet);
}

TMutter_USBKarten::TMutter_USBKarten(TUSB8IO& bibliothek) : m_bib(bibliothek)
{
    for (int i = 0; i < kartenanzahl; ++i)
        m_karten[size_t(i)] = std::make_unique<TUSBKarte>(bibliothek, usb_erste_kennung + i);
}

TMutter_USBKarten::~TMutter_USBKarten()
{
    try {
        m_bib.CloseAllDevices();
    } catch (...) {
        // the program is ending; nothing to tell
    }
}

void TMutter_USBKarten::karten_oeffnen()
{
    m_bib.CloseAllDevices();
    for (auto& k : m_karten) {
        k->geraet = usb_kein_geraet;
        k->aktiv = false;
    }
    for (int slot = 0; slot < usb_steckplaetze; ++slot) {
        const int kennung = m_bib.OpenDevice(slot, "EZUSB", 0, 0) & 0xFFFF;
        if (m_bib.GetDeviceError(slot) == 0 && kennung >= usb_erste_kennung
            && kennung < usb_erste_kennung + kartenanzahl) {
            // a later slot with the same identifier wins
            m_karten[size_t(kennung - usb_erste_kennung)]->geraet = slot;
        } else {
            m_bib.CloseDevice(slot);
        }
    }
}

bool TMutter_USBKarten::karten_aktivieren()
{
    bool alle = true;
    for (auto& k : m_karten) {
        if (k->geraet == usb_kein_geraet)
            continue;
        k->aktivieren(true);
        alle = alle && k->aktiv;
    }
    return alle;
}

TUSBKarte* TMutter_USBKarten::karte(int nummer)
{
    if (nummer < 1 || nummer > kartenanzahl)
        return nullptr;
    return m_karten[size_t(nummer - 1)].get();
}
