/*
 * Adds up takings and turns the article share into a gauge position. laufende_mieten_lesen reduces
 * the occupied tables to start and price, umsaetze_lesen prices these up to the moment it is
 * given, and its two sums are the input motivation_berechnen needs, which is arithmetic without
 * database access.
 */
#include "floor/motivation.h"

#include <QLocale>
#include <algorithm>

#include "core/geld.h"
#include "core/tischspieler.h"
#include "floor/tischdienste.h"

std::vector<TLaufendeMiete> laufende_mieten_lesen(QSqlDatabase db)
{
    std::vector<TLaufendeMiete> r;
    for (int tisch : tische_mit_aktiven_spielern(db)) {
        const TTischdaten d = tisch_lesen(tisch, db);
        if (d.Tischnummer != 0)
            r.push_back({d.Startzeit, d.typ_gefunden ? d.EinSpieler : 0.0});
    }
    return r;
}

TUmsaetze umsaetze_lesen(bool nur_abgerechnete, const std::vector<TLaufendeMiete>& laufend, double jetzt,
                         QSqlDatabase db)
{
    TUmsaetze u;
    // Written so the index on Abgerechnet serves it: the cost follows today's
    // open bills, not the years of settled ones.
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Betrag), SUM(DrinksundSnacks) FROM Tischabrechnung "
                                         "WHERE Abgerechnet = 0 OR Abgerechnet IS NULL"),
                          db);
    ausfuehren(q);
    if (q.next()) {
        u.tische = q.value(0).toDouble();
        u.artikel = q.value(1).toDouble();
    }
    if (nur_abgerechnete)
        return u;
    // Moments are day counts, hence the factor 24: 0.0625 days at 8 per hour are 1.5 hours, so 12.
    for (const TLaufendeMiete& m : laufend)
        u.tische += (jetzt - m.startzeit) * m.stundenpreis * 24.0;
    QSqlQuery a = abfrage(QStringLiteral("SELECT SUM(p.Menge * a.Artikelverkaufpreis) FROM Artikelpositionen p, Artikeln a "
                                         "WHERE p.Artikel = a.Artikelnummer"),
                          db);
    ausfuehren(a);
    if (a.next())
        u.artikel += a.value(0).toDouble();
    return u;
}

TMotivation motivation_berechnen(double artikel, double tische, double bonuslevel, double spanne)
{
    TMotivation m;
    // Keeps both divisions below from dividing by zero.
    if (artikel + tische == 0.0 || spanne == 0.0)
        return m;
    m.anteil = artikel * 100.0 / (artikel + tische);
    // With anteil 30, bonuslevel 25 and spanne 10 this is 150 - 75 = 75; a share equal to the
    // bonus level gives 50.
    const long double pos = (long double)m.anteil * 100.0L / (2.0L * spanne)
                            + ((long double)spanne - bonuslevel) * 100.0L / (2.0L * spanne);
    m.position = int(std::clamp(gerade_runden(pos), 0.0, 100.0));
    m.bonus = bonuslevel <= m.anteil;
    return m;
}

QString prozent_text(double anteil)
{
    return QLocale().toString(anteil, 'f', 1) + QStringLiteral(" %");
}
