/*
 * Carries text commands to a card terminal and turns its states into status texts. A command is
 * parsed and range-checked first, and the simulated terminal then reads or writes its 256 bytes of
 * memory by the parsed address and length. State changes go through status_melden, which stores
 * the text and signals it, while karte_aktiv follows once an active terminal has a card. Callers
 * reach the current terminal through one shared pointer, with a terminal that refuses every
 * command standing in while none is set.
 */
#include "core/kartenterminal.h"

#include <QHash>
#include <QStringList>

// The result is filled in only after the checks pass, so a refused text comes back as
// Art::unbekannt with address and length 0.
TKartenbefehl kartenbefehl_lesen(const QString& text)
{
    TKartenbefehl b;
    const QStringList teile = text.trimmed().split(QLatin1Char(','));
    if (teile.size() != 4 || teile[0].compare(QLatin1String("Card"), Qt::CaseInsensitive) != 0)
        return b;
    bool ok_a = false, ok_n = false;
    const int adresse = teile[2].trimmed().toInt(&ok_a);
    const int laenge = teile[3].trimmed().toInt(&ok_n);
    // Both limits count: "Card,MemRead,20,70" ends at 90 and passes, "Card,MemRead,250,10" would
    // end at 260 and is refused, and a length of 256 is refused even from address 0.
    if (!ok_a || !ok_n || adresse < 0 || laenge < 0 || laenge > kartenbefehl_hoechstlaenge
        || adresse + laenge > kartenspeicher_groesse)
        return b;
    const QString art = teile[1].trimmed();
    if (art.compare(QLatin1String("MemRead"), Qt::CaseInsensitive) == 0)
        b.art = TKartenbefehl::Art::lesen;
    else if (art.compare(QLatin1String("MemWrite"), Qt::CaseInsensitive) == 0)
        b.art = TKartenbefehl::Art::schreiben;
    else
        return b;
    b.adresse = adresse;
    b.laenge = laenge;
    return b;
}

QByteArray kartentext_feld(const QString& text, int laenge)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // One byte per UTF-16 unit keeps the field width countable; a character stored as a surrogate
    // pair therefore gives two question marks.
    for (const QChar c : text)
        bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    if (bytes.size() > laenge)
        return bytes.right(laenge);
    // "Müller" in a field of 30 becomes 24 blanks and 6 bytes.
    return QByteArray(laenge - bytes.size(), ' ') + bytes;
}

QString kartentext_lesen(const QByteArray& feld)
{
    // Trimming takes off whitespace only, so a field still filled with 0xFF reads back as a run of
    // ÿ, not as empty text.
    return QString::fromLatin1(feld).trimmed();
}

QString kartenterminal_statustext(int sprache, const QString& schluessel, const QString& p1, const QString& p2)
{
    struct TText { const char* englisch; const char* deutsch; };
    static const QHash<QString, TText> texte{
        {QStringLiteral("CrdDetect"), {"Detecting card...", "Karte wird erkannt..."}},
        {QStringLiteral("CrdInsert"), {"Please insert a smartcard...", "Bitte eine Chipkarte einstecken..."}},
        {QStringLiteral("CrdInvalid"), {"Invalid / unknown smartcard!", "Ungültige / unbekannte Chipkarte!"}},
        {QStringLiteral("CrdLocked"), {"Card is locked by '#1'", "Karte ist gesperrt durch '#1'"}},
        {QStringLiteral("CrdReady"), {"Card ok", "Karte ok"}},
        {QStringLiteral("CrdValid"), {"Card activated and ready", "Karte aktiviert und bereit"}},
        {QStringLiteral("Progress"), {"Operation in progress #1", "Vorgang läuft #1"}},
        {QStringLiteral("Search"), {"Looking for a terminal at #1 - #2", "Suche Terminal an #1 - #2"}},
        {QStringLiteral("SearchFail"), {"No terminal found at #1!", "Kein Terminal gefunden an #1!"}},
        {QStringLiteral("SearchOK"), {"Terminal OK at #1", "Terminal OK an #1"}},
        {QStringLiteral("TerminalErr"),
         {"Please check terminal settings, no access!", "Bitte Terminaleinstellungen prüfen, kein Zugriff!"}},
        {QStringLiteral("TerminalTyp"), {"Wrong terminal type!", "Falscher Terminaltyp!"}},
    };
    // An unknown key is returned as the text itself, so the status still shows something.
    const auto it = texte.constFind(schluessel);
    if (it == texte.constEnd())
        return schluessel;
    QString text = QString::fromUtf8(sprache == 0 ? it->deutsch : it->englisch);
    text.replace(QLatin1String("#1"), p1);
    text.replace(QLatin1String("#2"), p2);
    return text;
}

void TKartenterminal::status_melden(const QString& schluessel, const QString& p1, const QString& p2)
{
    // Stored before the signal goes out, so a slot that asks status() already gets the new text.
    m_status = kartenterminal_statustext(m_sprache, schluessel, p1, p2);
    Q_EMIT status_geaendert(m_status);
}

// ---- no terminal ----

void TKeinKartenterminal::aktiv_setzen(bool aktiv)
{
    // there is nothing to watch: it never becomes active
    if (aktiv)
        status_melden(QStringLiteral("SearchFail"), QStringLiteral("PC/SC"));
}

TKartenantwort TKeinKartenterminal::befehl(const QString&, const QByteArray&)
{
    return TKartenantwort::misserfolg(kartenterminal_statustext(sprache(), QStringLiteral("TerminalErr")));
}

// ---- simulated terminal ----

void TSimuliertesKartenterminal::aktiv_setzen(bool aktiv)
{
    // Setting the same state again does nothing; otherwise a card in the slot would be announced
    // twice.
    if (aktiv == m_aktiv)
        return;
    // Must be set before the signals below: a slot on karte_aktiv may send a command at once, and
    // befehl refuses while inactive.
    m_aktiv = aktiv;
    if (!aktiv)
        return;
    status_melden(QStringLiteral("SearchOK"), QStringLiteral("SIM"));
    // A card inserted while the terminal was inactive is announced now.
    if (m_karte_steckt) {
        status_melden(QStringLiteral("CrdValid"));
        Q_EMIT karte_aktiv(0);
    } else {
        status_melden(QStringLiteral("CrdInsert"));
    }
}

void TSimuliertesKartenterminal::karte_einstecken(const QByteArray& inhalt)
{
    // Longer contents are cut and shorter ones filled, so the memory has exactly 256 bytes and any
    // range the parser accepts lies inside it.
    m_speicher = inhalt.left(kartenspeicher_groesse);
    if (m_speicher.size() < kartenspeicher_groesse)
        m_speicher.append(QByteArray(kartenspeicher_groesse - m_speicher.size(), char(0xFF)));
    m_karte_steckt = true;
    if (m_aktiv) {
        status_melden(QStringLiteral("CrdDetect"));
        status_melden(QStringLiteral("CrdValid"));
        Q_EMIT karte_aktiv(0);
    }
}

void TSimuliertesKartenterminal::karte_entfernen()
{
    // The memory is kept, so speicher() still shows what a write left on the card after it was
    // pulled out.
    m_karte_steckt = false;
    if (m_aktiv)
        status_melden(QStringLiteral("CrdInsert"));
}

TKartenantwort TSimuliertesKartenterminal::befehl(const QString& text, const QByteArray& eingabe)
{
    // Recorded before any check, so refused commands are in the list too.
    befehle << text;
    const QString kein_zugriff = kartenterminal_statustext(sprache(), QStringLiteral("TerminalErr"));
    if (!m_aktiv)
        return TKartenantwort::misserfolg(kein_zugriff);
    if (!m_karte_steckt)
        return TKartenantwort::misserfolg(kartenterminal_statustext(sprache(), QStringLiteral("CrdInsert")));
    const TKartenbefehl b = kartenbefehl_lesen(text);
    switch (b.art) {
    case TKartenbefehl::Art::lesen:
        return TKartenantwort::erfolg(m_speicher.mid(b.adresse, b.laenge));
    case TKartenbefehl::Art::schreiben: {
        // The input must match the announced length exactly, and this is checked before the first
        // byte changes.
        if (eingabe.size() != b.laenge)
            return TKartenantwort::misserfolg(QStringLiteral("Wrong data length %1 for %2 bytes")
                                                  .arg(eingabe.size())
                                                  .arg(b.laenge));
        // written in blocks like a real memory card, so a card pulled out
        // part-way leaves what a real one would
        constexpr int block = 16;
        // 90 bytes go as five blocks of 16 and one of 10, reporting 17, 35, 53, 71, 88 and 100
        // percent. Length 0 writes nothing and succeeds.
        for (int i = 0; i < b.laenge; i += block) {
            const int n = qMin(block, b.laenge - i);
            // With 20 bytes left to go, the first block leaves 4, and the second stores only those
            // 4 before the card goes. A count that ends exactly with a block becomes 0 and takes
            // effect at the next block, even if that belongs to a later write.
            if (m_entfernen_nach >= 0 && m_entfernen_nach < n) {
                m_speicher.replace(b.adresse + i, m_entfernen_nach, eingabe.mid(i, m_entfernen_nach));
                // Back to "never", so the next card inserted is not pulled out as well.
                m_entfernen_nach = -1;
                karte_entfernen();
                return TKartenantwort::misserfolg(
                    kartenterminal_statustext(sprache(), QStringLiteral("CrdInsert")));
            }
            if (m_entfernen_nach >= 0)
                m_entfernen_nach -= n;
            m_speicher.replace(b.adresse + i, n, eingabe.mid(i, n));
            Q_EMIT fortschritt(0, (i + n) * 100 / qMax(1, b.laenge));
        }
        return TKartenantwort::erfolg();
    }
    case TKartenbefehl::Art::unbekannt:
        break;
    }
    return TKartenantwort::misserfolg(QStringLiteral("Unknown command: %1").arg(text));
}

// ---- the installed terminal ----

namespace {
// Not owned: whoever installs a terminal has to reset this before destroying it.
TKartenterminal* installiert = nullptr;
}

TKartenterminal& kartenterminal()
{
    static TKeinKartenterminal kein;
    return installiert ? *installiert : kein;
}

void kartenterminal_setzen(TKartenterminal* terminal) { installiert = terminal; }
