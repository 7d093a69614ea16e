// Cuebrix: runs a billiard hall from the counter PC.
#include <QApplication>
#include <QMessageBox>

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
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ORVANTIX"));
    QApplication::setApplicationName(QStringLiteral("Cuebrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cuebrix"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything else: one running copy per user.
    TEinzelinstanz instanz;
    if (!instanz.sperren()) {
        QMessageBox::critical(nullptr, QStringLiteral("Cuebrix"), meldung_laeuft_bereits);
        return 1;
    }

    TQtDialoge dialoge;
    dialoge_setzen(&dialoge);

    // A database restored from a backup takes the place of the live one now, before anything opens it.
    if (QString fehler; !wiederherstellung_anwenden(programmordner(), &fehler))
        QMessageBox::warning(nullptr, QStringLiteral("Cuebrix"),
                             QStringLiteral("Die wiederhergestellte Datenbank konnte nicht übernommen werden.\n"
                                            "The restored database could not be put in place.\n")
                                 + fehler);

    try {
        datenbank_oeffnen(programmordner());
    } catch (const TDatenbankfehler& fehler) {
        QMessageBox::critical(nullptr, QStringLiteral("Cuebrix"), fehler.text());
        return 1;
    }
    // Damaged pages are looked for beside the start-up; the staff are warned when some are found.
    auto* pruefung = new TDatenbankpruefung(rudovavo(), &app);
    QObject::connect(pruefung, &TDatenbankpruefung::fertig, &app, [&dialoge](const QString& befund) {
        if (!befund.isEmpty())
            dialoge.meldung(befund);
    });

    auto* frm_main = new Tfrm_main;
    frm_main->setAttribute(Qt::WA_DeleteOnClose);
    {
        Tfrm_intro frm_intro;
        frm_intro.sprache_waehlen();
        frm_intro.show();
        frm_intro.repaint();
        QApplication::processEvents();

        // The subsystems announce (and create) their windows behind the splash.
        core_fenster_anmelden();
        articles_fenster_anmelden();
        pricing_fenster_anmelden();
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
    }
    frm_main->show();
    const int ergebnis = app.exec();
    datenbank_schliessen();
    return ergebnis;
}
