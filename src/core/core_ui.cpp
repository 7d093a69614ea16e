#include "core/core_ui.h"
#include "core/archiv_ui.h"
#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "core/frm_basiseinstellungen.h"
#include "core/frm_kenngroessen.h"
#include "core/frm_laender.h"
#include "core/sprachen.h"

namespace {
// Long-lived windows of the core: built at their first opening, then kept and
// shown modally when asked for.
template <typename T>
T* dauerfenster()
{
    static QPointer<T> fenster;
    return bei_bedarf(fenster);
}
}

void core_fenster_anmelden()
{
    fensterregister().anmelden(QStringLiteral("frm_kenngroessen"), [](QWidget*) { dauerfenster<Tfrm_kenngroessen>()->exec(); });
    fensterregister().anmelden(QStringLiteral("frm_laender"), [](QWidget*) { dauerfenster<Tfrm_laender>()->exec(); });
    // exists only while it is shown
    fensterregister().anmelden(QStringLiteral("frm_basiseinstellungen"), [](QWidget* eltern) {
        Tfrm_basiseinstellungen fenster(eltern);
        fenster.exec();
    });
    archiv_fenster_anmelden();
}
