// The charge breakdown of a billed player, as staff read it to a guest.
#include "sales/abrechnung.h"

#include <QLocale>
#include <cmath>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/geld.h"

namespace {
// HH:mm cuts the seconds off, so the difference of two printed times can be a minute off the
// minutes printed beside them.
QString uhrzeit(double t)
{
    return aus_tageszahl(t).toString(QStringLiteral("HH:mm"));
}

// Four decimals by default, for amounts not yet rounded: a price per minute of 0.1333 would read
// 0.13 with two, and a guest multiplying it would not reach the subtotal. The decimal sign follows
// the default locale.
QString zahl(double x, int stellen = 4)
{
    return QLocale().toString(x, 'f', stellen);
}

// A whole percentage is printed without decimals, others with two: 10 gives "10 %", 12.5 gives 12
// and a half with two decimals.
QString prozent(double x)
{
    return QLocale().toString(x, 'f', std::fmod(x, 1.0) == 0 ? 0 : 2) + QStringLiteral(" %");
}
}

// Retells a finished billing step by step, in the order in which the amounts build on each other.
// Amounts come from the stored results in s and a; just the carry-over and the rent are added up
// here. Most steps that changed nothing get no line, so a plain stay gives a short text.
QStringList aufschluesselung_zeilen(const TAbgerechneterSpieler& s, const TAbrechnung& a, int sprache, int faktor,
                                    bool zwei_nachkommastellen)
{
    // The literals hold characters such as "–" and "×", hence fromUtf8 before the language is
    // chosen.
    auto t = [sprache](const char* deutsch, const char* englisch) {
        return dt_en(sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
    };
    // Final amounts go through the program's money format; trimmed, so padding does not open a gap
    // inside a sentence.
    auto geld = [&](double x) { return betrag_format(x, faktor, zwei_nachkommastellen).trimmed(); };
    const TTischmiete& m = s.miete;
    const TMietaufschluesselung& z = m.aufschluesselung;
    QStringList r;

    r << t("%1: %2 – %3, %4 Min", "%1: %2 – %3, %4 min")
             .arg(s.Name, uhrzeit(s.Startzeit), uhrzeit(s.Stopzeit))
             .arg(m.minuten);
    // m.minuten is the time at this table alone, Laufzeit includes the carried minutes: 45 here
    // and 30 carried read "plus 30 min", "75 min in all".
    if (s.Laufzeituebertrag != 0)
        r << t("  dazu %1 Min von einem anderen Tisch (zusammen %2 Min)",
               "  plus %1 min from another table (%2 min in all)")
                 .arg(s.Laufzeituebertrag)
                 .arg(s.Laufzeit);

    // Without minutes there is nothing to break down, but the lines on rent, carry-over and
    // minimum charge below still follow.
    if (m.minuten == 0) {
        r << t("Keine Spielzeit an diesem Tisch.", "No playing time at this table.");
    } else {
        if (z.abo)
            r << t("Abo: %1 je Stunde statt der Tischpreise; keine weiteren Rabatte.",
                   "Subscription: %1 per hour instead of the table prices; no other discounts.")
                     .arg(geld(z.abo_stundenpreis));
        r << t("Abschnitte des Aufenthalts:", "Parts of the stay:");
        for (const TMietsegment& g : z.segmente) {
            QString zeile = t("  %1–%2: %3 Min, Spieler am Tisch: %4", "  %1–%2: %3 min, players at the table: %4")
                                .arg(uhrzeit(g.von), uhrzeit(g.bis))
                                .arg(g.minuten)
                                .arg(g.spieler);
            if (g.profilreduktion != 0)
                zeile += t(", Happy Hour −%1 je Stunde", ", happy hour −%1 per hour").arg(geld(g.profilreduktion));
            zeile += t(", %1 je Min = %2", ", %1 per min = %2").arg(zahl(g.minutenpreis), zahl(g.zwischensumme));
            // Equal sums before and after the discount although a percentage exists mean that it
            // was not taken off the total. Each part then tells its own percentage, or that happy
            // hour left it without one. The discount line below needs unequal sums, so a stay
            // shows one form or the other.
            if (!z.abo && z.summe_nach_rabatt == z.summe && z.rabatt_prozent != 0)
                zeile += g.rabatt_prozent != 0 ? t(", abzüglich %1", ", less %1").arg(prozent(g.rabatt_prozent))
                                               : t(", ohne Rabatt (Happy Hour)", ", no discount (happy hour)");
            r << zeile;
        }
        r << t("Summe der Minuten: %1", "Sum of the minutes: %1").arg(zahl(z.summe));
        if (!z.abo && z.rabatt_prozent != 0 && z.summe_nach_rabatt != z.summe)
            r << t("Rabatt %1 (Spieler %2, Monatsrabatt %3): %4", "Discount %1 (player %2, monthly %3): %4")
                     .arg(prozent(z.rabatt_prozent), prozent(s.Prozente), prozent(s.Monatsrabatt),
                          zahl(z.summe_nach_rabatt));
        // A factor of 1 leaves the amount as it is and gets no line.
        if (!z.abo && z.gewichtsfaktor != 1)
            r << t("Gewichte nach Spieldauer: × %1 = %2", "Weights by playing time: × %1 = %2")
                     .arg(zahl(z.gewichtsfaktor), zahl(z.summe_nach_gewichten));
        // Shown just when the charged minutes differ from the played ones, for instance 52 played
        // and 60 charged.
        if (z.abgerechnete_minuten != m.minuten)
            r << t("Abrechnungsgenauigkeit: %1 Min werden als %2 Min berechnet = %3",
                   "Billing precision: %1 min are charged as %2 min = %3")
                     .arg(m.minuten)
                     .arg(z.abgerechnete_minuten)
                     .arg(zahl(z.betrag_vor_rundung));
        if (z.auf_zehn)
            r << t("Auf volle 10 aufgerundet: %1", "Rounded up to a multiple of 10: %1").arg(geld(z.betrag_gerundet));
        else
            r << t("Gerundet: %1", "Rounded: %1").arg(geld(z.betrag_gerundet));
        // The steps above stay in the text even when the stay is free, so the guest sees what was
        // waived. The limit belongs to the whole run and is therefore read from a, not from the
        // player.
        if (z.kulanz)
            r << t("Innerhalb der Nichtigkeitszeit von %1 Min: kostenlos.", "Within the grace time of %1 min: free.")
                     .arg(a.nichtigkeitszeit);
    }
    r << t("Tischmiete hier: %1", "Table rent here: %1").arg(geld(s.Betrag));
    if (s.Uebertrag != 0)
        r << t("Übertrag von einem anderen Tisch: %1; zusammen %2", "Carried over from another table: %1; %2 in all")
                 .arg(geld(s.Uebertrag), geld(s.Uebertrag + s.Betrag));
    // The minimum holds for the table's whole rental. With a minimum of 20 and 8 billed before,
    // players who come to 5 are charged 12 here, so this form must name the earlier amount and the
    // table total. Without earlier bills the shorter form below is enough.
    if (a.mindestkosten_angewendet && a.frueher_abgerechnet != 0)
        r << t("Für den ganzen Tisch gilt der Mindestbetrag %1 (Summe der Spieler %2, früher abgerechnet %3): "
               "hier %4.",
               "The whole table is charged the minimum %1 (the players come to %2, billed before %3): %4 here.")
                 .arg(geld(a.mindestkosten), geld(a.mietsumme), geld(a.frueher_abgerechnet), geld(a.betragtisch));
    else if (a.mindestkosten_angewendet)
        r << t("Für den ganzen Tisch gilt der Mindestbetrag %1 (Summe der Spieler %2).",
               "The whole table is charged the minimum %1 (the players come to %2).")
                 .arg(geld(a.mindestkosten), geld(a.mietsumme));
    return r;
}
