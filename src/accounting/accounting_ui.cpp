#include "accounting/accounting_ui.h"

#include <QCoreApplication>
#include <QPointer>

#include "accounting/frm_abschluesse.h"
#include "accounting/frm_alleabschluessereport.h"
#include "accounting/frm_tagesabrechnung.h"
#include "accounting/frm_tischstatistik.h"
#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "core/sprachen.h"

namespace {
// The windows live as long as the program: they are built at start-up so
// that they take part whenever a language is applied.
QPointer<Tfrm_abschluesse> frm_abschluesse;
Tfrm_alleabschluessereport* frm_alleabschluessereport = nullptr;
QPointer<Tfrm_Tagesabrechnung> frm_Tagesabrechnung;
QPointer<Tfrm_tischstatistik> frm_tischstatistik;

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

template <class T>
void modal_zeigen(T* fenster, QWidget* eltern)
{
    if (!fenster)
        return;
    // shown over the window that opened it, then back on its own
    const Qt::WindowFlags flags = fenster->windowFlags();
    if (eltern)
        fenster->setParent(eltern->window(), flags);
    fenster->exec();
    fenster->setParent(nullptr, flags);
}
}

void accounting_fenster_anmelden()
{
    // in the order the languages reach them
    // The report's texts are there from the start (the translation editor
    // reaches them by name); the windows are built at their first opening.
    if (!frm_alleabschluessereport) {
        frm_alleabschluessereport = new Tfrm_alleabschluessereport;
        sprachverwaltung().anmelden(frm_alleabschluessereport);
    }
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete frm_Tagesabrechnung.data();
            delete frm_abschluesse.data();
            delete frm_tischstatistik.data();
            if (frm_alleabschluessereport) {
                sprachverwaltung().abmelden(frm_alleabschluessereport);
                delete frm_alleabschluessereport;
                frm_alleabschluessereport = nullptr;
            }
        });
    fensterregister().anmelden(QStringLiteral("frm_Tagesabrechnung"),
                               [](QWidget* eltern) { ohne_sperre_zeigen(bei_bedarf(frm_Tagesabrechnung), eltern); });
    fensterregister().anmelden(QStringLiteral("frm_abschluesse"),
                               [](QWidget* eltern) { ohne_sperre_zeigen(bei_bedarf(frm_abschluesse), eltern); });
    fensterregister().anmelden(QStringLiteral("frm_tischstatistik"),
                               [](QWidget* eltern) { modal_zeigen(bei_bedarf(frm_tischstatistik), eltern); });
}
