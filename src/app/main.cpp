// Cuebrix: runs a billiard hall from the counter PC.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "accounting/accounting_ui.h"
#include "articles/articles_ui.h"
#include "core/archiv.h"
#include "core/core_ui.h"
#include "core/datenbank.h"
#include "core/dialoge_qt.h"
#include "core/einzelinstanz.h"
#include "core/frm_intro.h"
#include "core/frm_main.h"
#include "core/programmordner.h"
#include "core/programmstart.h"
#include "core/programmstil.h"
#include "core/sitzungsbus.h"
#include "core/startvorlauf.h"
#include "floor/bodenbilder.h"
#include "floor/floor_ui.h"
#include "floor/spieler_ui.h"
#include "lights/lights_ui.h"
#include "members/members_ui.h"
#include "pricing/pricing_ui.h"
#include "sales/barverkauf_ui.h"
#include "sales/belege_ui.h"
#include "sales/sales_ui.h"
#include "staff/staff_ui.h"

int main(int argc, char** argv)
{
    // no doomed attempt to start a desktop message bus (it would fork the program)
    sitzungsbus_vorbereiten();
    // fonts and the database driver are made ready beside the display connection
    TStartvorlauf vorlauf;
    // The menu bar stays inside the main window: no desktop-wide menu is
    // looked for over the session bus, which costs the start a round trip.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ORVANTIX"));
    QApplication::setApplicationName(QStringLiteral("Cuebrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cuebrix"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new TProgrammstil);

    TQtDialoge dialoge;
    dialoge_setzen(&dialoge);

    // One running copy per user, a restored backup put in place, the database.
    TProgrammstart start(programmordner());
    const bool bereit = start.vor_den_fenstern();
    if (const TErgebnis* w = start.ergebnis(TStartschritt::wiederherstellung); w && !w->ok())
        QMessageBox::warning(nullptr, QStringLiteral("Cuebrix"),
                             QStringLiteral("Die wiederhergestellte Datenbank konnte nicht übernommen werden.\n"
                                            "The restored database could not be put in place.\n")
                                 + w->datum(0));
    if (!bereit) {
        const TStartprotokoll* abbruch = start.abbruch();
        QMessageBox::critical(nullptr, QStringLiteral("Cuebrix"),
                              abbruch && abbruch->schritt == TStartschritt::einzelinstanz ? meldung_laeuft_bereits
                              : abbruch                                                  ? abbruch->ergebnis.datum(0)
                                                                                         : QString());
        return 1;
    }

    vorlauf.abwarten();
    auto* frm_main = new Tfrm_main;
    frm_main->setAttribute(Qt::WA_DeleteOnClose);
    frm_main->programmstart_setzen(&start);
    QPointer<Tfrm_intro> frm_intro = new Tfrm_intro;
    {
        frm_intro->sprache_waehlen();
        frm_intro->zeigen();
        QApplication::processEvents();

        // The subsystems announce (and create) their windows behind the splash.
        core_fenster_anmelden();
        articles_fenster_anmelden();
        // the price window shows the tile pictures the floor draws
        pricing_fenster_anmelden(tischbild_pixmap);
        lights_fenster_anmelden();
        floor_fenster_anmelden();
        spieler_fenster_anmelden();
        members_fenster_anmelden();
        staff_fenster_anmelden();
        sales_fenster_anmelden();
        barverkauf_anmelden();
        belege_anmelden();
        accounting_fenster_anmelden();
        frm_main->befehle_freigeben();
        frm_intro->hide();
    }
    // The hidden splash goes a moment after the main window is up: destroying
    // it waits until the display server is done with its picture, which holds
    // up nothing by then.
    QTimer::singleShot(std::chrono::seconds(1), frm_intro, &QObject::deleteLater);
    frm_main->show();
    const int ergebnis = app.exec();
    delete frm_intro;
    datenbank_schliessen();
    return ergebnis;
}
