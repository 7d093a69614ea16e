#include "lights/lichttexte.h"

#include "core/dienste.h"
#include "core/programmwerte.h"
#include "lights/lichtanschluss.h"
#include "lights/lichtschaltung.h"

QString geraetezustand_text(int sprache)
{
    const TLichtschaltung& s = lichtschaltung();
    const bool board = programmwerte().lichtgeraetetyp == geraetetyp_relaisboard;
    const QString geraet = board ? dt_en(sprache, QStringLiteral("Relaisboard %1"), QStringLiteral("relay board %1"))
                                       .arg(s.relaisboard_host())
                                 : dt_en(sprache, QStringLiteral("USB-Karten"), QStringLiteral("USB cards"));
    switch (s.zustand()) {
    case TLichtgeraetzustand::antwortet:
        return geraet + dt_en(sprache, QStringLiteral(": antwortet"), QStringLiteral(": answers"));
    case TLichtgeraetzustand::antwortet_nicht:
        return geraet + dt_en(sprache, QStringLiteral(": antwortet nicht – Licht nicht geschaltet"),
                              QStringLiteral(": does not answer – light not switched"));
    case TLichtgeraetzustand::unbekannt:
        break;
    }
    return geraet + dt_en(sprache, QStringLiteral(": seit dem Start noch nicht geschaltet"),
                          QStringLiteral(": nothing switched since the start"));
}

QString zustaende_unbekannt_text(int sprache)
{
    if (programmwerte().lichtgeraetetyp != geraetetyp_relaisboard)
        return {};
    return dt_en(sprache,
                 QStringLiteral("Das Relaisboard wird nie gelesen: nach dem Start ist unbekannt, welche Lichter "
                                "brennen. Eine Lampe zeigt „?“, bis ihr Licht geschaltet wurde."),
                 QStringLiteral("The relay board is never read: after a start it is unknown which lights are on. "
                                "A lamp shows \"?\" until its light has been switched."));
}

QString licht_name(int sprache, int anschluss)
{
    return dt_en(sprache, QStringLiteral("Licht %1"), QStringLiteral("Light %1")).arg(anschluss);
}
