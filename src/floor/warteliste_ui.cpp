#include "floor/warteliste_ui.h"
#include "core/fensterregister.h"
#include "core/sprachen.h"
#include "floor/frm_warteliste.h"

void warteliste_fenster_anmelden()
{
    // long-lived: created once, switched with the language, shown modally
    static Tfrm_warteliste* frm_warteliste = [] {
        auto* f = new Tfrm_warteliste;
        f->texte().gespeicherte_listen = {QStringLiteral("sh_own")};
        sprachverwaltung().anmelden(f);
        return f;
    }();
    fensterregister().anmelden(QStringLiteral("frm_warteliste"), [](QWidget*) { frm_warteliste->exec(); });
}
