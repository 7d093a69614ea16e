#include "pricing/tischmiete.h"
#include "pricing/monatsrabatt.h"
#include "pricing/tarife.h"

#include "core/dienste.h"
#include "core/geld.h"
#include "core/programmwerte.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <unordered_map>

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

    // The next minute of the run the last call added to: the caller knows
    // that nothing of the run's key changed, so nothing is compared.
    void gleiche_minute(double t, long double preis, long double betrag)
    {
        TMietsegment& s = m_segmente.back();
        ++s.minuten;
        s.bis = t + eine_minute;
        m_roh.back() += preis;
        m_summen.back() += betrag;
    }

    // The sums of the run the last call added to, for a caller that adds
    // further minutes of it itself; lauf_fortsetzen takes them back.
    long double roh() const { return m_roh.back(); }
    long double summe() const { return m_summen.back(); }
    void lauf_fortsetzen(int minuten, double bis, long double roh, long double summe)
    {
        TMietsegment& s = m_segmente.back();
        s.minuten += minuten;
        s.bis = bis;
        m_roh.back() = roh;
        m_summen.back() = summe;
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

TTischbelegung TTischbelegung::lesen(QSqlDatabase db, int tisch)
{
    TTischbelegung b;
    for (const auto& [start, stop] : spielzeiten_lesen(db, tisch))
        b.hinzufuegen(start, stop);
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

TTischbelegung TTischbelegung::zwischen(double von, double bis) const
{
    TTischbelegung b;
    for (const TZeitraum& z : m_zeiten)
        if (z.stop >= von && z.start <= bis)
            b.m_zeiten.push_back(z);
    return b;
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
    TTarif tarif;

    // What the table's player rows tell, read in one query at the first computation.
    struct TMitglied
    {
        bool vorhanden = false; // a row in Mitglieder
        bool abo = false;
        double abo_stundenpreis = 0;
        bool monatsrabatt = false; // Monatsrabattjanein is exactly "Ja"
        int minuten = 0;           // Spielzeit with Spieldatum in [fenster_bis - 30, fenster_bis]
    };
    bool tisch_gelesen = false;
    double fenster_bis = 0;
    TTischbelegung belegung;
    std::unordered_map<int, TMitglied> mitglieder; // every member number met at the table
};

TTischmieteRechner::TTischmieteRechner(QSqlDatabase db, int tisch)
    : m_db(std::move(db)), m_tisch(tisch), m_d(std::make_unique<TDaten>())
{
    m_d->tarif = tarif_fuer_tisch(m_db, m_tisch);
}

TTischmieteRechner::~TTischmieteRechner() = default;
TTischmieteRechner::TTischmieteRechner(TTischmieteRechner&&) noexcept = default;
TTischmieteRechner& TTischmieteRechner::operator=(TTischmieteRechner&&) noexcept = default;

void TTischmieteRechner::tisch_lesen(double bis) const
{
    // The rows for the player count and, beside each member's row, the
    // subscription and the discount minutes of the 30 days before bis: one
    // query for the whole table instead of two or three per player.
    QSqlQuery q = abfrage(QStringLiteral("SELECT s.Startzeit, s.Stopzeit, s.Mitgliedsnummer, m.Mitgliedsnummer, "
                                         "m.ABOaktiv, m.ABOpreisprostunde, m.Monatsrabattjanein, "
                                         "(SELECT SUM(r.Spielzeit) FROM Monatsrabatt r WHERE r.Mitglied = m.Mitgliedsnummer "
                                         "AND r.Spieldatum BETWEEN :pvon AND :pbis) "
                                         "FROM Tischspieler s LEFT JOIN Mitglieder m ON m.Mitgliedsnummer = s.Mitgliedsnummer "
                                         "WHERE s.Tisch = :ptisch"),
                          m_db);
    q.setForwardOnly(true);
    q.bindValue(QStringLiteral(":pvon"), bis - 30.0);
    q.bindValue(QStringLiteral(":pbis"), bis);
    q.bindValue(QStringLiteral(":ptisch"), m_tisch);
    ausfuehren(q);
    TDaten& d = *m_d;
    d.belegung = TTischbelegung{};
    d.mitglieder.clear();
    while (q.next()) {
        // an empty moment never satisfies a comparison in the database either
        if (!q.value(0).isNull() && !q.value(1).isNull())
            d.belegung.hinzufuegen(q.value(0).toDouble(), q.value(1).toDouble());
        if (q.value(2).isNull())
            continue;
        TDaten::TMitglied m;
        m.vorhanden = !q.value(3).isNull();
        if (m.vorhanden) {
            m.abo = q.value(4).toBool();
            m.abo_stundenpreis = q.value(5).toDouble();
            m.monatsrabatt = q.value(6).toString() == QStringLiteral("Ja");
            m.minuten = q.value(7).toInt();
        }
        d.mitglieder[q.value(2).toInt()] = m;
    }
    d.tisch_gelesen = true;
    d.fenster_bis = bis;
}

bool TTischmieteRechner::typ_vorhanden() const
{
    return m_d->tarif.typ.has_value();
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
    const TAbrechnungsgenauigkeit& genau = m_d->tarif.genau;
    const std::optional<TTischtyp>& typ = m_d->tarif.typ;
    // without a type the result says so (typ_vorhanden false); the caller tells the staff
    if (!typ)
        return e;
    e.typ_vorhanden = true;

    const long double R = typ->reduktion(stufe);
    const long double p1 = ((long double)typ->EinSpieler - R) / 60.0L;
    const long double p2 = ((long double)typ->ZweiSpieler - R) / 60.0L;
    const long double p3 = ((long double)typ->DreiSpieler - R) / 60.0L;
    const long double p4 = ((long double)typ->VierSpieler - R) / 60.0L;
    const TStundensatz& gewichte = m_d->tarif.gewichte;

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

    // The table's rows and its members, read once for every player of the table.
    TDaten& daten = *m_d;
    if (optionen.zaehlung == TSpielerzaehlung::belegung && M > 0 && !daten.tisch_gelesen)
        tisch_lesen(bis);

    // the count at one sample moment, from memory or (to compare) from the database
    TTischbelegung belegung;
    if (optionen.zaehlung == TSpielerzaehlung::belegung && M > 0)
        belegung = daten.belegung.zwischen(spieler.Startzeit, bis + 1.0);
    std::optional<TSpieleranzahlAbfrage> probe;
    auto zaehlen = [&](double moment) {
        switch (optionen.zaehlung) {
        case TSpielerzaehlung::abfrage_je_probe:
            return spieleranzahl(db, tisch, moment);
        case TSpielerzaehlung::abfrage_vorbereitet:
            if (!probe)
                probe.emplace(db, tisch);
            return probe->anzahl(moment);
        case TSpielerzaehlung::belegung:
            break;
        }
        return belegung.anzahl(moment);
    };

    // The member's subscription and discount as read with the table; members
    // not met there, and a discount window other than the one read, are asked for.
    const TDaten::TMitglied* vom_tisch = nullptr;
    if (daten.tisch_gelesen) {
        const auto it = daten.mitglieder.find(mitglied);
        if (it != daten.mitglieder.end())
            vom_tisch = &it->second;
    }
    auto ist_abo = [&] { return vom_tisch ? vom_tisch->vorhanden && vom_tisch->abo : abo_aktiv(db, mitglied); };
    auto abo_preis = [&] {
        return vom_tisch ? (vom_tisch->vorhanden ? vom_tisch->abo_stundenpreis : 0.0) : abo_stundenpreis(db, mitglied);
    };
    auto monatsrabatt = [&]() -> double {
        if (!vom_tisch)
            return monatsrabatt_prozent(db, mitglied, bis);
        if (!vom_tisch->vorhanden || !vom_tisch->monatsrabatt)
            return 0.0;
        if (daten.fenster_bis != bis)
            return monatsrabatt_prozent(db, mitglied, bis);
        return daten.tarif.spielsatz ? monatsrabatt_stufe(*daten.tarif.spielsatz, vom_tisch->minuten) : 0.0;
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

        if (mitglied >= 0 && ist_abo()) {
            // Subscription: the member's own hourly price, shared by the players
            // unless the option says otherwise; nothing else applies.
            e.abo = true;
            a.abo = true;
            a.abo_stundenpreis = abo_preis();
            const long double preis = (long double)a.abo_stundenpreis / 60.0L;
            long double anteil = 0;
            for (int i = 1; i <= M; ++i) {
                const bool probe_minute = i % probeabstand == 1;
                if (probe_minute) {
                    melden(i);
                    c = zaehlen(t + probeversatz);
                    anteil = c == 0 ? 0.0L : optionen.cb_abonichtteilen ? preis : preis / c;
                }
                if (c > 0)
                    tischminuten += 1.0L / c;
                summe += anteil;
                if (probe_minute)
                    sammler.minute(t, c, 0, anteil, anteil, 0);
                else
                    sammler.gleiche_minute(t, anteil, anteil);
                t += eine_minute;
            }
            a.summe = double(summe);
            a.summe_nach_rabatt = a.summe;
            a.summe_nach_gewichten = a.summe;
        } else {
            long double D = 0;
            if (optionen.cb_KeinMitglRabattHappyH) {
                e.monatsrabatt = monatsrabatt();
                D = rabatt_begrenzt(spieler.Prozente, e.monatsrabatt);
            }
            // The share of a minute depends only on the count and the profile
            // value; it is worked out again (the same way) when one of them changes.
            TProfillauf profillauf(typ->profil);
            long double h_stunde = 0, anteil = 0, betrag = 0, kehrwert = 0;
            double minutenrabatt = 0;
            int c_berechnet = -1;
            for (int i = 1; i <= M; ++i) {
                const double h_neu = profillauf.wert(t + probeversatz);
                if (i % probeabstand == 1) {
                    melden(i);
                    c = zaehlen(t + probeversatz);
                }
                const bool neu_berechnet = c != c_berechnet || (long double)h_neu != h_stunde || i == 1;
                if (neu_berechnet) {
                    c_berechnet = c;
                    h_stunde = h_neu;
                    const long double h = h_stunde / 60.0L;
                    anteil = c == 0 ? 0.0L
                        : c == 1    ? p1 - h
                        : c == 2    ? (p2 - h) / 2
                        : c == 3    ? (p3 - h) / 3
                                    : (p4 - h) / c;
                    if (anteil < 0)
                        anteil = 0;
                    kehrwert = c > 0 ? 1.0L / c : 0.0L;
                    // a happy-hour minute is not discounted
                    if (optionen.cb_KeinMitglRabattHappyH) {
                        betrag = h != 0 ? anteil : (100.0L - D) / 100.0L * anteil;
                        minutenrabatt = h != 0 ? 0.0 : double(D);
                    } else {
                        betrag = anteil;
                        minutenrabatt = 0;
                    }
                }
                if (c > 0)
                    tischminuten += kehrwert;
                summe += betrag;
                if (neu_berechnet)
                    sammler.minute(t, c, h_stunde, anteil, betrag, minutenrabatt);
                else
                    sammler.gleiche_minute(t, anteil, betrag);
                t += eine_minute;

                // Up to the next sample, and while the profile value holds,
                // nothing of the minute changes: those minutes are added here
                // with their sums kept in locals (the same additions, in the
                // same order), which spares each a round trip through memory.
                const double grenze = profillauf.gilt_bis();
                long double tm = tischminuten, su = summe, roh = sammler.roh(), be = sammler.summe();
                double tt = t;
                int weitere = 0;
                while (i < M && (i + 1) % probeabstand != 1 && tt + probeversatz < grenze) {
                    ++i;
                    if (c > 0)
                        tm += kehrwert;
                    su += betrag;
                    roh += anteil;
                    be += betrag;
                    tt += eine_minute;
                    ++weitere;
                }
                if (weitere > 0) {
                    tischminuten = tm;
                    summe = su;
                    t = tt;
                    sammler.lauf_fortsetzen(weitere, tt, roh, be);
                }
            }
            a.summe = double(summe);
            if (!optionen.cb_KeinMitglRabattHappyH) {
                e.monatsrabatt = monatsrabatt();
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
                // the next player of the same member sees this stay, as the database does
                if (daten.tisch_gelesen && daten.fenster_bis == bis) {
                    const auto it = daten.mitglieder.find(mitglied);
                    if (it != daten.mitglieder.end() && it->second.vorhanden)
                        it->second.minuten += M;
                }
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
