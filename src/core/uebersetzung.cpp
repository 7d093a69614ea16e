/*
 * Converts a window's texts between the memo form with one line per entry and the string lists a
 * language file stores, and takes an edited list over. Lines are split and then unmasked on the
 * way in, masked and then joined on the way out. List names select a member of TFenstertexte, and
 * an accepted list goes into memory first, then into the file, and is finally read back.
 */
#include "core/uebersetzung.h"

#include <QDir>

QStringList memozeilen(const QString& text)
{
    // Splitting an empty string would yield one empty line instead of none.
    if (text.isEmpty())
        return {};
    QString t = text;
    // Line breaks are unified before the last one is cut, so "a\r\nb\r\n" becomes "a\nb" and gives
    // two lines. Unmasking waits until after the split, or a break within a line would divide it.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    QStringList zeilen = t.split(QLatin1Char('\n'));
    for (QString& z : zeilen)
        z = zeile_demaskieren(z);
    return zeilen;
}

QString memotext(const QStringList& zeilen)
{
    QStringList maskiert;
    for (const QString& z : zeilen)
        maskiert << zeile_maskieren(z);
    return maskiert.join(QLatin1Char('\n'));
}

QString zweite_liste(const TFenstertexte& t)
{
    for (const QString& liste : t.gespeicherte_listen)
        if (liste == QLatin1String("sh_sm_own") || liste == QLatin1String("sh_memo_own")
            || liste == QLatin1String("sh_titel_own"))
            return liste;
    return {};
}

namespace {
const TTextliste* textliste(const TFenstertexte& t, const QString& liste)
{
    if (liste == QLatin1String("sh_own"))
        return &t.sh;
    if (liste == QLatin1String("sh_sm_own"))
        return &t.sm;
    if (liste == QLatin1String("sh_memo_own"))
        return &t.memo;
    if (liste == QLatin1String("sh_titel_own"))
        return &t.titel;
    if (liste == QLatin1String("sh_hints_own"))
        return &t.hints;
    return nullptr;
}
}

QStringList eigene_zeilen(const TFenstertexte& t, const QString& liste)
{
    const TTextliste* l = textliste(t, liste);
    return l ? l->own : QStringList();
}

QStringList englische_zeilen(const TFenstertexte& t, const QString& liste)
{
    const TTextliste* l = textliste(t, liste);
    return l ? l->e : QStringList();
}

int benoetigte_zeilen(const TFenstertexte& t, const QString& liste)
{
    if (liste == QLatin1String("sh_own"))
        return t.zeilen;
    if (liste == QLatin1String("sh_hints_own"))
        return 10;
    // A name textliste does not know gives 0 here, since its English list comes back empty.
    return int(englische_zeilen(t, liste).size());
}

TErgebnis uebersetzung_uebernehmen(TFenstertexte& t, const QString& liste, const QStringList& zeilen,
                                   const QString& datei)
{
    QStringList* ziel = t.eigene_liste(liste);
    // Refused before anything changes: 9 hint lines fail, 10 or more pass.
    if (!ziel || zeilen.size() < benoetigte_zeilen(t, liste))
        return TErgebnis::fehler(grund_zu_wenig_zeilen);
    *ziel = zeilen;
    for (const QString& l : std::as_const(t.gespeicherte_listen))
        if (const QStringList* eigene = t.eigene_liste(l))
            if (!sprachdatei_liste_schreiben(datei, t.klasse, l, *eigene))
                return TErgebnis::fehler(grund_sprachdatei, {QDir::toNativeSeparators(datei)});
    // Reached only when no write has failed.
    for (const QString& l : std::as_const(t.gespeicherte_listen))
        if (QStringList* eigene = t.eigene_liste(l))
            sprachdatei_liste_lesen(datei, t.klasse, l, *eigene);
    return TErgebnis::erfolg();
}
