#pragma once
// The floor switches table lights through this small interface. The light
// devices (relay board, USB cards) install their implementation at start-up;
// until then switching does nothing.

// Whether the device answered its last command (unknown before the first).
enum class TLichtgeraetzustand { unbekannt, antwortet, antwortet_nicht };

class TLichtgeraet
{
public:
    virtual ~TLichtgeraet() = default;
    // Switch one light connection (1..40). Must not throw and must not keep
    // the counter waiting for the device: the counter goes on.
    virtual void licht_ein(int anschluss) = 0;
    virtual void licht_aus(int anschluss) = 0;
    // Announced through benachrichtiger().lichtgeraet_geaendert().
    virtual TLichtgeraetzustand zustand() const { return TLichtgeraetzustand::unbekannt; }
};

class TKeinLichtgeraet : public TLichtgeraet
{
public:
    void licht_ein(int) override {}
    void licht_aus(int) override {}
};

TLichtgeraet& lichtgeraet();
// Installs a device (not owned); nullptr goes back to the do-nothing one.
void lichtgeraet_setzen(TLichtgeraet* geraet);
