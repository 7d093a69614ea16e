#include "pricing/tischmiete.h"
#include "pricing/monatsrabatt.h"
#include "pricing/tarife.h"

#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/programmwerte.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace {
// Every probe of a moment looks 0.0864 s later, so a player who starts or
// stops exactly at that moment is counted on the right side.
constexpr double probeversatz = 0.000001;
// The player count is sampled every fifth minute and held in between.
constexpr int probeabstand = 5;

int letzte_minuten = 0;

// Merges the minutes of the walk into runs for the breakdown.
class TSegmentsammler
{
public:
    // preis: the minute's price; betrag: what the walk added for it (after a
    // per-minute discount); rabatt: that per-minute discount in percent
    void minute(double t, int spieler, long double h_stunde, long double preis, long double betrag, double rabatt)
    {
        if (!m_segmente.empty()) {
            TMietsegment& s = m_segmente.back();
            if (s.spieler == spieler && s.profilreduktion == double(h_stunde) && s.minutenpreis == double(preis)
                && s.rabatt_prozent == rabatt) {
                ++s.minuten;
                s.bis = t + eine_minute;
                m_roh.back() += preis;
                m_summen.back() += betrag;
                return;
            }
        }
        TMietsegment s;
        s.von = t;
        s.bis = t + eine_minute;
        s.minuten = 1;
        s.spieler = spieler;
        s.profilreduktion = double(h_stunde);
        s.minutenpreis = double(preis);
        s.rabatt_prozent = rabatt;
        m_segmente.push_back(s);
        m_roh.push_back(preis);
        m_summen.push_back(betrag);
    }

    // faktor_nachher: what acts on the whole sum after the walk (a discount
    // taken at the end, the weights, the precision); rabatt_danach: that discount.
    std::vector<TMietsegment> abschliessen(long double faktor_nachher, double rabatt_danach)
    {
        for (size_t i = 0; i < m_segmente.size(); ++i) {
            TMietsegment& s = m_segmente[i];
            if (rabatt_danach != 0)
                s.rabatt_prozent = rabatt_danach;
            s.zwischensumme = double(m_roh[i]);
            s.anteil = double(m_summen[i] * faktor_nachher);
        }
        return std::move(m_segmente);
    }

private:
    std::vector<TMietsegment> m_segmente;
    std::vector<long double> m_roh;    // minutes x price of each run
    std::vector<long double> m_summen; // what the walk added to the total for each run
};

double rabatt_begrenzt(double prozente, double monatsrabatt)
{
    const double d = prozente + monatsrabatt;
    return d > 100 ? 100 : d;
}
}

const QString spielerspalten = QStringLiteral(
    "Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, Stopzeit, Prozente, Kategorie, Abrechnen, "
    "Betrag, Uebertrag, Laufzeituebertrag");

TSpielerzeile spielerzeile_aus(const QSqlQuery& q)
{
    TSpielerzeile z;
    z.Tisch = q.value(0).toInt();
    z.Spieler = q.value(1).toInt();
    z.Name = q.value(2).toString();
    z.Mitgliedsnummer = q.value(3).isNull() ? -1 : q.value(3).toInt();
    z.Urstartzeit = q.value(4).toDouble();
    z.Startzeit = q.value(5).toDouble();
    z.Stopzeit = q.value(6).toDouble();
    z.Prozente = q.value(7).toDouble();
    z.Kategorie = q.value(8).toInt();
    z.Abrechnen = q.value(9).toBool();
    z.Betrag = q.value(10).toDouble();
    z.Uebertrag = q.value(11).toDouble();
    z.Laufzeituebertrag = q.value(12).toInt();
    return z;
}

std::optional<TSpielerzeile> spielerzeile_lesen(QSqlDatabase db, int tisch, int spieler)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Tischspieler WHERE Tisch = :ptisch AND Spieler = :pspieler")
                              .arg(spielerspalten),
                          db);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    q.bindValue(QStringLiteral(":pspieler"), spieler);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return spielerzeile_aus(q);
}

std::vector<TSpielerzeile> spielerzeilen_lesen(QSqlDatabase db, int tisch)
{
    QSqlQuery q =
        abfrage(QStringLiteral("SELECT %1 FROM Tischspieler WHERE Tisch = :ptisch ORDER BY Spieler").arg(spielerspalten),
                db);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    ausfuehren(q);
    std::vector<TSpielerzeile> zeilen;
    while (q.next())
        zeilen.push_back(spielerzeile_aus(q));
    return zeilen;
}

int spieleranzahl(QSqlDatabase db, int tisch, double t)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT COUNT(*) FROM Tischspieler "
                                         "WHERE Tisch = :ptisch AND Startzeit <= :pzeit1 AND Stopzeit >= :pzeit2"),
                          db);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    q.bindValue(QStringLiteral(":pzeit1"), t);
    q.bindValue(QStringLiteral(":pzeit2"), t);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

TTischbelegung TTischbelegung::lesen(QSqlDatabase db, int tisch)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Startzeit, Stopzeit FROM Tischspieler WHERE Tisch = :ptisch"), db);
    q.setForwardOnly(true);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    ausfuehren(q);
    TTischbelegung b;
    while (q.next()) {
        // an empty moment never satisfies a comparison in the database either
        if (q.value(0).isNull() || q.value(1).isNull())
            continue;
        b.hinzufuegen(q.value(0).toDouble(), q.value(1).toDouble());
    }
    return b;
}

int TTischbelegung::anzahl(double t) const
{
    int n = 0;
    for (const TZeitraum& z : m_zeiten)
        if (z.start <= t && z.stop >= t)
            ++n;
    return n;
}

TTischmieteOptionen TTischmieteOptionen::aus_programmwerten()
{
    const TProgrammwerte& w = programmwerte();
    TTischmieteOptionen o;
    o.cb_round5to10 = w.optionen.cb_round5to10;
    o.cb_KeinMitglRabattHappyH = w.optionen.cb_KeinMitglRabattHappyH;
    o.cb_abonichtteilen = w.optionen.cb_abonichtteilen;
    o.rundungsfaktor = w.rundungsfaktor;
    return o;
}

int zuletzt_berechnete_minuten()
{
    return letzte_minuten;
}

struct TTischmieteRechner::TDaten
{
    TAbrechnungsgenauigkeit genau;
    std::optional<TTischtyp> typ;
    TStundensatz gewichte;
};

TTischmieteRechner::TTischmieteRechner(QSqlDatabase db, int tisch)
    : m_db(std::move(db)), m_tisch(tisch), m_d(std::make_unique<TDaten>())
{
    m_d->genau = abrechnungsgenauigkeit_lesen(m_db);
    m_d->typ = tischtyp_fuer_tisch(m_db, m_tisch);
    if (m_d->typ)
        m_d->gewichte = stundensatz_gewichte(m_db);
}

TTischmieteRechner::~TTischmieteRechner() = default;
TTischmieteRechner::TTischmieteRechner(TTischmieteRechner&&) noexcept = default;
TTischmieteRechner& TTischmieteRechner::operator=(TTischmieteRechner&&) noexcept = default;

bool TTischmieteRechner::typ_vorhanden() const
{
    return m_d->typ.has_value();
}

TTischmiete tischmiete_berechnen(QSqlDatabase db, const TSpielerzeile& spieler, int tisch, int stufe, double bis,
                                 const TTischmieteOptionen& optionen, const TTischmieteFortschritt& fortschritt)
{
    return TTischmieteRechner(db, tisch).berechnen(spieler, stufe, bis, optionen, fortschritt);
}

TTischmiete TTischmieteRechner::berechnen(const TSpielerzeile& spieler, int stufe, double bis,
                                          const TTischmieteOptionen& optionen,
                                          const TTischmieteFortschritt& fortschritt) const
{
    TTischmiete e;
    TMietaufschluesselung& a = e.aufschluesselung;
    QSqlDatabase db = m_db;
    const int tisch = m_tisch;
    const TAbrechnungsgenauigkeit& genau = m_d->genau;
    const std::optional<TTischtyp>& typ = m_d->typ;
    if (!typ) {
        dialoge().meldung(QStringLiteral("Tablerent does not exist !"));
        return e;
    }
    e.typ_vorhanden = true;

    const long double R = typ->reduktion(stufe);
    const long double p1 = ((long double)typ->EinSpieler - R) / 60.0L;
    const long double p2 = ((long double)typ->ZweiSpieler - R) / 60.0L;
    const long double p3 = ((long double)typ->DreiSpieler - R) / 60.0L;
    const long double p4 = ((long double)typ->VierSpieler - R) / 60.0L;
    const TStundensatz& gewichte = m_d->gewichte;

    // a stopped player is charged up to the stop
    if (spieler.Stopzeit < bis)
        bis = spieler.Stopzeit;
    double d = bis - spieler.Startzeit;
    if (d < 0)
        d = 0;
    // Day counts carry floating noise of about 1e-8 minutes; without it taken
    // off, a stay of exactly half a minute would not round to the even neighbour.
    const long double minuten_genau = gerade_runden((long double)d * 1440.0L * 1e6L) / 1e6L;
    const int M = int(gerade_runden(minuten_genau));
    const bool kulanz = genau.Nichtigkeitszeit > 0 && M <= genau.Nichtigkeitszeit;
    letzte_minuten = M;
    e.minuten = M;
    a.minuten = M;

    long double summe = 0;
    long double tischminuten = 0;
    double t = spieler.Startzeit;
    int c = 0;
    const int mitglied = spieler.Mitgliedsnummer;

    // the count at one sample moment, from memory or (to compare) from the database
    std::optional<TTischbelegung> belegung;
    auto zaehlen = [&](double moment) {
        if (optionen.zaehlung == TSpielerzaehlung::abfrage_je_probe)
            return spieleranzahl(db, tisch, moment);
        if (!belegung)
            belegung = TTischbelegung::lesen(db, tisch);
        return belegung->anzahl(moment);
    };

    QString fortschrittstext;
    auto melden = [&](int i) {
        if (fortschritt)
            fortschritt(M > 0 ? int((qint64(i) * 100) / M) : 100, fortschrittstext);
    };

    TSegmentsammler sammler;
    long double faktor_nachher = 1; // discount at the end and weights, for the breakdown
    double rabatt_danach = 0;

    if (M > 0) {
        if (fortschritt)
            fortschrittstext = dt_en(sprache_lesen(), QStringLiteral("Spieler und Betrag wird übergeben"),
                                     QStringLiteral("move player and bill"));
        melden(0);

        if (mitglied >= 0 && abo_aktiv(db, mitglied)) {
            // Subscription: the member's own hourly price, shared by the players
            // unless the option says otherwise; nothing else applies.
            e.abo = true;
            a.abo = true;
            a.abo_stundenpreis = abo_stundenpreis(db, mitglied);
            const long double preis = (long double)a.abo_stundenpreis / 60.0L;
            long double anteil = 0;
            for (int i = 1; i <= M; ++i) {
                if (i % probeabstand == 1) {
                    melden(i);
                    c = zaehlen(t + probeversatz);
                    anteil = c == 0 ? 0.0L : optionen.cb_abonichtteilen ? preis : preis / c;
                }
                if (c > 0)
                    tischminuten += 1.0L / c;
                summe += anteil;
                sammler.minute(t, c, 0, anteil, anteil, 0);
                t += eine_minute;
            }
            a.summe = double(summe);
            a.summe_nach_rabatt = a.summe;
            a.summe_nach_gewichten = a.summe;
        } else {
            long double D = 0;
            if (optionen.cb_KeinMitglRabattHappyH) {
                e.monatsrabatt = monatsrabatt_prozent(db, mitglied, bis);
                D = rabatt_begrenzt(spieler.Prozente, e.monatsrabatt);
            }
            for (int i = 1; i <= M; ++i) {
                const long double h_stunde = preisprofil_wert(typ->profil, t + probeversatz);
                const long double h = h_stunde / 60.0L;
                if (i % probeabstand == 1) {
                    melden(i);
                    c = zaehlen(t + probeversatz);
                }
                long double anteil = c == 0 ? 0.0L
                    : c == 1               ? p1 - h
                    : c == 2               ? (p2 - h) / 2
                    : c == 3               ? (p3 - h) / 3
                                           : (p4 - h) / c;
                if (c > 0)
                    tischminuten += 1.0L / c;
                if (anteil < 0)
                    anteil = 0;
                if (optionen.cb_KeinMitglRabattHappyH) {
                    // a happy-hour minute is not discounted
                    const long double betrag = h != 0 ? anteil : (100.0L - D) / 100.0L * anteil;
                    summe += betrag;
                    sammler.minute(t, c, h_stunde, anteil, betrag, h != 0 ? 0.0 : double(D));
                } else {
                    summe += anteil;
                    sammler.minute(t, c, h_stunde, anteil, anteil, 0);
                }
                t += eine_minute;
            }
            a.summe = double(summe);
            if (!optionen.cb_KeinMitglRabattHappyH) {
                e.monatsrabatt = monatsrabatt_prozent(db, mitglied, bis);
                D = rabatt_begrenzt(spieler.Prozente, e.monatsrabatt);
                summe = (100.0L - D) / 100.0L * summe;
                faktor_nachher = (100.0L - D) / 100.0L;
                rabatt_danach = double(D);
            }
            a.rabatt_prozent = double(D);
            a.summe_nach_rabatt = double(summe);

            // the discount above was taken before this row exists: a game
            // never counts towards its own monthly discount
            if (mitglied >= 0 && optionen.monatsrabatt_schreiben) {
                monatsrabatt_eintragen(db, mitglied, M, bis);
                e.monatsrabatt_eingetragen = true;
            }

            // Play-duration weights act on the average minute price of the stay.
            const int H = M / 60;
            long double S = 0;
            long double gewichtssumme = 0;
            for (int k = 1; k <= H; ++k) {
                S += summe * gewichte.gewicht(k) / ((long double)M * 100.0L / 60.0L);
                gewichtssumme += 60.0L * gewichte.gewicht(k);
            }
            S += (long double)(M % 60) * summe * gewichte.gewicht(H + 1) / ((long double)M * 100.0L);
            gewichtssumme += (long double)(M % 60) * gewichte.gewicht(H + 1);
            summe = S;
            a.gewichtsfaktor = double(gewichtssumme / (100.0L * M));
            faktor_nachher *= gewichtssumme / (100.0L * M);
            a.summe_nach_gewichten = double(summe);
        }
        melden(M);
    }

    // Precision: the charged time goes up to the next multiple of G, the money in proportion.
    const int G = genau.Genauigkeit >= 1 ? genau.Genauigkeit : 1; // 0 would divide by zero
    const int N = M % G > 0 ? (M / G) * G + G : M;
    long double betrag = summe;
    long double genauigkeitsfaktor = 1;
    if (M < N && M != 0) {
        betrag = summe * N / M;
        genauigkeitsfaktor = (long double)N / M;
    }
    a.abgerechnete_minuten = N;
    a.betrag_vor_rundung = double(betrag);
    a.segmente = sammler.abschliessen(faktor_nachher * genauigkeitsfaktor, rabatt_danach);

    double gerundet;
    if (optionen.cb_round5to10) {
        // computed amounts carry noise in the last bits (40.000000000001 for an
        // even 40.00); that must not cost the guest another 10
        const double entrauscht = double(gerade_runden(betrag * 1e6L) / 1e6L);
        gerundet = auf_zehn_aufrunden(entrauscht);
        a.auf_zehn = true;
    } else {
        gerundet = betrag_runden(double(betrag), optionen.rundungsfaktor);
    }
    a.betrag_gerundet = gerundet;
    a.kulanz = kulanz;
    e.betrag = kulanz ? 0.0 : gerundet;
    e.tischminuten = double(tischminuten);
    return e;
}
