#include "sales/barverkauf_ui.h"

#include "core/fensterregister.h"
#include "sales/frm_barverkauf.h"

void barverkauf_anmelden()
{
    fensterregister().anmelden(QStringLiteral("frm_barverkauf"), [](QWidget* eltern) {
        Tfrm_barverkauf frm_barverkauf(eltern);
        frm_barverkauf.exec();
    });
}
