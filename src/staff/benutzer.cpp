/*
 * Checks logins by password or staff card against the table Rechte and maintains its rows. Both
 * logins first ask the shared pause, then look up the row and compare hashes; they end either in
 * fehlversuch, which lengthens the pause, or in angemeldet, which clears it and makes the row's
 * rights current. Saving and deleting demand the right Benutzerrechte before they touch the
 * database. Password and card hash share one column, so writers that change one part take the
 * value apart and put it together again to keep the other.
 */
#include "staff/benutzer.h"

#include "core/angestelltenkarte.h"
#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/geheimnis.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"
#include "core/uhr.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>

namespace {

// Only a value with a card part contains this separator; passwoerter_migrieren uses it to tell
// such values from clear text.
const QChar kartentrenner = QLatin1Char('\n');

// `Passwort` as stored: the password hash, and the card secret's hash on a second line.
struct TGespeichert
{
    // Empty means that no password is set.
    QString passwort;
    QString karte;
};

// Counterpart of zusammensetzen: split, replace one part, join again, and the other hash survives.
TGespeichert zerlegen(const QString& wert)
{
    return {passwortfeld_passworthash(wert), passwortfeld_kartenhash(wert)};
}

QString zusammensetzen(const TGespeichert& g)
{
    return passwortfeld_zusammensetzen(g.passwort, g.karte);
}

// An empty password matches only an empty entry; anything else only its hash.
bool passwort_passt(const QString& eingabe, const QString& gespeichert)
{
    if (gespeichert.isEmpty())
        return eingabe.isEmpty();
    return geheimnis_pruefen(eingabe, gespeichert);
}

// zeile_lesen reads these columns by position: 0 to 3 are the fixed ones, the rights start at 4.
// Changing the order here means changing the indexes there.
QString spaltenliste()
{
    return QStringLiteral("Benutzer, Passwort, Type, Login, ") + rechtefeldnamen().join(QStringLiteral(", "));
}

// The query must stand on a row selected with spaltenliste(). The row itself only tells whether
// hashes exist; the raw column value goes out through passwort, for callers that have to check or
// rewrite it.
TBenutzerzeile zeile_lesen(const QSqlQuery& q, QString* passwort = nullptr)
{
    TBenutzerzeile z;
    z.Benutzer = q.value(0).toString();
    const TGespeichert g = zerlegen(q.value(1).toString());
    z.passwort_gesetzt = !g.passwort.isEmpty();
    z.karte_vergeben = !g.karte.isEmpty();
    z.Type = q.value(2).toString();
    z.Login = q.value(3).toBool();
    // Column 4 + i belongs to recht[i], so rechtefeldnamen() has to list the fields in the order
    // of TRecht.
    for (int i = 0; i < int(TRecht::anzahl); ++i)
        z.recht[size_t(i)] = q.value(4 + i).toBool();
    if (passwort)
        *passwort = q.value(1).toString();
    return z;
}

// The row of that user, with its stored Passwort value.
std::optional<TBenutzerzeile> zeile_suchen(const QString& benutzer, QString* passwort, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Rechte WHERE Benutzer = :benutzer").arg(spaltenliste()), db);
    q.bindValue(QStringLiteral(":benutzer"), benutzer);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return zeile_lesen(q, passwort);
}

// Gives an empty string for an unknown user, because zeile_suchen then leaves wert untouched.
QString passwort_lesen(const QString& benutzer, QSqlDatabase db)
{
    QString wert;
    zeile_suchen(benutzer, &wert, db);
    return wert;
}

// Overwrites the whole column, including a card hash; the migration may use it because it skips
// values with a card part.
void passwort_schreiben(const QString& benutzer, const QString& wert, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Rechte SET Passwort = :passwort WHERE Benutzer = :benutzer"), db);
    q.bindValue(QStringLiteral(":passwort"), wert);
    q.bindValue(QStringLiteral(":benutzer"), benutzer);
    ausfuehren(q);
}

// Failed tries in a row and when the next one is taken. One counter for the
// whole counter PC: it stands in a public room, and names are easy to guess.
struct TAnmeldesperre
{
    int fehlversuche = 0;
    // Invalid until the first failure, which anmeldepause_ms takes as no pause.
    QDateTime frei_ab;
};
TAnmeldesperre& sperre()
{
    static TAnmeldesperre s;
    // Runs once, on the first call, and registers the reset of the counter; the comma expression
    // only provides a value for the static. The lambda needs no capture because s is static.
    static const bool angemeldet = (ruecksetzer_anmelden([] { s = TAnmeldesperre{}; }), true);
    Q_UNUSED(angemeldet);
    return s;
}

// 1 s after the first failure, doubling up to 30 s.
qint64 pause_nach(int fehlversuche)
{
    qint64 ms = 1000;
    // Failures 1, 2 and 5 give 1000, 2000 and 16000 ms; the 6th reaches 32000 and is cut to 30000.
    // The loop stops there, so a long run of failures cannot overflow ms.
    for (int i = 1; i < fehlversuche && ms < 30000; ++i)
        ms *= 2;
    return std::min<qint64>(ms, 30000);
}

// Unknown name, wrong password and wrong card secret all end here with the same reason. The pause
// is counted from now, using the number that includes this failure.
TErgebnis fehlversuch()
{
    TAnmeldesperre& s = sperre();
    ++s.fehlversuche;
    s.frei_ab = jetzt().addMSecs(pause_nach(s.fehlversuche));
    return TErgebnis::fehler(benutzergrund::falsches_login);
}

std::optional<TErgebnis> pause_laeuft()
{
    const qint64 rest = anmeldepause_ms();
    if (rest <= 0)
        return std::nullopt;
    // Rounded up to whole seconds: 1500 ms left reports 2, and 1 ms reports 1 rather than 0.
    return TErgebnis::fehler(benutzergrund::warten, {QString::number((rest + 999) / 1000)});
}

// The common end of both logins, to be called only once password or card has been checked.
void angemeldet(const TBenutzerzeile& zeile, const QString& fenster, QSqlDatabase db)
{
    sperre() = TAnmeldesperre{};
    rechte_uebernehmen(zeile);
    protokoll_schreiben(0, zeile.Benutzer, fenster, jetzt_tageszahl(), fenster, db);
}

TErgebnis datenbankfehler(const TDatenbankfehler& f)
{
    return TErgebnis::fehler(grund_datenbank, {f.text()});
}

} // namespace

QStringList benutzernamen(QSqlDatabase db)
{
    QStringList namen;
    QSqlQuery q = abfrage(QStringLiteral("SELECT Benutzer FROM Rechte ORDER BY Benutzer"), db);
    ausfuehren(q);
    while (q.next())
        namen << q.value(0).toString();
    return namen;
}

qint64 anmeldepause_ms()
{
    const TAnmeldesperre& s = sperre();
    if (!s.frei_ab.isValid())
        return 0;
    // An elapsed pause would come out negative and becomes 0. The failure count stays, so the next
    // wrong try still gets a longer pause.
    return std::max<qint64>(0, jetzt().msecsTo(s.frei_ab));
}

void anmeldepause_zuruecksetzen()
{
    sperre() = TAnmeldesperre{};
}

void rechte_uebernehmen(const TBenutzerzeile& zeile)
{
    TBenutzerrechte r;
    r.benutzer = zeile.Benutzer;
    r.administrator = zeile.administrator();
    r.recht = zeile.recht;
    // The rights are replaced as a whole and the user name is set before the signal, so receivers
    // already see the new state.
    aktuelle_rechte() = r;
    programmwerte().angemeldeter_benutzer = zeile.Benutzer;
    Q_EMIT benachrichtiger().rechte_geaendert();
}

TErgebnis benutzer_anmelden(const QString& benutzer, const QString& passwort, const QString& fenster,
                            QSqlDatabase db)
{
    // Comes before the lookup and the hashing; a try during the pause is refused without being
    // counted and does not extend it.
    if (auto warten = pause_laeuft())
        return *warten;
    try {
        QString gespeichert;
        const auto zeile = zeile_suchen(benutzer, &gespeichert, db);
        if (!zeile) {
            // as slow as a wrong password, so the answer does not tell which names exist
            static const QString attrappe = geheimnis_hashen(QStringLiteral("-"));
            // The result is dropped, only the time spent matters. The dummy hash is made once, at
            // the first unknown name.
            geheimnis_pruefen(passwort, attrappe);
            return fehlversuch();
        }
        // Compares with the password part only; a card hash in the same column plays no role here.
        if (!passwort_passt(passwort, zerlegen(gespeichert).passwort))
            return fehlversuch();
        angemeldet(*zeile, fenster, db);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

TErgebnis karten_anmelden(const QByteArray& daten, const QString& fenster, QSqlDatabase db)
{
    // Unreadable card data is reported even during a pause and does not count as a failed try.
    const auto karte = angestelltenkarte_lesen(daten);
    if (!karte)
        return TErgebnis::fehler(benutzergrund::karte_ungueltig);
    if (auto warten = pause_laeuft())
        return *warten;
    try {
        const auto zeile = zeile_suchen(karte->benutzer, nullptr, db);
        // A missing row ends the check before the secret is looked at; either case counts as a
        // failed try.
        if (!zeile || !kartenanmeldung_pruefen(karte->benutzer, karte->geheimnis, db))
            return fehlversuch();
        angemeldet(*zeile, fenster, db);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Can be run again without harm, since values already hashed are skipped. Errors leave as
// TDatenbankfehler instead of a TErgebnis, so the caller has to catch them.
int passwoerter_migrieren(QSqlDatabase db)
{
    // The rows are collected first, so that the reading query is finished before the updates of
    // the same table begin.
    QList<QPair<QString, QString>> klar;
    {
        QSqlQuery q = abfrage(QStringLiteral("SELECT Benutzer, Passwort FROM Rechte"), db);
        ausfuehren(q);
        while (q.next()) {
            const QString wert = q.value(1).toString();
            // a hash, a stored card secret or nothing: already safe
            if (wert.isEmpty() || ist_gehasht(wert) || wert.contains(kartentrenner))
                continue;
            klar.append({q.value(0).toString(), wert});
        }
    }
    if (klar.isEmpty())
        return 0;
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // the old clear texts must not linger in the file's free space
        QSqlQuery sicher = abfrage(QStringLiteral("PRAGMA secure_delete = ON"), db);
        ausfuehren(sicher);
    }
    TTransaktion t(db);
    for (const auto& [benutzer, passwort] : std::as_const(klar)) {
        const QString hash = geheimnis_hashen(passwort);
        // An empty hash means that hashing failed. Throwing before bestaetigen keeps the change
        // all or nothing; writing the empty value would leave the user without a password.
        if (hash.isEmpty())
            throw TDatenbankfehler(QStringLiteral("Argon2id"));
        passwort_schreiben(benutzer, hash, db);
    }
    t.bestaetigen();
    return int(klar.size());
}

// If several rows have this type, the first by name is taken.
std::optional<TBenutzerzeile> administrator_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT %1 FROM Rechte WHERE Type = :typ ORDER BY Benutzer").arg(spaltenliste()), db);
    q.bindValue(QStringLiteral(":typ"), administrator_typ);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return zeile_lesen(q);
}

TErgebnis administrator_speichern(const std::optional<QString>& passwort, bool login, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Benutzerrechte))
        return TErgebnis::fehler(benutzergrund::kein_recht);
    if (passwort && passwort->size() > passwort_hoechstlaenge)
        return TErgebnis::fehler(benutzergrund::passwort_zu_lang);
    try {
        const auto admin = administrator_lesen(db);
        if (!admin)
            return TErgebnis::fehler(benutzergrund::nicht_gefunden);
        // Judges the state after saving: a password given here decides, otherwise the stored one.
        // Login with "" is refused even if a password is stored now, because "" clears it.
        const bool hat_passwort = passwort ? !passwort->isEmpty() : admin->passwort_gesetzt;
        if (login && !hat_passwort)
            return TErgebnis::fehler(benutzergrund::passwort_fuer_login);
        // Read separately because administrator_lesen does not hand out the stored value; the card
        // hash in it must survive the update.
        TGespeichert g = zerlegen(passwort_lesen(admin->Benutzer, db));
        if (passwort) {
            g.passwort = passwort->isEmpty() ? QString() : geheimnis_hashen(*passwort);
            // Without this check a failed hashing would be saved as no password.
            if (!passwort->isEmpty() && g.passwort.isEmpty())
                return TErgebnis::fehler(grund_datenbank, {QStringLiteral("Argon2id")});
        }
        QSqlQuery q = abfrage(
            QStringLiteral("UPDATE Rechte SET Passwort = :passwort, Login = :login WHERE Benutzer = :benutzer"), db);
        q.bindValue(QStringLiteral(":passwort"), zusammensetzen(g));
        q.bindValue(QStringLiteral(":login"), login);
        q.bindValue(QStringLiteral(":benutzer"), admin->Benutzer);
        ausfuehren(q);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

QList<TBenutzerzeile> benutzer_lesen(QSqlDatabase db)
{
    QList<TBenutzerzeile> liste;
    // In SQL, NULL <> 'x' is not true, so rows without a type need the IS NULL test to appear in
    // the list.
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT %1 FROM Rechte WHERE Type IS NULL OR Type <> :typ ORDER BY Benutzer").arg(spaltenliste()),
        db);
    q.bindValue(QStringLiteral(":typ"), administrator_typ);
    ausfuehren(q);
    while (q.next())
        liste.append(zeile_lesen(q));
    return liste;
}

// Validates, looks up the old row, rules out a name clash and then builds either an INSERT or an
// UPDATE. The checks on name and password length run before the first query.
TErgebnis benutzer_speichern(const QString& bisher, const TBenutzerzeile& zeile,
                             const std::optional<QString>& passwort, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Benutzerrechte))
        return TErgebnis::fehler(benutzergrund::kein_recht);
    // Length check, duplicate search and storage all use the trimmed name.
    const QString name = zeile.Benutzer.trimmed();
    if (name.isEmpty())
        return TErgebnis::fehler(benutzergrund::name_leer);
    if (name.size() > benutzer_hoechstlaenge)
        return TErgebnis::fehler(benutzergrund::name_zu_lang);
    if (passwort && passwort->size() > passwort_hoechstlaenge)
        return TErgebnis::fehler(benutzergrund::passwort_zu_lang);
    try {
        const bool neu = bisher.isEmpty();
        QString gespeichert;
        std::optional<TBenutzerzeile> alt;
        if (!neu) {
            alt = zeile_suchen(bisher, &gespeichert, db);
            // the administrator row is edited only in its own group
            if (!alt || alt->administrator())
                return TErgebnis::fehler(benutzergrund::nicht_gefunden);
        }
        // An unchanged name is not searched, as the row would count as its own duplicate.
        if (neu || name != bisher) {
            if (zeile_suchen(name, nullptr, db))
                return TErgebnis::fehler(benutzergrund::name_doppelt, {name});
        }
        // For a new row gespeichert is still empty; for an existing one this carries the card hash
        // over, and the password hash too when passwort is nullopt.
        TGespeichert g = zerlegen(gespeichert);
        if (passwort) {
            g.passwort = passwort->isEmpty() ? QString() : geheimnis_hashen(*passwort);
            if (!passwort->isEmpty() && g.passwort.isEmpty())
                return TErgebnis::fehler(grund_datenbank, {QStringLiteral("Argon2id")});
        }
        QString sql;
        // Field names become part of the SQL text, the values are bound. Field i gets the
        // placeholder :r followed by i, in both statements and in the binding loop below.
        QStringList felder = rechtefeldnamen();
        if (neu) {
            QStringList platzhalter;
            for (int i = 0; i < felder.size(); ++i)
                platzhalter << QStringLiteral(":r%1").arg(i);
            // A new user starts with Login 0. The UPDATE below names neither Type nor Login, so an
            // edit leaves both as stored.
            sql = QStringLiteral("INSERT INTO Rechte (Benutzer, Passwort, Type, Login, %1) "
                                 "VALUES (:benutzer, :passwort, :typ, 0, %2)")
                      .arg(felder.join(QStringLiteral(", ")), platzhalter.join(QStringLiteral(", ")));
        } else {
            QStringList setzen;
            for (int i = 0; i < felder.size(); ++i)
                setzen << QStringLiteral("%1 = :r%2").arg(felder.at(i)).arg(i);
            sql = QStringLiteral("UPDATE Rechte SET Benutzer = :benutzer, Passwort = :passwort, %1 "
                                 "WHERE Benutzer = :bisher")
                      .arg(setzen.join(QStringLiteral(", ")));
        }
        QSqlQuery q = abfrage(sql, db);
        q.bindValue(QStringLiteral(":benutzer"), name);
        q.bindValue(QStringLiteral(":passwort"), zusammensetzen(g));
        // A new row cannot be made an administrator here: that type is replaced by an empty one.
        if (neu)
            q.bindValue(QStringLiteral(":typ"), zeile.administrator() ? QString() : zeile.Type);
        else
            q.bindValue(QStringLiteral(":bisher"), bisher);
        for (int i = 0; i < felder.size(); ++i)
            q.bindValue(QStringLiteral(":r%1").arg(i), zeile.recht[size_t(i)]);
        ausfuehren(q);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

TErgebnis benutzer_loeschen(const QString& benutzer, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Benutzerrechte))
        return TErgebnis::fehler(benutzergrund::kein_recht);
    try {
        const auto alt = zeile_suchen(benutzer, nullptr, db);
        // The administrator row cannot be deleted; it is answered like a missing one.
        if (!alt || alt->administrator())
            return TErgebnis::fehler(benutzergrund::nicht_gefunden);
        QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Rechte WHERE Benutzer = :benutzer"), db);
        q.bindValue(QStringLiteral(":benutzer"), benutzer);
        ausfuehren(q);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}
