/*
 * Holds the table of interface languages and drives the language switch over all announced
 * windows. For a file language the file name is set first, datei_laden then reads the windows' own
 * lists from it, and anwenden makes them active and sets the captions. The manager keeps plain
 * pointers, so a window must be signed off before it is destroyed.
 */
#include "core/sprachen.h"
#include "core/programmordner.h"
#include "core/sprachfenster.h"

#include <QDir>

const QList<TSprache>& sprachen()
{
    // The number identifies a language, not its position: 1 stands first and 2 last.
    static const QList<TSprache> l{
        {1, "mnu_englisch", "&Englisch", ""},
        {0, "mnu_deutsch", "&Deutsch", ""},
        {3, "mnu_france", "&France", "cx_france.ini"},
        {4, "mnu_spanish", "Sp&anish", "cx_spanish.ini"},
        {5, "mnu_portugisean", "&Portugisean", "cx_portugisean.ini"},
        {6, "mnu_italian", "&Italian", "cx_italian.ini"},
        {7, "mnu_greece", "G&reece", "cx_greece.ini"},
        {8, "mnu_mexico", "Mexico", "cx_mexico.ini"},
        {9, "mnu_swedish", "Swedish", "cx_swedish.ini"},
        {10, "mnu_arabian", "Arabian", "cx_arabian.ini"},
        {11, "mnu_indonesia", "Indonesia", "cx_indonesia.ini"},
        {12, "mnu_englischuk", "UK English", "cx_english.ini"},
        {13, "mnu_turkish", "Turkish", "cx_turkish.ini"},
        {14, "mnu_finnland", "Finnland", "cx_finnish.ini"},
        {15, "mnu_croatian", "Croatian", "cx_croatian.ini"},
        {16, "mnu_slovenia", "Slovenia", "cx_slovenia.ini"},
        {17, "mnu_romania", "Romania", "cx_romania.ini"},
        {2, "mnu_own", "&Selfdefined", "cx_ownlanguage.ini"},
    };
    return l;
}

const TSprache* sprache_nach_nummer(int nummer)
{
    // The list is static, so the returned pointer stays valid.
    for (const TSprache& s : sprachen())
        if (s.nummer == nummer)
            return &s;
    return nullptr;
}

QString sprachdatei(int nummer)
{
    const TSprache* s = sprache_nach_nummer(nummer);
    // An unknown number and a built-in language with an empty file name both give an empty path.
    if (!s || !*s->datei)
        return {};
    return QDir(programmpfad(QStringLiteral("Languages"))).filePath(QString::fromLatin1(s->datei));
}

void TSprachverwaltung::anmelden(TSprachfenster* fenster)
{
    // A second announcement is ignored: the window keeps its place and is filled once per switch.
    if (!m_fenster.contains(fenster))
        m_fenster.append(fenster);
}

void TSprachverwaltung::abmelden(TSprachfenster* fenster)
{
    m_fenster.removeAll(fenster);
    // Otherwise anwenden would read the hints of a window that is gone.
    if (m_haupt == fenster)
        m_haupt = nullptr;
}

TSprachfenster* TSprachverwaltung::fenster_nach_name(const QString& name) const
{
    for (TSprachfenster* f : m_fenster)
        if (f->texte().fenster.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

void TSprachverwaltung::datei_laden()
{
    for (TSprachfenster* f : std::as_const(m_fenster)) {
        TFenstertexte& t = f->texte();
        // A name for which the window has no own list gives null and is skipped.
        for (const QString& liste : std::as_const(t.gespeicherte_listen))
            if (QStringList* ziel = t.eigene_liste(liste))
                sprachdatei_liste_lesen(m_datei, t.klasse, liste, *ziel);
    }
}

void TSprachverwaltung::anwenden(int sprache)
{
    m_sprache = sprache;
    // Null for 0 and 1 or without a main window; each window then keeps the hints that fuellen
    // gave it.
    const QStringList* hinweise = (m_haupt && sprache != 0 && sprache != 1) ? &m_haupt->texte().hints.own : nullptr;
    for (TSprachfenster* f : std::as_const(m_fenster)) {
        // The order matters: fuellen sets the active lists, the main window's hints then replace
        // the active ones, and only then are the captions set.
        f->texte().fuellen(sprache);
        if (hinweise)
            f->texte().hints.aktiv = *hinweise;
        f->texte_anwenden();
    }
}

int TSprachverwaltung::start_anwenden(int gespeichert)
{
    if (gespeichert == 0 || gespeichert == 1) {
        anwenden(gespeichert);
        return gespeichert;
    }
    // A stored number outside 0 to 17 falls back to 12, so 25 and -1 both start with the UK
    // English file.
    const int nummer = (gespeichert >= 2 && gespeichert <= 17) ? gespeichert : 12;
    datei_setzen(sprachdatei(nummer));
    datei_laden();
    anwenden(nummer);
    return nummer;
}

TSprachverwaltung& sprachverwaltung()
{
    static TSprachverwaltung v;
    return v;
}
