#include "sales/belege_ui.h"

#include "core/fensterregister.h"
#include "floor/vermietung.h"
#include "sales/belegseiten.h"
#include "sales/bondrucker_echt.h"
#include "sales/frm_bondruck.h"

void belege_anmelden()
{
    // Lives as long as the program: the hand-over points keep a plain pointer.
    static TBelegdrucker drucker([](const TBeleg& b, const TBelegeinstellungen& e, bool vorschau, QString* fehler) {
        return beleg_seiten_ausgeben(b, e, vorschau, fehler);
    });
    bondrucker_setzen(&drucker);
    kassabondrucker_setzen(&drucker);
    startbon_drucker_setzen([](int tisch) { drucker.startbon_drucken(tisch); });
    fensterregister().anmelden(QStringLiteral("frm_bondruck"), [](QWidget* eltern) {
        Tfrm_bondruck f(eltern);
        f.exec();
    });
}
