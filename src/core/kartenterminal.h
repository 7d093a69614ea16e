#pragma once
// The card terminal at the counter: a reader and writer of memory cards.
// Member cards put a member on a table, staff cards log a user in, and the
// card-reader window writes both. Windows talk to whatever terminal is
// installed through kartenterminal(); the program installs the PC/SC one at
// start-up when the card-reader flags say so, tests install the simulated one.
//
// Commands are the text commands the program has always sent:
//   "Card,MemRead,<address>,<length>"   -> <length> bytes of card memory
//   "Card,MemWrite,<address>,<length>"  with <length> input bytes
// Every command waits a bounded time; the counter never hangs on a terminal.
//
// The staff card layout and its secret live in core/angestelltenkarte.h.
#include <QByteArray>
#include <QObject>
#include <QString>

// The outcome of one command: the bytes read, or the reason it failed.
struct TKartenantwort
{
    QByteArray daten;
    QString fehler; // empty on success; the terminal's own text otherwise

    bool ok() const { return fehler.isEmpty(); }
    static TKartenantwort erfolg(QByteArray daten = {}) { return {std::move(daten), {}}; }
    static TKartenantwort misserfolg(const QString& fehler) { return {{}, fehler}; }
};

// A parsed terminal command.
struct TKartenbefehl
{
    enum class Art { unbekannt, lesen, schreiben };
    Art art = Art::unbekannt;
    int adresse = 0;
    int laenge = 0;
};
// Parses "Card,MemRead,a,n" and "Card,MemWrite,a,n" (a, n decimal, a + n
// within the 256 bytes of a memory card); anything else is Art::unbekannt.
TKartenbefehl kartenbefehl_lesen(const QString& text);

inline constexpr int kartenspeicher_groesse = 256;
// The longest input or output of a single command.
inline constexpr int kartenbefehl_hoechstlaenge = 255;

// Texts on cards are single bytes of ISO 8859-1 (Latin-1): umlauts are one
// byte each (ü = 0xFC). Right-aligned in a field of `laenge` bytes, padded
// with blanks in front; a longer text keeps its last characters. Characters
// outside Latin-1 become '?'.
QByteArray kartentext_feld(const QString& text, int laenge);
// Reads a field back: Latin-1, blanks around removed.
QString kartentext_lesen(const QByteArray& feld);

// The status texts of the terminal, by key ("CrdDetect", "CrdInsert",
// "CrdInvalid", "CrdLocked", "CrdReady", "CrdValid", "Progress", "Search",
// "SearchFail", "SearchOK", "TerminalErr", "TerminalTyp"); #1 and #2 are
// replaced by the arguments. German for language 0, English otherwise.
QString kartenterminal_statustext(int sprache, const QString& schluessel, const QString& p1 = {},
                                  const QString& p2 = {});

class TKartenterminal : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts or stops watching the terminal. While active, the terminal
    // looks for a reader, detects cards and reports them with karte_aktiv.
    // A terminal that cannot be reached at all (no card service) stays
    // inactive and says so in its status.
    virtual void aktiv_setzen(bool aktiv) = 0;
    virtual bool aktiv() const = 0;

    // Language of the status texts: 0 German, anything else English.
    void sprache_setzen(int sprache) { m_sprache = sprache; }
    int sprache() const { return m_sprache; }

    // The last status text (also sent with status_geaendert).
    QString status() const { return m_status; }

    // Sends one command to the card in the terminal and waits for it, at
    // most a few seconds. Input and output have at most 255 bytes.
    virtual TKartenantwort befehl(const QString& text, const QByteArray& eingabe = {}) = 0;

Q_SIGNALS:
    // A card was inserted and is ready (device index of the reader).
    void karte_aktiv(int geraet);
    // Progress of a running command, in percent.
    void fortschritt(int geraet, int prozent);
    void status_geaendert(const QString& text);

protected:
    // Sets the status text by key (see kartenterminal_statustext) and announces it.
    void status_melden(const QString& schluessel, const QString& p1 = {}, const QString& p2 = {});

private:
    int m_sprache = 0;
    QString m_status;
};

// No terminal installed: activating reports that no terminal was found and
// leaves it inactive, every command fails with the terminal error text.
class TKeinKartenterminal : public TKartenterminal
{
    Q_OBJECT
public:
    using TKartenterminal::TKartenterminal;
    void aktiv_setzen(bool aktiv) override;
    bool aktiv() const override { return false; }
    TKartenantwort befehl(const QString& text, const QByteArray& eingabe = {}) override;
};

// A terminal in memory with one card slot holding 256 bytes, for tests and
// demonstrations. Inserting a card while active announces karte_aktiv.
class TSimuliertesKartenterminal : public TKartenterminal
{
    Q_OBJECT
public:
    using TKartenterminal::TKartenterminal;

    void aktiv_setzen(bool aktiv) override;
    bool aktiv() const override { return m_aktiv; }
    TKartenantwort befehl(const QString& text, const QByteArray& eingabe = {}) override;

    // A card with this memory (shorter contents are filled up with 0xFF).
    void karte_einstecken(const QByteArray& inhalt = QByteArray(kartenspeicher_groesse, char(0xFF)));
    void karte_entfernen();
    bool karte_steckt() const { return m_karte_steckt; }
    QByteArray speicher() const { return m_speicher; }

    // The card is pulled out after this many more bytes have been written
    // (-1: never); the write then fails part-way like a real one.
    void entfernen_nach_bytes(int bytes) { m_entfernen_nach = bytes; }
    // Every command text sent, in order.
    QStringList befehle;

private:
    bool m_aktiv = false;
    bool m_karte_steckt = false;
    int m_entfernen_nach = -1;
    QByteArray m_speicher = QByteArray(kartenspeicher_groesse, char(0xFF));
};

// The installed terminal; a TKeinKartenterminal until one is installed.
TKartenterminal& kartenterminal();
// Installs a terminal (not owned); nullptr goes back to "no terminal".
void kartenterminal_setzen(TKartenterminal* terminal);
