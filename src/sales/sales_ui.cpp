#include "sales/sales_ui.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "sales/frm_artikelzutisch.h"
#include "sales/frm_spielerabrechnen.h"

namespace {
// Both windows live from their first opening to the end of the program and
// take part in every language switch from then on.
QPointer<Tfrm_spielerabrechnen> frm_spielerabrechnen;
QPointer<Tfrm_artikelzutisch> frm_artikelzutisch;

template <class T>
void fuer_tisch_zeigen(T* fenster, QWidget* eltern, int tisch)
{
    if (!fenster)
        return;
    // shown over the window that opened it, then back on its own
    const Qt::WindowFlags flags = fenster->windowFlags();
    if (eltern)
        fenster->setParent(eltern->window(), flags);
    fenster->tisch_setzen(tisch);
    fenster->exec();
    fenster->setParent(nullptr, flags);
}
}

void sales_fenster_anmelden()
{
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete frm_spielerabrechnen.data();
            delete frm_artikelzutisch.data();
        });
    fensterregister().anmelden_tisch(QStringLiteral("frm_spielerabrechnen"), [](QWidget* eltern, int tisch) {
        fuer_tisch_zeigen(bei_bedarf(frm_spielerabrechnen), eltern, tisch);
    });
    fensterregister().anmelden_tisch(QStringLiteral("frm_artikelzutisch"), [](QWidget* eltern, int tisch) {
        fuer_tisch_zeigen(bei_bedarf(frm_artikelzutisch), eltern, tisch);
    });
}

const TFenstertexte* spielerabrechnen_fenstertexte()
{
    return frm_spielerabrechnen ? &frm_spielerabrechnen->texte() : nullptr;
}
