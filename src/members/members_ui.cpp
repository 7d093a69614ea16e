#include "members/members_ui.h"

#include <QApplication>
#include <QPointer>

#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "core/kartenterminal.h"
#include "core/rechte.h"
#include "members/frm_etiketten.h"
#include "members/frm_kartenleser.h"
#include "members/frm_mitglieder.h"
#include "members/kartenterminal_pcsc.h"

namespace {
// The member window lives from its first opening to the end and takes part
// in the language switch; it is shown without blocking.
QPointer<Tfrm_mitglieder> frm_mitglieder;
}

void members_fenster_anmelden()
{
    // The PC/SC terminal is installed at start; it watches readers only
    // while a window activates it (the Kartenleser flags decide that).
    static TPcscKartenterminal* terminal = nullptr;
    if (!terminal && qEnvironmentVariableIsEmpty("CUEBRIX_KEIN_KARTENTERMINAL")) {
        terminal = new TPcscKartenterminal(qApp);
        kartenterminal_setzen(terminal);
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
                kartenterminal_setzen(nullptr);
                delete terminal;
                terminal = nullptr;
            });
    }
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete frm_mitglieder.data(); });
    fensterregister().anmelden(QStringLiteral("frm_mitglieder"), [](QWidget*) {
        if (!hat_recht(TRecht::Mitglieder))
            return;
        bei_bedarf(frm_mitglieder);
        frm_mitglieder->show();
        frm_mitglieder->raise();
        frm_mitglieder->activateWindow();
    });
    // the card-reader window is made for each opening and shown modally
    fensterregister().anmelden(QStringLiteral("frm_kartenleser"), [](QWidget* eltern) {
        if (!hat_recht(TRecht::Chipkarte))
            return;
        Tfrm_kartenleser frm_kartenleser(eltern ? eltern->window() : nullptr);
        frm_kartenleser.exec();
    });
    fensterregister().anmelden(QStringLiteral("frm_etiketten"), [](QWidget* eltern) {
        if (!hat_recht(TRecht::Etiketten))
            return;
        Tfrm_etiketten frm_etiketten(eltern ? eltern->window() : nullptr);
        frm_etiketten.exec();
    });
}
