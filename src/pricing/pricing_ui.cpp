#include "pricing/pricing_ui.h"
#include "pricing/frm_monatsrabatte.h"
#include "pricing/frm_preissetzenplayer.h"
#include "pricing/frm_spieldauersaetze.h"
#include "pricing/frm_stundensaetze.h"

#include "core/bei_bedarf.h"
#include "core/fensterregister.h"
#include "core/rechte.h"

#include <QPointer>

namespace {
// The windows live from their first opening to the end of the program (they
// belong to the window that first opened them) and take part in every
// language switch from then on.
template <class TFenster, class... TArgs>
void modal_oeffnen(QPointer<TFenster>& fenster, QWidget* eltern, const TArgs&... args)
{
    if (!fenster) {
        fenster = new TFenster(eltern, args...);
        sprachlich_einreihen(fenster);
    }
    fenster->exec();
}

QPointer<Tfrm_preissetzenplayer> frm_preissetzenplayer;
QPointer<Tfrm_stundensaetze> frm_stundensaetze;
QPointer<Tfrm_spieldauersaetze> frm_spieldauersaetze;
QPointer<Tfrm_monatsrabatte> frm_monatsrabatte;
}

void pricing_fenster_anmelden(TTischbildquelle bilder)
{
    // the price windows open only with their right, however they are reached
    fensterregister().anmelden(QStringLiteral("frm_preissetzenplayer"), [bilder](QWidget* eltern) {
        if (hat_recht(TRecht::Kenngroessen))
            modal_oeffnen(frm_preissetzenplayer, eltern, bilder);
    });
    fensterregister().anmelden(QStringLiteral("frm_stundensaetze"), [](QWidget* eltern) {
        if (hat_recht(TRecht::Stundensaetze))
            modal_oeffnen(frm_stundensaetze, eltern);
    });
    fensterregister().anmelden(QStringLiteral("frm_spieldauersaetze"), [](QWidget* eltern) {
        if (hat_recht(TRecht::Spieldauer))
            modal_oeffnen(frm_spieldauersaetze, eltern);
    });
    fensterregister().anmelden(QStringLiteral("frm_monatsrabatte"),
                               [](QWidget* eltern) { modal_oeffnen(frm_monatsrabatte, eltern); });
}
