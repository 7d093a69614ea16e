#include "floor/spieler_ui.h"

#include <QPointer>

#include "core/fensterregister.h"
#include "core/sprachen.h"
#include "core/texte.h"
#include "floor/bodeneinstellungen.h"
#include "floor/frm_spielerbewegen.h"
#include "floor/frm_spielerhinzufuegen.h"
#include "floor/frm_tischeverwaltung.h"

namespace {
QPointer<Tfrm_spielerhinzufuegen> frm_spielerhinzufuegen;
QPointer<Tfrm_spielerbewegen> frm_spielerbewegen;

// Each window is made at its first opening and then lives on (it belongs to
// the window that first opened it), taking part in every language switch.
template <class TFenster> TFenster* fenster_holen(QPointer<TFenster>& fenster, QWidget* eltern)
{
    if (!fenster) {
        fenster = new TFenster(eltern);
        TFenstertexte& t = fenster->texte();
        const QString datei = sprachverwaltung().datei();
        if (!datei.isEmpty())
            for (const QString& liste : std::as_const(t.gespeicherte_listen))
                if (QStringList* ziel = t.eigene_liste(liste))
                    sprachdatei_liste_lesen(datei, t.klasse, liste, *ziel);
        sprachverwaltung().anmelden(fenster);
        fenster->sprache_anwenden(sprachverwaltung().aktuelle_sprache());
    }
    return fenster;
}
}

void spieler_fenster_anmelden()
{
    fensterregister().anmelden_tisch(QStringLiteral("frm_spielerhinzufuegen"), [](QWidget* eltern, int tisch) {
        Tfrm_spielerhinzufuegen* f = fenster_holen(frm_spielerhinzufuegen, eltern);
        f->tisch_oeffnen(tisch);
        f->exec();
    });
    fensterregister().anmelden_tisch(QStringLiteral("frm_spielerbewegen"), [](QWidget* eltern, int tisch) {
        Tfrm_spielerbewegen* f = fenster_holen(frm_spielerbewegen, eltern);
        // the mini floor is drawn to the scale of the floor the tables stand on
        QSize boden(1024, 700);
        QColor farbe = bodeneinstellungen_lesen().cb_background;
        if (frm_tischeverwaltung && frm_tischeverwaltung->boden()) {
            const QWidget* b = frm_tischeverwaltung->boden();
            if (b->width() > 50 && b->height() > 40)
                boden = b->size();
            farbe = b->palette().color(QPalette::Window);
        }
        f->tisch_oeffnen(tisch, boden, farbe);
        f->exec();
    });
}
