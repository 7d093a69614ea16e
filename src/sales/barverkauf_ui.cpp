#include "sales/barverkauf_ui.h"

#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/sicher.h"
#include "sales/frm_barverkauf.h"

void barverkauf_anmelden()
{
    fensterregister().anmelden(QStringLiteral("frm_barverkauf"), [](QWidget* eltern) {
        // its own connection may fail to open: a message, and the program goes on
        sicher_ausfuehren(dt_en(sprache_lesen(), QStringLiteral("Der Shop kann nicht geöffnet werden."),
                                QStringLiteral("The shop cannot be opened.")),
                          [eltern] {
                              Tfrm_barverkauf frm_barverkauf(eltern);
                              frm_barverkauf.exec();
                          });
    });
}
