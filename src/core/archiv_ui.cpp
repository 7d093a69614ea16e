#include "core/archiv_ui.h"
#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "core/frm_archiv.h"
#include "core/frm_sql.h"
#include "core/frm_translation.h"
#include "core/sprachfenster.h"
#include "core/sprachen.h"

void archiv_fenster_anmelden()
{
    // long-lived: built at its first opening, then kept, translated with the
    // others and shown modally when asked for
    fensterregister().anmelden(QStringLiteral("frm_archiv"), [](QWidget*) {
        static QPointer<Tfrm_archiv> frm_archiv;
        bei_bedarf(frm_archiv)->exec();
    });
    // F9: the translation editor for the window that asks (or the one it sits in)
    fensterregister().anmelden(QStringLiteral("frm_translation"), [](QWidget* eltern) {
        TSprachfenster* fenster = dynamic_cast<TSprachfenster*>(eltern);
        if (!fenster && eltern)
            fenster = dynamic_cast<TSprachfenster*>(eltern->window());
        Tfrm_translation editor(fenster, eltern);
        editor.exec();
    });
    // a new console per opening, shown without waiting, gone when closed
    fensterregister().anmelden(QStringLiteral("frm_sql"), [](QWidget* eltern) {
        auto* f = new Tfrm_sql(eltern);
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
    });
}
