#include "sales/belege_ui.h"

#include "core/dialoge.h"
#include "core/dienste.h"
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
    // The start receipt is asked for from the floor's rental: a receipt that
    // did not come out is told here, where the program's windows are.
    startbon_drucker_setzen([](int tisch) {
        if (const TErgebnis e = drucker.startbon_drucken(tisch); !e)
            dialoge().meldung(bondruck_text(e, sprache_lesen()));
    });
    fensterregister().anmelden(QStringLiteral("frm_bondruck"), [](QWidget* eltern) {
        Tfrm_bondruck f(eltern);
        f.exec();
    });
}
