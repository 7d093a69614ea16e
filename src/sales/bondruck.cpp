/*
 * Keeps the one program-wide receipt printer that callers reach through bondrucker(), and words
 * the failures such a printer reports. The pointer starts on a do-nothing printer and is never
 * null.
 */
#include "sales/bondruck.h"
#include "core/ruecksetzen.h"
#include "core/dienste.h"

namespace {
TKeinBondrucker kein_drucker;
TBondrucker* aktueller_drucker = &kein_drucker;
// The comma expression turns the registration into an initialiser, so it runs during static
// initialisation without an explicit call.
const bool angemeldet = (ruecksetzer_anmelden([] { aktueller_drucker = &kein_drucker; }), true);
}

TBondrucker& bondrucker()
{
    return *aktueller_drucker;
}

void bondrucker_setzen(TBondrucker* drucker)
{
    aktueller_drucker = drucker ? drucker : &kein_drucker;
}

QString bondruck_text(const TErgebnis& e, int sprache)
{
    switch (e.grund) {
    case bondruckgrund::kopie_fehlt:
        // The order of the data is fixed by druckausgang_ergebnis: failed copy, number of copies,
        // printer's text, as in "copy 2 of 3".
        return dt_en(sprache, QStringLiteral("Der Bon wurde gedruckt, aber Kopie %1 von %2 nicht."),
                     QStringLiteral("The receipt was printed, but copy %1 of %2 was not."))
                   .arg(e.datum(0), e.datum(1))
               + QLatin1Char('\n') + e.datum(2);
    case bondruckgrund::saetze_fehlen:
        return dt_en(sprache,
                     QStringLiteral("Die Mehrwertsteuersätze können nicht gelesen werden; der Bon wird nicht gedruckt."),
                     QStringLiteral("The VAT rates cannot be read; the receipt is not printed."))
               + QLatin1Char('\n') + e.datum(0);
    default:
        return dt_en(sprache, QStringLiteral("Der Bon wurde nicht gedruckt."), QStringLiteral("The receipt was not printed."))
               + QLatin1Char('\n') + e.datum(0);
    }
}
