/*
 * Registers the staff windows by name, each with a function that opens it over a given parent.
 * Four windows are created on first use and kept in QPointers, the check-in and check-out dialogs
 * live for one opening, and the wage window is modeless and deletes itself. Windows behind a right
 * ask darf() before anything is created. staff_fenster_anmelden() also migrates the passwords
 * first and arranges the clean-up at program end.
 */
#include "staff/staff_ui.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/bei_bedarf.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/rechte.h"
#include "core/sprachen.h"
#include "staff/benutzer.h"
#include "staff/frm_anmeldung.h"
#include "staff/frm_benutzerrechte.h"
#include "staff/frm_lohnkalkulation.h"
#include "staff/frm_mitarbeiteranmelden.h"
#include "staff/frm_protokoll.h"

namespace {
// Long-lived from their first opening: they follow the language from then on.
QPointer<Tfrm_anmeldung> frm_anmeldung;
QPointer<Tfrm_anmeldungfirst> frm_anmeldungfirst;
QPointer<Tfrm_benutzerrechte> frm_benutzerrechte;
QPointer<Tfrm_protokoll> frm_protokoll;

// Runs a kept window modally over whichever window asked for it. The flags are saved and passed
// along because setParent() without them would turn the dialog into an embedded child widget.
// Afterwards the parent is taken away again, otherwise the kept window would be destroyed together
// with its caller.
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

// A window behind a right opens only for a user who has it (a shortcut
// must not get around a disabled button).
bool darf(TRecht r)
{
    if (hat_recht(r))
        return true;
    dialoge().meldung(dt_en(sprache_lesen(), QStringLiteral("Dazu fehlt Ihnen das Recht."),
                            QStringLiteral("You lack the right to do this.")));
    return false;
}

// The window is a local variable, so it is gone when exec() returns. The try block covers its
// constructor too, so a std::exception thrown while it is being built becomes a message.
template <class T>
void neu_zeigen(QWidget* eltern)
{
    try {
        T fenster(eltern);
        fenster.exec();
    } catch (const std::exception& f) {
        dialoge().meldung(QString::fromLocal8Bit(f.what()));
    }
}

void passwoerter_sichern()
{
    try {
        passwoerter_migrieren();
    } catch (const TDatenbankfehler& f) {
        // the clear passwords stay until the next start; logins verify hashes only
        dialoge().meldung(f.text());
    }
}
}

void staff_fenster_anmelden()
{
    // stored clear passwords become hashes before anyone can log in
    passwoerter_sichern();

    // Keeps a second call from connecting the clean-up twice. Without an application object the
    // flag stays false, so a later call can still connect it.
    static bool abbau_angemeldet = false;
    if (!abbau_angemeldet && qApp) {
        abbau_angemeldet = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            // The windows leave the language administration before they are deleted, so that it
            // keeps no pointer to a destroyed window. Those never opened are null and skipped.
            for (TSprachfenster* f : std::initializer_list<TSprachfenster*>{
                     frm_anmeldung.data(), frm_anmeldungfirst.data(), frm_benutzerrechte.data(), frm_protokoll.data()})
                if (f)
                    sprachverwaltung().abmelden(f);
            // Between openings these windows have no parent that would free them, and widgets must
            // be destroyed while the application object still exists. Deleting a null pointer does
            // nothing.
            delete frm_anmeldung.data();
            delete frm_anmeldungfirst.data();
            delete frm_benutzerrechte.data();
            delete frm_protokoll.data();
        });
    }
    fensterregister().anmelden(QStringLiteral("frm_anmeldung"),
                               [](QWidget* eltern) { modal_zeigen(bei_bedarf(frm_anmeldung), eltern); });
    fensterregister().anmelden(QStringLiteral("frm_anmeldungfirst"),
                               [](QWidget* eltern) { modal_zeigen(bei_bedarf(frm_anmeldungfirst), eltern); });
    fensterregister().anmelden(QStringLiteral("frm_benutzerrechte"), [](QWidget* eltern) {
        if (darf(TRecht::Benutzerrechte))
            modal_zeigen(bei_bedarf(frm_benutzerrechte), eltern);
    });
    fensterregister().anmelden(QStringLiteral("frm_protokoll"), [](QWidget* eltern) {
        if (darf(TRecht::Protokoll))
            modal_zeigen(bei_bedarf(frm_protokoll), eltern);
    });
    fensterregister().anmelden(QStringLiteral("frm_lohnkalkulation"), [](QWidget* eltern) {
        if (!darf(TRecht::Lohnkalkulation))
            return;
        // not modal: built anew and freed when it closes
        try {
            auto* fenster = new Tfrm_lohnkalkulation(eltern);
            fenster->setAttribute(Qt::WA_DeleteOnClose);
            fenster->show();
        } catch (const std::exception& f) {
            dialoge().meldung(QString::fromLocal8Bit(f.what()));
        }
    });
    fensterregister().anmelden(QStringLiteral("frm_mitarbeiteranmelden"),
                               [](QWidget* eltern) { neu_zeigen<Tfrm_mitarbeiteranmelden>(eltern); });
    fensterregister().anmelden(QStringLiteral("frm_mitarbeiterabmelden"),
                               [](QWidget* eltern) { neu_zeigen<Tfrm_mitarbeiterabmelden>(eltern); });
}
