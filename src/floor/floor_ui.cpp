#include "floor/floor_ui.h"

#include "core/fensterregister.h"
#include "core/sprachen.h"
#include "floor/frm_tischeverwaltung.h"
#include "floor/warteliste_ui.h"

void floor_fenster_anmelden()
{
    // long-lived: created behind the splash and switched with the language
    Tfrm_tischeverwaltung* boden = tischeverwaltung_instanz();
    boden->texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_sm_own")};
    sprachverwaltung().anmelden(boden);
    fensterregister().anmelden(QStringLiteral("frm_tischeverwaltung"), [](QWidget*) {
        Tfrm_tischeverwaltung* f = tischeverwaltung_instanz();
        f->show();
        f->raise();
        f->activateWindow();
    });
    fensterregister().anmelden(QStringLiteral("frm_tischerzeugen"),
                               [](QWidget*) { tischeverwaltung_instanz()->befehl_tisch_erzeugen(); });
    warteliste_fenster_anmelden();
}

void boden_rechte_anwenden()
{
    if (frm_tischeverwaltung)
        frm_tischeverwaltung->befehle_freigeben();
}
