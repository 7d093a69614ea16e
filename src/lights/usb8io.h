#pragma once
// The calls of the USB 8-channel I/O cards' vendor library, behind an
// interface of our own: the program relies on exactly these six. There is
// no such library on Linux; the program uses TKeineUSB8IO (no cards), tests
// and demos the simulated library below.
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QtGlobal>

inline constexpr int usb_steckplaetze = 32;
inline constexpr int usb_kein_geraet = 255;
inline constexpr int usb_erste_kennung = 256; // card 1; card 5 is 260

class TUSB8IO
{
public:
    virtual ~TUSB8IO() = default;
    // slot 0..31, name "EZUSB"; the card identifier in the low 16 bits
    virtual int OpenDevice(int slot, const char* name, int a, int b) = 0;
    // 0: the last call on that slot succeeded
    virtual int GetDeviceError(int slot) = 0;
    virtual void SetDeviceEnabled(int slot, int ein) = 0;
    // hands the card one byte; the result is not used
    virtual int PB_ReadByte(int slot, quint8 wert) = 0;
    virtual void CloseDevice(int slot) = 0;
    virtual void CloseAllDevices() = 0;
};

// No vendor library: nothing can be opened.
class TKeineUSB8IO : public TUSB8IO
{
public:
    int OpenDevice(int, const char*, int, int) override { return 0; }
    int GetDeviceError(int) override { return 1; }
    void SetDeviceEnabled(int, int) override {}
    int PB_ReadByte(int, quint8) override { return 0; }
    void CloseDevice(int) override {}
    void CloseAllDevices() override {}
};

// Cards in memory: which slot holds which card, what each card was handed,
// and failures to inject. Safe to call from the switching thread while a
// test reads it.
class TSimulierteUSB8IO : public TUSB8IO
{
public:
    // puts a card with this identifier (256..260 for cards 1..5) into a slot
    void karte_einstecken(int slot, int kennung);
    void karte_ziehen(int slot);
    // the next calls on this slot fail (enabling and writing)
    void fehler_setzen(int slot, bool fehler);

    // the bytes handed to the card with this identifier, in order
    QList<quint8> uebergeben(int kennung) const;
    bool aktiviert(int slot) const;
    bool offen(int slot) const;
    // every call as text, e.g. "PB_ReadByte(0,4)"
    QStringList aufrufe() const;
    void protokoll_leeren();

    int OpenDevice(int slot, const char* name, int a, int b) override;
    int GetDeviceError(int slot) override;
    void SetDeviceEnabled(int slot, int ein) override;
    int PB_ReadByte(int slot, quint8 wert) override;
    void CloseDevice(int slot) override;
    void CloseAllDevices() override;

private:
    mutable QMutex m_sperre;
    QHash<int, int> m_karten;     // slot -> identifier
    QSet<int> m_offen;
    QSet<int> m_aktiviert;
    QSet<int> m_defekt;
    QHash<int, int> m_fehler;     // slot -> last error
    QHash<int, QList<quint8>> m_uebergeben; // identifier -> bytes
    QStringList m_aufrufe;
};

// The library the light start opens the cards with: TKeineUSB8IO until a
// simulated one is installed (tests, demos). Not owned.
TUSB8IO& usb8io();
void usb8io_setzen(TUSB8IO* bibliothek);
