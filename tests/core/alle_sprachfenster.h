/*
 * Creates the language windows that were built into the program, registers them with
 * sprachverwaltung(), and takes them back out when the object is destroyed. Each preprocessor
 * switch guards both a header and the matching creation in the constructor, so a build with few
 * windows still compiles. Every window is recorded in one list along with a function that deletes
 * it. That list fixes the order of registration, the order fenster() returns, and, reversed, the
 * order of destruction.
 */
#pragma once
// Every window of the program that keeps translatable lists, made for
// checking and writing language files. A window joins as soon as its source
// frm_<name>.cpp is part of the program (the build defines
// CUEBRIX_FENSTER_<NAME> for each), so windows built later are checked
// without touching this list (class Tfrm_<name> in <subsystem>/frm_<name>.h,
// constructible without arguments).
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/sprachen.h"
#include "core/sprachfenster.h"


#ifdef CUEBRIX_FENSTER_MAIN
#include "core/frm_main.h"
#endif
#ifdef CUEBRIX_FENSTER_INTRO
#include "core/frm_intro.h"
#endif
#ifdef CUEBRIX_FENSTER_KENNGROESSEN
#include "core/frm_kenngroessen.h"
#endif
#ifdef CUEBRIX_FENSTER_LAENDER
#include "core/frm_laender.h"
#endif
#ifdef CUEBRIX_FENSTER_ARCHIV
#include "core/frm_archiv.h"
#endif
#ifdef CUEBRIX_FENSTER_TISCHEVERWALTUNG
#include "floor/frm_tischeverwaltung.h"
#endif
#ifdef CUEBRIX_FENSTER_TISCHERZEUGEN
#include "floor/frm_tischerzeugen.h"
#endif
#ifdef CUEBRIX_FENSTER_SPIELERHINZUFUEGEN
#include "floor/frm_spielerhinzufuegen.h"
#endif
#ifdef CUEBRIX_FENSTER_SPIELERBEWEGEN
#include "floor/frm_spielerbewegen.h"
#endif
#ifdef CUEBRIX_FENSTER_WARTELISTE
#include "floor/frm_warteliste.h"
#endif
#ifdef CUEBRIX_FENSTER_SPIELDAUERSAETZE
#include "pricing/frm_spieldauersaetze.h"
#endif
#ifdef CUEBRIX_FENSTER_STUNDENSAETZE
#include "pricing/frm_stundensaetze.h"
#endif
#ifdef CUEBRIX_FENSTER_PREISSETZENPLAYER
#include "pricing/frm_preissetzenplayer.h"
#endif
#ifdef CUEBRIX_FENSTER_MONATSRABATTE
#include "pricing/frm_monatsrabatte.h"
#endif
#ifdef CUEBRIX_FENSTER_SPIELERABRECHNEN
#include "sales/frm_spielerabrechnen.h"
#endif
#ifdef CUEBRIX_FENSTER_ARTIKELZUTISCH
#include "sales/frm_artikelzutisch.h"
#endif
#ifdef CUEBRIX_FENSTER_ABSCHLUESSE
#include "accounting/frm_abschluesse.h"
#endif
#ifdef CUEBRIX_FENSTER_ALLEABSCHLUESSEREPORT
#include "accounting/frm_alleabschluessereport.h"
#endif
#ifdef CUEBRIX_FENSTER_TAGESABRECHNUNG
#include "accounting/frm_tagesabrechnung.h"
#endif
#ifdef CUEBRIX_FENSTER_TISCHSTATISTIK
#include "accounting/frm_tischstatistik.h"
#endif
#ifdef CUEBRIX_FENSTER_DETAILDATEN
#include "accounting/frm_detaildaten.h"
#endif
#ifdef CUEBRIX_FENSTER_STORNOERFASSUNG
#include "accounting/frm_stornoerfassung.h"
#endif
#ifdef CUEBRIX_FENSTER_LICHTSTEUERUNG
#include "lights/frm_lichtsteuerung.h"
#endif
#ifdef CUEBRIX_FENSTER_SCHALTTAFEL
#include "lights/frm_schalttafel.h"
#endif
#ifdef CUEBRIX_FENSTER_MITGLIEDER
#include "members/frm_mitglieder.h"
#endif
#ifdef CUEBRIX_FENSTER_KARTENLESER
#include "members/frm_kartenleser.h"
#endif
#ifdef CUEBRIX_FENSTER_ETIKETTEN
#include "members/frm_etiketten.h"
#endif
#ifdef CUEBRIX_FENSTER_ANMELDUNG
#include "staff/frm_anmeldung.h"
#endif
#ifdef CUEBRIX_FENSTER_BENUTZERRECHTE
#include "staff/frm_benutzerrechte.h"
#endif
#ifdef CUEBRIX_FENSTER_PROTOKOLL
#include "staff/frm_protokoll.h"
#endif
#ifdef CUEBRIX_FENSTER_ARTIKELDATEN
#include "articles/frm_artikeldaten.h"
#endif
#ifdef CUEBRIX_FENSTER_INVENTAR
#include "articles/frm_inventar.h"
#endif

// The windows, alive while this object lives, each announced to the language
// manager (the main window first, then the order of the languages table).
class TAlleSprachfenster
{
public:
    // Creates all windows first and registers them in a second pass. The position of a block here
    // decides its place in the list, so moving one changes the order for callers too. A new window
    // needs its include above as well as a block here.
    TAlleSprachfenster()
    {
#ifdef CUEBRIX_FENSTER_MAIN
        neu<Tfrm_main>();
#endif
#ifdef CUEBRIX_FENSTER_TISCHEVERWALTUNG
        // The pointer is kept because the table window further down takes the floor as a
        // constructor argument.
        auto* boden = neu<Tfrm_tischeverwaltung>();
        // as the floor's start-up announcement sets them
        boden->texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_sm_own")};
#endif
#ifdef CUEBRIX_FENSTER_MITGLIEDER
        neu<Tfrm_mitglieder>();
#endif
#ifdef CUEBRIX_FENSTER_ABSCHLUESSE
        neu<Tfrm_abschluesse>();
#endif
#ifdef CUEBRIX_FENSTER_ALLEABSCHLUESSEREPORT
        {
            // Does by hand what neu does: create, then record the window with its deleter.
            auto* f = new Tfrm_alleabschluessereport;
            m_fenster.push_back({f, [f] { delete f; }});
        }
#endif
#ifdef CUEBRIX_FENSTER_TAGESABRECHNUNG
        neu<Tfrm_Tagesabrechnung>();
#endif
#ifdef CUEBRIX_FENSTER_ETIKETTEN
        neu<Tfrm_etiketten>();
#endif
#ifdef CUEBRIX_FENSTER_KENNGROESSEN
        neu<Tfrm_kenngroessen>();
#endif
#ifdef CUEBRIX_FENSTER_LAENDER
        neu<Tfrm_laender>();
#endif
#ifdef CUEBRIX_FENSTER_SPIELDAUERSAETZE
        neu<Tfrm_spieldauersaetze>();
#endif
#ifdef CUEBRIX_FENSTER_STUNDENSAETZE
        neu<Tfrm_stundensaetze>();
#endif
#ifdef CUEBRIX_FENSTER_TISCHSTATISTIK
        neu<Tfrm_tischstatistik>();
#endif
#ifdef CUEBRIX_FENSTER_SCHALTTAFEL
        neu<Tfrm_schalttafel>();
#endif
#ifdef CUEBRIX_FENSTER_LICHTSTEUERUNG
        neu<Tfrm_lichtsteuerung>();
#endif
#ifdef CUEBRIX_FENSTER_ANMELDUNG
        neu<Tfrm_anmeldung>();
        // One switch brings two windows, since both login classes are created under it.
        neu<Tfrm_anmeldungfirst>();
#endif
#ifdef CUEBRIX_FENSTER_ARTIKELDATEN
        neu<Tfrm_artikeldaten>();
#endif
#ifdef CUEBRIX_FENSTER_ARTIKELZUTISCH
        neu<Tfrm_artikelzutisch>();
#endif
#ifdef CUEBRIX_FENSTER_BENUTZERRECHTE
        neu<Tfrm_benutzerrechte>();
#endif
#ifdef CUEBRIX_FENSTER_ARCHIV
        neu<Tfrm_archiv>();
#endif
#ifdef CUEBRIX_FENSTER_WARTELISTE
        neu<Tfrm_warteliste>();
#endif
#ifdef CUEBRIX_FENSTER_INVENTAR
        neu<Tfrm_inventar>();
#endif
#if defined(CUEBRIX_FENSTER_TISCHERZEUGEN) && defined(CUEBRIX_FENSTER_TISCHEVERWALTUNG)
        {
            // Can't go through neu, which calls a constructor without arguments. It needs the
            // floor window, so both switches must be set, and this block has to stay below the one
            // that creates boden.
            auto* f = new Tfrm_tischerzeugen(boden);
            m_fenster.push_back({f, [f] { delete f; }});
        }
#endif
#ifdef CUEBRIX_FENSTER_SPIELERHINZUFUEGEN
        neu<Tfrm_spielerhinzufuegen>();
#endif
#ifdef CUEBRIX_FENSTER_SPIELERBEWEGEN
        neu<Tfrm_spielerbewegen>();
#endif
#ifdef CUEBRIX_FENSTER_PREISSETZENPLAYER
        neu<Tfrm_preissetzenplayer>();
#endif
#ifdef CUEBRIX_FENSTER_SPIELERABRECHNEN
        neu<Tfrm_spielerabrechnen>();
#endif
#ifdef CUEBRIX_FENSTER_DETAILDATEN
        neu<Tfrm_detaildaten>();
#endif
#ifdef CUEBRIX_FENSTER_KARTENLESER
        neu<Tfrm_kartenleser>();
#endif
#ifdef CUEBRIX_FENSTER_MONATSRABATTE
        neu<Tfrm_monatsrabatte>();
#endif
#ifdef CUEBRIX_FENSTER_PROTOKOLL
        neu<Tfrm_protokoll>();
#endif
#ifdef CUEBRIX_FENSTER_STORNOERFASSUNG
        neu<Tfrm_stornoerfassung>();
#endif
#ifdef CUEBRIX_FENSTER_INTRO
        neu<Tfrm_intro>();
#endif
        // Runs after the last window is made, so the floor's lists set above are already in place
        // when it is registered.
        for (const TEintrag& e : m_fenster)
            sprachverwaltung().anmelden(e.fenster);
    }

    ~TAlleSprachfenster()
    {
        // the later windows may refer to earlier ones (the table window to the floor)
        for (auto it = m_fenster.rbegin(); it != m_fenster.rend(); ++it) {
            // Taken out of the language manager before it is deleted, so the manager is not left
            // with a pointer to a destroyed window.
            sprachverwaltung().abmelden(it->fenster);
            it->loeschen();
        }
    }

    // Returns the windows in registration order. The pointers still belong to this object and
    // become invalid with it, so callers must neither delete them nor keep them longer.
    std::vector<TSprachfenster*> fenster() const
    {
        std::vector<TSprachfenster*> l;
        for (const TEintrag& e : m_fenster)
            l.push_back(e.fenster);
        return l;
    }

private:
    // Holds a window under its common base together with its deleter. The lambda in loeschen
    // captured the pointer with its concrete type, so deletion runs the right destructor without
    // depending on a virtual one in the base.
    struct TEintrag
    {
        TSprachfenster* fenster;
        std::function<void()> loeschen;
    };
    // T must derive from TSprachfenster and be constructible without arguments. The typed pointer
    // is returned for further setup, as with the floor window; ownership stays with m_fenster.
    template <typename T> T* neu()
    {
        auto* f = new T;
        m_fenster.push_back({f, [f] { delete f; }});
        return f;
    }
    // In order of creation. Later entries may depend on earlier ones, so new windows are only ever
    // appended.
    std::vector<TEintrag> m_fenster;
};
