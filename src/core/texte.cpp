/*
 * Holds the texts of windows in several languages and keeps the user's own lines in a language
 * file. A window's lists are set in German and English, fuellen copies one language into the
 * active list, and text and meldung read from that copy. When own lines change, through
 * eigene_liste or sprachdatei_liste_lesen, fuellen has to run again before they show. The file
 * functions split a file into sections, look up or replace one of them and, when writing, put the
 * others back as they were read.
 */
#include "core/texte.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

QString ohne_zugriffstasten(const QString& text)
{
    QString r;
    r.reserve(text.size());
    // "&Save && E&xit" becomes "Save && Exit". The doubled pair is taken in one step, because
    // otherwise the second ampersand of "A&&B" would look like a key mark before "B" and vanish.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                r += QStringLiteral("&&");
                ++i;
                continue;
            }
            // only an ampersand before a letter or digit marks an access key;
            // "Drinks & Snacks" keeps its ampersand
            if (i + 1 < text.size() && text[i + 1].isLetterOrNumber())
                continue;
        }
        r += text[i];
    }
    return r;
}

void TTextliste::fuellen(int sprache)
{
    aktiv = sprache == 0 ? d : sprache == 1 ? e : own;
}

// The hints work at once in English. The captions and messages stay empty until captions_setzen
// and meldungen_setzen have run, so text throws before that.
TFenstertexte::TFenstertexte(QString klasse, QString fenster, QString liste, int zeilen)
    : klasse(std::move(klasse)), fenster(std::move(fenster)), liste(std::move(liste)), zeilen(zeilen)
{
    hints.d = navigator_hinweise_d();
    hints.e = navigator_hinweise_e();
    hints.own = hints.e;
    hints.aktiv = hints.e;
}

void TFenstertexte::captions_setzen(const QStringList& d, const QStringList& e)
{
    sh.d = d;
    sh.e = e;
    sh.own.clear();
    for (const QString& zeile : e)
        sh.own << ohne_zugriffstasten(zeile);
    sh.aktiv = e;
}

void TFenstertexte::meldungen_setzen(const QStringList& d, const QStringList& e)
{
    sm.d = d;
    sm.e = e;
    sm.own = e;
    sm.aktiv = e;
}

// A list that has no lines in the chosen language becomes empty, even if another language has
// some.
void TFenstertexte::fuellen(int sprache)
{
    for (TTextliste* l : {&sh, &sm, &memo, &titel, &dropdown, &hints})
        l->fuellen(sprache);
}

QString TFenstertexte::text(int zeile) const
{
    if (zeile < 0 || zeile >= sh.aktiv.size())
        throw TZeileFehlt(fenster);
    return sh.aktiv.at(zeile);
}

QString TFenstertexte::meldung(int zeile) const
{
    if (zeile >= 0 && zeile < sm.aktiv.size())
        return sm.aktiv.at(zeile);
    return sm.e.value(zeile);
}

// The pointer leads into this object, so it is valid only as long as the object lives. Writing
// through it leaves the active list unchanged.
QStringList* TFenstertexte::eigene_liste(const QString& name)
{
    if (name == QLatin1String("sh_own"))
        return &sh.own;
    if (name == QLatin1String("sh_sm_own"))
        return &sm.own;
    if (name == QLatin1String("sh_memo_own"))
        return &memo.own;
    if (name == QLatin1String("sh_titel_own"))
        return &titel.own;
    if (name == QLatin1String("sh_hints_own"))
        return &hints.own;
    return nullptr;
}

QString meldung_zu_wenig_zeilen(const QString& fenster)
{
    // named in small letters ("frm_tagesabrechnung"); the bill details end without " !"
    const QString name = fenster.toLower();
    if (name == QLatin1String("frm_detaildaten"))
        return QStringLiteral("Too less lines in frm_detaildaten");
    return QStringLiteral("Too less lines in %1 !").arg(name);
}

// The order must match navigator_hinweise_e, because a change of language swaps the list but not
// the index of a hint.
const QStringList& navigator_hinweise_d()
{
    static const QStringList l{"erster Datensatz", "vorheriger Datensatz", "nächster Datensatz",
                               "letzter Datensatz", "Datensatz einfügen", "Datensatz löschen",
                               "Datensatz bearbeiten", "Bearbeitung speichern", "Bearbeitung abbrechen",
                               "Datenmenge neu anzeigen"};
    return l;
}

const QStringList& navigator_hinweise_e()
{
    static const QStringList l{"first dataset", "prior dataset", "next dataset", "last dataset",
                               "insert dataset", "delete dataset", "edit dataset", "post edit",
                               "cancel edit", "show dataset new"};
    return l;
}

// One instance for the whole program, built on the first call; a change through the reference is
// seen by later readers.
TGemeinsameWoerter& gemeinsame_woerter()
{
    static TGemeinsameWoerter w;
    return w;
}

QString zeile_maskieren(const QString& zeile)
{
    QString z = zeile;
    // The pair goes first, so that "a\r\nb" gives one mark; replaced singly, its two characters
    // would give two.
    z.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    z.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    z.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    return z;
}

QString zeile_demaskieren(const QString& zeile)
{
    QString z = zeile;
    return z.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

namespace {
struct TAbschnitt
{
    QString name;
    QStringList zeilen; // raw lines of the section, without its header
};

// Lines before the first header go to vorspann. A file that does not exist gives no sections, so
// the writer then starts a new one.
QList<TAbschnitt> ini_lesen(const QString& datei, QStringList& vorspann)
{
    QList<TAbschnitt> abschnitte;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return abschnitte;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString zeile = in.readLine();
        // The trimmed copy serves only to recognise a header. The raw line is kept, so indentation
        // and remarks survive when the file is written again.
        const QString t = zeile.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            abschnitte.append({t.mid(1, t.size() - 2), {}});
        else if (abschnitte.isEmpty())
            vorspann << zeile;
        else
            abschnitte.last().zeilen << zeile;
    }
    return abschnitte;
}

QString abschnittsname(const QString& klasse, const QString& liste)
{
    return klasse + QLatin1Char('.') + liste + QStringLiteral("_Strings");
}
}

bool sprachdatei_liste_lesen(const QString& datei, const QString& klasse, const QString& liste, QStringList& ziel)
{
    QStringList vorspann;
    const QString name = abschnittsname(klasse, liste);
    for (const TAbschnitt& a : ini_lesen(datei, vorspann)) {
        if (a.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Keys are compared in small letters and without outer blanks, while the value keeps its
        // blanks. Lines without "=" or with nothing before it are skipped, and the last of several
        // equal keys wins.
        QHash<QString, QString> werte;
        for (const QString& zeile : a.zeilen) {
            const int gleich = zeile.indexOf(QLatin1Char('='));
            if (gleich > 0)
                werte.insert(zeile.left(gleich).trimmed().toLower(), zeile.mid(gleich + 1));
        }
        bool ok = false;
        const int anzahl = werte.value(QStringLiteral("count")).trimmed().toInt(&ok);
        if (!ok || anzahl < 1)
            return false;
        // Collected apart from ziel, which stays untouched on each path that returns false. An
        // item missing from the section becomes an empty line, so the following items keep their
        // index.
        QStringList neu;
        for (int i = 0; i < anzahl; ++i)
            neu << zeile_demaskieren(werte.value(QStringLiteral("item%1").arg(i)));
        ziel = neu;
        return true;
    }
    return false;
}

bool sprachdatei_liste_schreiben(const QString& datei, const QString& klasse, const QString& liste,
                                 const QStringList& zeilen)
{
    QStringList vorspann;
    QList<TAbschnitt> abschnitte = ini_lesen(datei, vorspann);
    const QString name = abschnittsname(klasse, liste);
    // Removes all sections of that name, also in other capitals; the new one goes to the end of
    // the file.
    abschnitte.removeIf([&](const TAbschnitt& a) { return a.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (!zeilen.isEmpty()) {
        TAbschnitt neu{name, {QStringLiteral("Count=%1").arg(zeilen.size())}};
        for (int i = 0; i < zeilen.size(); ++i)
            neu.zeilen << QStringLiteral("Item%1=%2").arg(i).arg(zeile_maskieren(zeilen[i]));
        // An empty line to set the section off from one appended later; reading skips it because
        // it has no "=".
        neu.zeilen << QString();
        abschnitte.append(neu);
    }
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failed write
    // leaves the old file in place.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const QString& z : vorspann)
        out << z << '\n';
    for (const TAbschnitt& a : abschnitte) {
        out << '[' << a.name << "]\n";
        for (const QString& z : a.zeilen)
            out << z << '\n';
    }
    // The stream buffers its text; without the flush before commit the end of the file could be
    // lost.
    out.flush();
    return f.commit();
}
