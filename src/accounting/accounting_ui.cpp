#include "accounting/accounting_ui.h"

#include <QCoreApplication>
#include <QPointer>

#include "accounting/frm_alleabschluessereport.h"
#include "accounting/frm_tagesabrechnung.h"
#include "core/fensterregister.h"
#include "core/sprachen.h"

namespace {
// The windows live as long as the program: they are built at start-up so
// that they take part whenever a language is applied.
QPointer<Tfrm_Tagesabrechnung> frm_Tagesabrechnung;
Tfrm_alleabschluessereport* frm_alleabschluessereport = nullptr;

// Shown beside the main window, which stays usable.
void ohne_sperre_zeigen(QWidget* fenster, QWidget* eltern)
{
    if (!fenster)
        return;
    if (eltern && fenster->parentWidget() != eltern->window())
        fenster->setParent(eltern->window(), fenster->windowFlags() | Qt::Window);
    fenster->setWindowModality(Qt::NonModal);
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}
}

void accounting_fenster_anmelden()
{
    if (!frm_alleabschluessereport) {
        frm_alleabschluessereport = new Tfrm_alleabschluessereport;
        sprachverwaltung().anmelden(frm_alleabschluessereport);
    }
    if (!frm_Tagesabrechnung)
        frm_Tagesabrechnung = new Tfrm_Tagesabrechnung;
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete frm_Tagesabrechnung.data();
            if (frm_alleabschluessereport) {
                sprachverwaltung().abmelden(frm_alleabschluessereport);
                delete frm_alleabschluessereport;
                frm_alleabschluessereport = nullptr;
            }
        });
    fensterregister().anmelden(QStringLiteral("frm_Tagesabrechnung"),
                               [](QWidget* eltern) { ohne_sperre_zeigen(frm_Tagesabrechnung.data(), eltern); });
}
