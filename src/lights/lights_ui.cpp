#include "lights/lights_ui.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/bei_bedarf.h"
#include "core/dialoge.h"
#include "core/fensterregister.h"
#include "core/rechte.h"
#include "floor/lichtgeraet.h"
#include "lights/frm_lichtsteuerung.h"
#include "lights/frm_schalttafel.h"
#include "lights/lichtschaltung.h"
#include "lights/lichtstart.h"
#include "lights/usb8io.h"

namespace {
// Both windows live from their first opening to the end of the program and
// follow every language change from then on.
QPointer<Tfrm_lichtsteuerung> frm_lichtsteuerung;
QPointer<Tfrm_schalttafel> frm_schalttafel;

template <class T>
void modal_zeigen(T* fenster, QWidget* eltern)
{
    if (!fenster)
        return;
    const Qt::WindowFlags flags = fenster->windowFlags();
    if (eltern)
        fenster->setParent(eltern->window(), flags);
    fenster->exec();
    fenster->setParent(nullptr, flags);
}
}

QString meldung_usb_karten()
{
    return QStringLiteral("Could not initialize USB-Card !\n\nCheck the USB-Connections and restart Cuebrix");
}

void lights_fenster_anmelden()
{
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete frm_lichtsteuerung.data();
            delete frm_schalttafel.data();
        });
    fensterregister().anmelden(QStringLiteral("frm_lichtsteuerung"), [](QWidget* eltern) {
        if (hat_recht(TRecht::Tischlichtsteuerung))
            modal_zeigen(bei_bedarf(frm_lichtsteuerung), eltern);
    });
    fensterregister().anmelden(QStringLiteral("frm_schalttafel"), [](QWidget* eltern) {
        if (hat_recht(TRecht::Schalttafel))
            modal_zeigen(bei_bedarf(frm_schalttafel), eltern);
    });
    fensterregister().anmelden(QStringLiteral("lichtstart"), [](QWidget*) {
        const TErgebnis e = licht_starten(usb8io());
        lichtgeraet_setzen(&lichtschaltung());
        if (!e)
            dialoge().meldung(meldung_usb_karten());
    });
    fensterregister().anmelden(QStringLiteral("lichtende"), [](QWidget*) { licht_beenden(); });
}
