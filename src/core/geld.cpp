#include "core/geld.h"
#include "core/programmwerte.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

double gerade_runden(long double x)
{
    // nearbyintl follows the current rounding mode, which is to-nearest-even by default;
    // set it explicitly so a library that changed it cannot change our amounts.
    const int alt = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(x);
    std::fesetround(alt);
    return double(r);
}

int rundungsfaktor_aus_nachkommastellen(int nachkommastellen)
{
    switch (nachkommastellen) {
    case 0: return 1;
    case 1: return 10;
    default: return 100;
    }
}

namespace {
int gueltiger_faktor(int faktor)
{
    return (faktor == 1 || faktor == 10 || faktor == 100) ? faktor : 100;
}
}

double betrag_runden(double betrag, int faktor)
{
    faktor = gueltiger_faktor(faktor);
    return double((long double)gerade_runden((long double)betrag * faktor) / faktor);
}

double betrag_runden(double betrag)
{
    int& f = programmwerte().rundungsfaktor;
    f = gueltiger_faktor(f);
    return betrag_runden(betrag, f);
}

double auf_cent_runden(double betrag)
{
    return betrag_runden(betrag, 100);
}

double auf_zehn_aufrunden(double betrag)
{
    return std::ceil((long double)betrag / 10.0L) * 10.0;
}

QString betrag_format(double betrag, int faktor, bool zwei_nachkommastellen)
{
    // an amount that is no number (from a damaged row) never reads "inf" or "nan"
    if (!std::isfinite(betrag))
        return QStringLiteral("---");
    faktor = gueltiger_faktor(faktor);
    const int stellen = zwei_nachkommastellen ? 2 : (faktor == 1 ? 0 : faktor == 10 ? 1 : 2);
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(betrag, 'f', stellen);
    if (text.startsWith(locale.negativeSign()) && betrag > -0.5 * std::pow(10.0, -stellen))
        text.remove(0, locale.negativeSign().size()); // "-0.00" reads as a debt that is not there
    const bool negativ = text.startsWith(locale.negativeSign());
    if (!negativ && stellen != 1)
        text += QLatin1Char(' ');
    return text;
}

QString betrag_format(double betrag)
{
    const TProgrammwerte& w = programmwerte();
    return betrag_format(betrag, w.rundungsfaktor, w.zwei_nachkommastellen);
}
