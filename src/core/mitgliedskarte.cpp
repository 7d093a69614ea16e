/*
 * Builds the byte image of a member card and turns the part read back into a number and two names.
 * Writing covers all 90 bytes, while reading starts after the 20-byte marker, so its offsets are
 * 20 lower. The name comparison and the messages serve the checks a caller makes after a
 * successful read.
 */
#include "core/mitgliedskarte.h"

#include "core/kartenterminal.h"

QByteArray mitgliedskarte_bauen(int mitgliedsnummer, const QString& nachname, const QString& vorname)
{
    // An int has at most 10 digits, so no digit of a member number is cut off: 1234 becomes
    // "0000001234".
    const QByteArray nummer = QByteArray::number(mitgliedsnummer).rightJustified(10, '0', true);
    return mitgliedskarte_kennung + nummer + kartentext_feld(nachname, 30) + kartentext_feld(vorname, 30);
}

std::optional<TMitgliedskarte> mitgliedskarte_lesen(const QByteArray& daten, TMitgliedskartenfehler* fehler)
{
    // Ends a failed read in one step: stores the reason if the caller wants it and returns no
    // card.
    auto melden = [fehler](TMitgliedskartenfehler f) {
        if (fehler)
            *fehler = f;
        return std::nullopt;
    };
    // More than 70 bytes are accepted; the surplus is ignored.
    if (daten.size() < mitgliedskarte_leselaenge)
        return melden(TMitgliedskartenfehler::daten_ungueltig);
    bool ok = false;
    // Read as base 10, so the zeros in front do no harm: "0000001234" gives 1234.
    const int nummer = QString::fromLatin1(daten.left(10)).trimmed().toInt(&ok);
    if (!ok)
        return melden(TMitgliedskartenfehler::nummer_ungueltig);
    // Overwrites a reason left from an earlier read when the caller reuses the variable.
    if (fehler)
        *fehler = TMitgliedskartenfehler::keiner;
    return TMitgliedskarte{nummer, kartentext_lesen(daten.mid(10, 30)), kartentext_lesen(daten.mid(40, 30))};
}

bool mitgliedskarte_name_passt(const TMitgliedskarte& karte, const QString& nachname, const QString& vorname)
{
    return karte.nachname == nachname.trimmed() && karte.vorname == vorname.trimmed();
}

// Reading a card yields only the first three values; the other two are for callers that look the
// member up.
QString mitgliedskarte_meldung(TMitgliedskartenfehler fehler, int sprache)
{
    const bool deutsch = sprache == 0;
    switch (fehler) {
    case TMitgliedskartenfehler::keiner: return {};
    case TMitgliedskartenfehler::daten_ungueltig:
        return deutsch ? QStringLiteral("Keine gültigen Kartendaten!") : QStringLiteral("no correct carddatas!");
    case TMitgliedskartenfehler::nummer_ungueltig:
        if (sprache == 0)
            return QStringLiteral("Keine gültige Mitgliedsnummer auf Karte!");
        if (sprache == 1)
            return QStringLiteral("no correct membernumber on card!");
        return {};
    case TMitgliedskartenfehler::nicht_gefunden:
        return deutsch ? QStringLiteral("Mitglied wurde nicht gefunden oder ausgeschieden!")
                       : QStringLiteral("member not found or discharged!");
    case TMitgliedskartenfehler::name_falsch:
        return deutsch ? QStringLiteral("Mitgliedsname stimmt nicht mit Kartenmitgliedsname überein!")
                       : QStringLiteral("membername is not ident to cardmembername!");
    }
    return {};
}
