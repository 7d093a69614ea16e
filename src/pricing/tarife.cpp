/*
 * Reads, checks and stores the data that prices are made of: table types with their weekly
 * profile, hourly weights, discount thresholds and billing precision. tarif_fuer_tisch gathers
 * these for one table and keeps them per connection until the data stamp changes. The list from
 * typfelder fixes the field order for reading, checking and binding alike. The functions that
 * write send preise_geaendert once their statements have run. Moments are day numbers with the
 * time as fraction, and zerlegen splits them for each lookup by weekday or hour.
 */
#include "pricing/tarife.h"
#include "core/benachrichtiger.h"
#include "core/datenstand.h"
#include "core/eingabegrenzen.h"
#include "core/schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <vector>

namespace {
constexpr qint64 ms_pro_tag = 86400000;

// Whole days and milliseconds of the day, rounded to the millisecond the
// same way the date-time conversion of the program does.
void zerlegen(double moment, qint64& tag, qint64& ms)
{
    // floor instead of a cast keeps the time of day positive before day 0: -0.25 becomes day -1
    // and 0.75 of a day, which is 18:00.
    const double ganz = std::floor(moment);
    ms = std::llround((moment - ganz) * double(ms_pro_tag));
    tag = qint64(ganz);
    // Rounding can reach a full day: 0.2 ms before midnight gives 86400000, which is carried over
    // to 0 ms of the next day. Callers rely on ms staying below a full day, or the hour would
    // become 24.
    if (ms >= ms_pro_tag) {
        ++tag;
        ms -= ms_pro_tag;
    }
}

// Fields of a type row in a fixed order, so a row is read by position.
const QStringList& typfelder()
{
    // Built once, 12 + 7 * 24 = 180 names. The profile fields follow day by day, so hour 3 of day
    // 1 is at position 12 + 24 + 2 = 38. The SQL texts, typ_aus_abfrage, typ_pruefen and
    // typ_binden all count on this order.
    static const QStringList felder = [] {
        QStringList f{"TypNr", "Tischtyp", "Tischfarbe", "Tischbild", "EinSpieler", "ZweiSpieler", "DreiSpieler",
                      "VierSpieler", "Reduktion1", "Reduktion2", "Reduktion3", "Mindestkosten"};
        for (int tag = 0; tag < 7; ++tag)
            for (int stunde = 1; stunde <= 24; ++stunde)
                f << profilfeld(stunde, tag);
        return f;
    }();
    return felder;
}
// Number of plain fields before the profile in typfelder; it must change when one is added or
// removed there.
constexpr int erstes_profilfeld = 12;

// Expects a query that selects exactly the typfelder list and stands on a valid row. Empty numeric
// fields read as 0.
TTischtyp typ_aus_abfrage(const QSqlQuery& q)
{
    TTischtyp t;
    t.TypNr = q.value(0).toInt();
    t.Tischtyp = q.value(1).toString();
    t.Tischfarbe = q.value(2).toInt();
    t.Tischbild = q.value(3).toInt();
    t.EinSpieler = q.value(4).toDouble();
    t.ZweiSpieler = q.value(5).toDouble();
    t.DreiSpieler = q.value(6).toDouble();
    t.VierSpieler = q.value(7).toDouble();
    t.Reduktion1 = q.value(8).toDouble();
    t.Reduktion2 = q.value(9).toDouble();
    t.Reduktion3 = q.value(10).toDouble();
    t.Mindestkosten = q.value(11).toDouble();
    for (int i = 0; i < 7 * 24; ++i)
        t.profil[size_t(i)] = q.value(erstes_profilfeld + i).toDouble();
    return t;
}

bool hat_zeile(QSqlDatabase db, const QString& tabelle)
{
    // tabelle is one of this file's fixed names, never user text
    QSqlQuery q = abfrage(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle), db);
    ausfuehren(q);
    return q.next() && q.value(0).toInt() > 0;
}
}

// The result is 0 for Monday to 6 for Sunday. Day 2 gives 7 % 7 = 0, a Monday. The second + 7 and
// % 7 are for days before day -5, where % gives a negative result in C++: day -6 gives -1, which
// becomes 6.
int wochentag_aus_tageszahl(double moment)
{
    qint64 tag = 0, ms = 0;
    zerlegen(moment, tag, ms);
    // day 0 (1899-12-30) was a Saturday, index 5 when Monday is 0
    return int(((tag + 5) % 7 + 7) % 7);
}

// Gives 0 to 23. Rounding comes first, so 0.4 ms before 14:00 already counts as hour 14.
int stunde_aus_tageszahl(double moment)
{
    qint64 tag = 0, ms = 0;
    zerlegen(moment, tag, ms);
    return int(ms / 3600000);
}

// Weekday and hour come from one split, so they cannot disagree around midnight: a moment that
// rounds up to Monday 00:00 uses Monday's first slot, not Sunday's.
double preisprofil_wert(const TPreisprofil& profil, double moment)
{
    qint64 tag = 0, ms = 0;
    zerlegen(moment, tag, ms);
    const int wochentag = int(((tag + 5) % 7 + 7) % 7);
    const int stunde = int(ms / 3600000);
    return profil[size_t(profil_index(wochentag, stunde))];
}

// Does the same lookup as preisprofil_wert, but also remembers the span for which the value holds,
// so that a run of later moments need not be split again. The two must keep the same rule for
// weekday and hour.
double TProfillauf::neu_bestimmen(double moment)
{
    qint64 tag = 0, ms = 0;
    zerlegen(moment, tag, ms);
    const int wochentag = int(((tag + 5) % 7 + 7) % 7);
    const int stunde = int(ms / 3600000);
    m_wert = m_profil[size_t(profil_index(wochentag, stunde))];
    // Later moments keep this slot until a second before the next hour: the
    // rounding to milliseconds cannot reach the hour earlier, and moments in
    // between only round upwards from here.
    m_von = moment;
    // For a moment at 12:20 on day 45000 the span ends at 45000 + 13/24 less one second, which is
    // 12:59:59. For a moment inside the last second of an hour the end lies before m_von, so the
    // span is empty.
    m_bis = double(tag) + double(stunde + 1) / 24.0 - 1.0 / 86400.0;
    return m_wert;
}

// Steps other than 1 to 3 give no reduction.
double TTischtyp::reduktion(int stufe) const
{
    switch (stufe) {
    case 1: return Reduktion1;
    case 2: return Reduktion2;
    case 3: return Reduktion3;
    default: return 0.0;
    }
}

namespace {
// Returns nothing if the table is unknown, has no type, or refers to a type that does not exist.
std::optional<TTischtyp> tischtyp_fuer_tisch_lesen(QSqlDatabase db, int tisch)
{
    // two small statements: a join over the 180 columns costs far more to prepare
    QSqlQuery q = abfrage(QStringLiteral("SELECT TypNr FROM Tische WHERE Tischnummer = :ptisch"), db);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    ausfuehren(q);
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    const int typnr = q.value(0).toInt();
    // Ends the first statement before the second one runs on the same connection.
    q.finish();
    return tischtyp_lesen(db, typnr);
}

// The tariffs read on the connections in use, with the stamp they were read at.
struct TTarifspeicher
{
    TDatenstand stand;
    // Keyed by table number. Tables without a type are kept as well, so they are not looked up
    // again each time.
    QHash<int, TTarif> tische;
};

// Finds or creates the store of a connection. The reference points into a vector, so it holds only
// until a call for a new connection adds or removes an entry.
TTarifspeicher& tarifspeicher(const TDatenstand& stand)
{
    // a few connections at most (the program's own, a test's); older ones drop out
    static std::vector<TTarifspeicher> speicher;
    for (TTarifspeicher& s : speicher)
        if (s.stand.verbindung == stand.verbindung) {
            // A different stamp means data was written since, so the tariffs of all tables on this
            // connection are dropped together.
            if (!(s.stand == stand)) {
                s.stand = stand;
                s.tische.clear();
            }
            return s;
        }
    if (speicher.size() >= 4)
        speicher.erase(speicher.begin());
    speicher.push_back(TTarifspeicher{stand, {}});
    return speicher.back();
}
}

// The result is a copy and stays valid when the store is cleared. The reads below must not call
// this function themselves, as s could then point to an entry that has moved.
TTarif tarif_fuer_tisch(QSqlDatabase db, int tisch)
{
    // Preparing the 180-column type query is the dearest part of pricing a
    // short stay; the tariff is read again only after any write, by this
    // connection or another one. (No code changes a tariff and prices in one
    // transaction that it then rolls back; a read taken inside it would outlive it.)
    TTarifspeicher& s = tarifspeicher(datenstand(db));
    const auto gefunden = s.tische.constFind(tisch);
    if (gefunden != s.tische.constEnd())
        return *gefunden;
    TTarif t;
    t.genau = abrechnungsgenauigkeit_lesen(db);
    t.typ = tischtyp_fuer_tisch_lesen(db, tisch);
    // Without a type the weights and thresholds keep their defaults; callers have to check typ
    // first.
    if (t.typ) {
        t.gewichte = stundensatz_gewichte(db);
        t.spielsatz = spielsatz_lesen(db);
    }
    s.tische.insert(tisch, t);
    return t;
}

std::optional<TTischtyp> tischtyp_fuer_tisch(QSqlDatabase db, int tisch)
{
    return tarif_fuer_tisch(db, tisch).typ;
}

std::optional<TTischtyp> tischtyp_lesen(QSqlDatabase db, int typnr)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM Tischfarben WHERE TypNr = :ptypnr").arg(typfelder().join(QStringLiteral(", ")));
    QSqlQuery q = abfrage(sql, db);
    q.setForwardOnly(true);
    q.bindValue(QStringLiteral(":ptypnr"), typnr);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return typ_aus_abfrage(q);
}

// MAX on an empty table returns NULL, read as 0, so the first type gets number 1. The number is
// not reserved: a second call before the insert returns the same one.
int naechste_typnr(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT MAX(TypNr) FROM Tischfarben"), db);
    ausfuehren(q);
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

std::vector<TTischtyp> tischtypen_mit_preisen_lesen(QSqlDatabase db)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM Tischfarben ORDER BY TypNr").arg(typfelder().join(QStringLiteral(", ")));
    QSqlQuery q = abfrage(sql, db);
    q.setForwardOnly(true);
    ausfuehren(q);
    std::vector<TTischtyp> typen;
    while (q.next())
        typen.push_back(typ_aus_abfrage(q));
    return typen;
}

namespace {
// Stops at the first problem, in the order name, prices, profile, picture, and names the type and
// field in the message.
TErgebnis typ_pruefen(const TTischtyp& t, int sprache)
{
    if (t.Tischtyp.trimmed().isEmpty())
        return TErgebnis::fehler(grund_typ_ohne_namen,
                                 {t.Tischtyp, QStringLiteral("Tischtyp: ")
                                                  + dt_en(sprache, QStringLiteral("Der Name fehlt."),
                                                          QStringLiteral("the name is missing."))});
    const double werte[] = {t.EinSpieler, t.ZweiSpieler, t.DreiSpieler, t.VierSpieler,
                            t.Reduktion1, t.Reduktion2,  t.Reduktion3,  t.Mindestkosten};
    // The order of werte matches typfelder from position 4 on: i = 0 is EinSpieler, i = 7 is
    // Mindestkosten at position 11. A different order would name the wrong field in the message.
    for (int i = 0; i < 8; ++i)
        if (!eingabegrenzen::geld.enthaelt(werte[i]))
            return TErgebnis::fehler(grund_typ_wert, {t.Tischtyp, eingabegrenzen::meldung(typfelder().at(4 + i),
                                                                                         eingabegrenzen::geld, sprache)});
    // a negative profile value would raise the price and still count as happy hour
    for (int i = 0; i < 7 * 24; ++i)
        if (!eingabegrenzen::geld.enthaelt(t.profil[size_t(i)]))
            return TErgebnis::fehler(grund_typ_wert,
                                     {t.Tischtyp, eingabegrenzen::meldung(typfelder().at(erstes_profilfeld + i),
                                                                          eingabegrenzen::geld, sprache)});
    if (t.Tischbild < 1 || t.Tischbild > 6)
        return TErgebnis::fehler(grund_typ_bild, {t.Tischtyp, dt_en(sprache, QStringLiteral("Das Tischbild muss 1 bis 6 sein."),
                                                                   QStringLiteral("The table picture must be 1 to 6."))});
    return TErgebnis::erfolg();
}

// Placeholder :fN stands for the field at position N of typfelder, in the UPDATE as in the INSERT.
// The name is stored trimmed, matching the check in typ_pruefen.
void typ_binden(QSqlQuery& q, const TTischtyp& t)
{
    q.bindValue(QStringLiteral(":f0"), t.TypNr);
    q.bindValue(QStringLiteral(":f1"), t.Tischtyp.trimmed());
    q.bindValue(QStringLiteral(":f2"), t.Tischfarbe);
    q.bindValue(QStringLiteral(":f3"), t.Tischbild);
    const double werte[] = {t.EinSpieler, t.ZweiSpieler, t.DreiSpieler, t.VierSpieler,
                            t.Reduktion1, t.Reduktion2,  t.Reduktion3,  t.Mindestkosten};
    for (int i = 0; i < 8; ++i)
        q.bindValue(QStringLiteral(":f%1").arg(4 + i), werte[i]);
    for (int i = 0; i < 7 * 24; ++i)
        q.bindValue(QStringLiteral(":f%1").arg(erstes_profilfeld + i), t.profil[size_t(i)]);
}
}

TErgebnis tischtypen_speichern(QSqlDatabase db, const std::vector<TTischtyp>& geaendert, const std::vector<TTischtyp>& neu,
                               int sprache)
{
    // All rows are checked before the first is written, so one bad row leaves the database
    // untouched.
    for (const std::vector<TTischtyp>* liste : {&geaendert, &neu})
        for (const TTischtyp& t : *liste)
            if (TErgebnis e = typ_pruefen(t, sprache); !e)
                return e;
    if (geaendert.empty() && neu.empty())
        return TErgebnis::erfolg();
    static const QString aendern = [] {
        QStringList paare;
        // Starts at 1 because TypNr is the key: it is bound as :f0 in the WHERE clause and is
        // never changed by an update.
        for (int i = 1; i < typfelder().size(); ++i)
            paare << QStringLiteral("%1 = :f%2").arg(typfelder().at(i)).arg(i);
        return QStringLiteral("UPDATE Tischfarben SET %1 WHERE TypNr = :f0").arg(paare.join(QStringLiteral(", ")));
    }();
    static const QString einfuegen = [] {
        QStringList namen;
        for (int i = 0; i < typfelder().size(); ++i)
            namen << QStringLiteral(":f%1").arg(i);
        return QStringLiteral("INSERT INTO Tischfarben (%1) VALUES (%2)")
            .arg(typfelder().join(QStringLiteral(", ")), namen.join(QStringLiteral(", ")));
    }();
    // Changed and new types are confirmed together, so a save is not left half done.
    TTransaktion tr(db);
    for (const TTischtyp& t : geaendert) {
        QSqlQuery q = abfrage(aendern, db);
        typ_binden(q, t);
        ausfuehren(q);
    }
    for (const TTischtyp& t : neu) {
        QSqlQuery q = abfrage(einfuegen, db);
        typ_binden(q, t);
        ausfuehren(q);
    }
    tr.bestaetigen();
    // Sent after the transaction is confirmed, so that receivers who read again find the new
    // prices.
    Q_EMIT benachrichtiger().preise_geaendert();
    return TErgebnis::erfolg();
}

// Refuses while tables still use the type. Counting and deleting share one transaction, so the
// count still holds when the row is deleted.
TErgebnis tischtyp_loeschen(QSqlDatabase db, int typnr, int sprache)
{
    TTransaktion tr(db);
    QSqlQuery z = abfrage(QStringLiteral("SELECT COUNT(*) FROM Tische WHERE TypNr = :ptypnr"), db);
    z.bindValue(QStringLiteral(":ptypnr"), typnr);
    ausfuehren(z);
    const int tische = z.next() ? z.value(0).toInt() : 0;
    if (tische > 0) {
        const std::optional<TTischtyp> typ = tischtyp_lesen(db, typnr);
        // Nothing has been written up to here, so leaving without bestaetigen loses nothing. If
        // the type itself is not found, its number stands in for the name.
        return TErgebnis::fehler(
            grund_typ_benutzt,
            {typ ? typ->Tischtyp : QString::number(typnr),
             dt_en(sprache, QStringLiteral("%1 Tische haben diesen Tischtyp; er kann nicht gelöscht werden."),
                   QStringLiteral("%1 tables have this table type; it cannot be deleted."))
                 .arg(tische)});
    }
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Tischfarben WHERE TypNr = :ptypnr"), db);
    q.bindValue(QStringLiteral(":ptypnr"), typnr);
    ausfuehren(q);
    tr.bestaetigen();
    Q_EMIT benachrichtiger().preise_geaendert();
    return TErgebnis::erfolg();
}

// Hours count from 1. From the fourth on the same weight applies, so hour 7 returns Stunde4.
int TStundensatz::gewicht(int stunde) const
{
    switch (stunde) {
    case 1: return Stunde1;
    case 2: return Stunde2;
    case 3: return Stunde3;
    default: return Stunde4;
    }
}

// Uses the row with the lowest rowid, the same one stundensatz_schreiben updates; further rows
// have no effect.
std::optional<TStundensatz> stundensatz_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT Stunde1, Stunde2, Stunde3, Stunde4 FROM Stundensatz ORDER BY rowid LIMIT 1"), db);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    // an empty field reads as 0, like every other field the program reads
    TStundensatz s;
    s.Stunde1 = q.value(0).toInt();
    s.Stunde2 = q.value(1).toInt();
    s.Stunde3 = q.value(2).toInt();
    s.Stunde4 = q.value(3).toInt();
    return s;
}

// For pricing, where a missing row means the default weights; stundensatz_lesen lets the caller
// tell the two cases apart.
TStundensatz stundensatz_gewichte(QSqlDatabase db)
{
    return stundensatz_lesen(db).value_or(TStundensatz{});
}

// Updates the first row, or inserts one if the table is empty. Both statements use the same
// placeholder names, so one set of bindings serves either.
void stundensatz_schreiben(QSqlDatabase db, const TStundensatz& s)
{
    const QString sql = hat_zeile(db, QStringLiteral("Stundensatz"))
        ? QStringLiteral("UPDATE Stundensatz SET Stunde1 = :s1, Stunde2 = :s2, Stunde3 = :s3, Stunde4 = :s4 "
                         "WHERE rowid = (SELECT MIN(rowid) FROM Stundensatz)")
        : QStringLiteral("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (:s1, :s2, :s3, :s4)");
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(QStringLiteral(":s1"), s.Stunde1);
    q.bindValue(QStringLiteral(":s2"), s.Stunde2);
    q.bindValue(QStringLiteral(":s3"), s.Stunde3);
    q.bindValue(QStringLiteral(":s4"), s.Stunde4);
    ausfuehren(q);
    Q_EMIT benachrichtiger().preise_geaendert();
}

// No row means that there are no thresholds, which monatsrabatt_prozent turns into a discount of
// 0.
std::optional<TSpielsatz> spielsatz_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Stundensatz1, Stundensatz2, Stundensatz3, Rabatt1, Rabatt2, Rabatt3 "
                                         "FROM Spielsatz ORDER BY rowid LIMIT 1"),
                          db);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    TSpielsatz s;
    s.Stundensatz1 = q.value(0).toDouble();
    s.Stundensatz2 = q.value(1).toDouble();
    s.Stundensatz3 = q.value(2).toDouble();
    s.Rabatt1 = q.value(3).toDouble();
    s.Rabatt2 = q.value(4).toDouble();
    s.Rabatt3 = q.value(5).toDouble();
    return s;
}

// Works like stundensatz_schreiben and must pick the same row that spielsatz_lesen reads. The
// order of the thresholds is not checked here.
void spielsatz_schreiben(QSqlDatabase db, const TSpielsatz& s)
{
    const QString sql = hat_zeile(db, QStringLiteral("Spielsatz"))
        ? QStringLiteral("UPDATE Spielsatz SET Stundensatz1 = :h1, Stundensatz2 = :h2, Stundensatz3 = :h3, "
                         "Rabatt1 = :r1, Rabatt2 = :r2, Rabatt3 = :r3 WHERE rowid = (SELECT MIN(rowid) FROM Spielsatz)")
        : QStringLiteral("INSERT INTO Spielsatz (Stundensatz1, Stundensatz2, Stundensatz3, Rabatt1, Rabatt2, Rabatt3) "
                         "VALUES (:h1, :h2, :h3, :r1, :r2, :r3)");
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(QStringLiteral(":h1"), s.Stundensatz1);
    q.bindValue(QStringLiteral(":h2"), s.Stundensatz2);
    q.bindValue(QStringLiteral(":h3"), s.Stundensatz3);
    q.bindValue(QStringLiteral(":r1"), s.Rabatt1);
    q.bindValue(QStringLiteral(":r2"), s.Rabatt2);
    q.bindValue(QStringLiteral(":r3"), s.Rabatt3);
    ausfuehren(q);
    Q_EMIT benachrichtiger().preise_geaendert();
}

// The array is shared and lives until the program ends, so callers may keep the reference.
const std::array<int, 7>& genauigkeit_auswahl()
{
    static const std::array<int, 7> werte{1, 3, 6, 10, 15, 30, 60};
    return werte;
}

const std::array<int, 11>& nichtigkeit_auswahl()
{
    static const std::array<int, 11> werte{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return werte;
}

// Without a row the defaults of TAbrechnungsgenauigkeit apply; an empty field in an existing row
// reads as 0 instead.
TAbrechnungsgenauigkeit abrechnungsgenauigkeit_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Genauigkeit, Nichtigkeitszeit FROM Kennzahlen LIMIT 1"), db);
    ausfuehren(q);
    TAbrechnungsgenauigkeit g;
    if (q.next()) {
        g.Genauigkeit = q.value(0).toInt();
        g.Nichtigkeitszeit = q.value(1).toInt();
    }
    return g;
}

// Relies on a row in Kennzahlen being there already, as it updates but does not insert. The other
// columns of the table are left alone.
void abrechnungsgenauigkeit_schreiben(QSqlDatabase db, const TAbrechnungsgenauigkeit& g)
{
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Kennzahlen SET Genauigkeit = :pgenau, Nichtigkeitszeit = :pnicht"), db);
    q.bindValue(QStringLiteral(":pgenau"), g.Genauigkeit);
    q.bindValue(QStringLiteral(":pnicht"), g.Nichtigkeitszeit);
    ausfuehren(q);
    Q_EMIT benachrichtiger().preise_geaendert();
}
