#include "floor/floor_ui.h"

#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "floor/frm_tischeverwaltung.h"
#include "floor/warteliste_ui.h"

namespace {
// The floor is built at its first opening and then lives on, switched with
// the language like every long-lived window.
Tfrm_tischeverwaltung* boden_holen()
{
    const bool neu = !frm_tischeverwaltung;
    Tfrm_tischeverwaltung* boden = tischeverwaltung_instanz();
    if (neu) {
        boden->texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_sm_own")};
        sprachlich_einreihen(boden);
    }
    return boden;
}
}

void floor_fenster_anmelden()
{
    fensterregister().anmelden(QStringLiteral("frm_tischeverwaltung"), [](QWidget*) {
        Tfrm_tischeverwaltung* f = boden_holen();
        f->show();
        f->raise();
        f->activateWindow();
    });
    fensterregister().anmelden(QStringLiteral("frm_tischerzeugen"),
                               [](QWidget*) { boden_holen()->befehl_tisch_erzeugen(); });
    warteliste_fenster_anmelden();
}
