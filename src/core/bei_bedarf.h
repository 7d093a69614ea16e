#pragma once
// Long-lived windows built at their first opening instead of behind the
// splash: the start stays short, and a window nobody opens costs nothing.
// When it is built it reads its own lists from the language file, takes
// part in every later language switch and shows the current language.
#include <QPointer>
#include <utility>

#include "core/sprachen.h"
#include "core/sprachfenster.h"
#include "core/texte.h"

inline void sprachlich_einreihen(TSprachfenster* fenster)
{
    TFenstertexte& t = fenster->texte();
    const QString datei = sprachverwaltung().datei();
    if (!datei.isEmpty())
        for (const QString& liste : std::as_const(t.gespeicherte_listen))
            if (QStringList* ziel = t.eigene_liste(liste))
                sprachdatei_liste_lesen(datei, t.klasse, liste, *ziel);
    sprachverwaltung().anmelden(fenster);
    fenster->sprache_anwenden(sprachverwaltung().aktuelle_sprache());
}

// The window, built now when it does not exist yet; vorbereiten runs on a new
// window before it joins the language switch.
template <class TFenster, class TVorbereiten>
TFenster* bei_bedarf(QPointer<TFenster>& fenster, TVorbereiten&& vorbereiten)
{
    if (!fenster) {
        fenster = new TFenster;
        std::forward<TVorbereiten>(vorbereiten)(fenster.data());
        sprachlich_einreihen(fenster.data());
    }
    return fenster.data();
}

template <class TFenster>
TFenster* bei_bedarf(QPointer<TFenster>& fenster)
{
    return bei_bedarf(fenster, [](TFenster*) {});
}
