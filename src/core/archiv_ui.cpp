#include "core/archiv_ui.h"
#include "core/fensterregister.h"
#include "core/frm_archiv.h"
#include "core/sprachen.h"

void archiv_fenster_anmelden()
{
    // long-lived: created once, translated with the others, shown modally when asked for
    static Tfrm_archiv* frm_archiv = [] {
        auto* f = new Tfrm_archiv;
        sprachverwaltung().anmelden(f);
        return f;
    }();
    fensterregister().anmelden(QStringLiteral("frm_archiv"), [](QWidget*) { frm_archiv->exec(); });
}
