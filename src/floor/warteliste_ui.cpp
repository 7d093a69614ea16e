#include "floor/warteliste_ui.h"
#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "floor/frm_warteliste.h"

void warteliste_fenster_anmelden()
{
    // long-lived from its first opening: switched with the language, shown modally
    static QPointer<Tfrm_warteliste> frm_warteliste;
    fensterregister().anmelden(QStringLiteral("frm_warteliste"), [](QWidget*) {
        bei_bedarf(frm_warteliste, [](Tfrm_warteliste* f) {
            f->texte().gespeicherte_listen = {QStringLiteral("sh_own")};
        })->exec();
    });
}
