/*
 * Reads, checks, writes and deletes rows of the Mitglieder table and prepares member data for
 * lists, pictures and labels. A record travels as TMitgliedDaten: one shared column list feeds the
 * SELECTs, one function turns a row into the struct, and one function binds the struct for INSERT
 * and UPDATE. Saving validates a copy first and then does its lookups and its write inside one
 * TTransaktion. Refusals come back as a TErgebnis with a reason and the offending value. Dates are
 * day numbers held as double, with 0 standing for no date.
 */
#include "members/mitglieder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/datum.h"
#include "core/tischspieler.h"
#include "core/programmordner.h"
#include "pricing/monatsrabatt.h"

namespace {
// The order is a contract: aus_zeile reads these 21 columns by index 0 to 20, and the INSERT in
// mitglied_speichern lists its placeholders in the same sequence. A column added or moved here has
// to be changed in both places, otherwise values land in the wrong fields.
const QString felder = QStringLiteral(
    "Mitgliedsnummer, Nachname, Vorname, Strasse, Hausnummer, PLZ, Ort, Telefon, Geburtsdatum, Eintritt, "
    "Austritt, Rabatt, Monatsrabattjanein, ABOaktiv, ABOpreisprostunde, Umsatz1, Rabatt1, Umsatz2, Rabatt2, "
    "Sonstiges, Bildpfad");

// Expects a query whose SELECT list is exactly felder and which already stands on a row. A NULL
// column turns into 0, false or an empty string, so a date stored as NULL comes back as 0.
TMitgliedDaten aus_zeile(const QSqlQuery& q)
{
    TMitgliedDaten m;
    m.Mitgliedsnummer = q.value(0).toInt();
    m.Nachname = q.value(1).toString();
    m.Vorname = q.value(2).toString();
    m.Strasse = q.value(3).toString();
    m.Hausnummer = q.value(4).toString();
    m.PLZ = q.value(5).toString();
    m.Ort = q.value(6).toString();
    m.Telefon = q.value(7).toString();
    m.Geburtsdatum = q.value(8).toDouble();
    m.Eintritt = q.value(9).toDouble();
    m.Austritt = q.value(10).toDouble();
    m.Rabatt = q.value(11).toDouble();
    m.Monatsrabattjanein = q.value(12).toString();
    m.ABOaktiv = q.value(13).toBool();
    m.ABOpreisprostunde = q.value(14).toDouble();
    m.Umsatz1 = q.value(15).toDouble();
    m.Rabatt1 = q.value(16).toDouble();
    m.Umsatz2 = q.value(17).toDouble();
    m.Rabatt2 = q.value(18).toDouble();
    m.Sonstiges = q.value(19).toString();
    m.Bildpfad = q.value(20).toString();
    return m;
}

// Turns the "no date" value 0 into SQL NULL; aus_zeile makes 0 of it again on reading, so the
// round trip is lossless.
QVariant datum_oder_leer(double tage)
{
    return tage == 0 ? QVariant() : QVariant(tage);
}

// Binds the full set of placeholders shared by INSERT and UPDATE. The UPDATE needs :alt as well,
// which its caller binds itself.
void werte_binden(QSqlQuery& q, const TMitgliedDaten& m)
{
    q.bindValue(QStringLiteral(":nr"), m.Mitgliedsnummer);
    q.bindValue(QStringLiteral(":nachname"), m.Nachname);
    q.bindValue(QStringLiteral(":vorname"), m.Vorname);
    q.bindValue(QStringLiteral(":strasse"), m.Strasse);
    q.bindValue(QStringLiteral(":hausnummer"), m.Hausnummer);
    q.bindValue(QStringLiteral(":plz"), m.PLZ);
    q.bindValue(QStringLiteral(":ort"), m.Ort);
    q.bindValue(QStringLiteral(":telefon"), m.Telefon);
    q.bindValue(QStringLiteral(":geburtsdatum"), datum_oder_leer(m.Geburtsdatum));
    q.bindValue(QStringLiteral(":eintritt"), datum_oder_leer(m.Eintritt));
    // Bound without datum_oder_leer because mitglied_pruefen has already replaced a 0 by the
    // default leaving date before a record gets here.
    q.bindValue(QStringLiteral(":austritt"), m.Austritt);
    q.bindValue(QStringLiteral(":rabatt"), m.Rabatt);
    q.bindValue(QStringLiteral(":monatsrabatt"), m.Monatsrabattjanein);
    q.bindValue(QStringLiteral(":aboaktiv"), m.ABOaktiv);
    q.bindValue(QStringLiteral(":abopreis"), m.ABOpreisprostunde);
    q.bindValue(QStringLiteral(":umsatz1"), m.Umsatz1);
    q.bindValue(QStringLiteral(":rabatt1"), m.Rabatt1);
    q.bindValue(QStringLiteral(":umsatz2"), m.Umsatz2);
    q.bindValue(QStringLiteral(":rabatt2"), m.Rabatt2);
    q.bindValue(QStringLiteral(":sonstiges"), m.Sonstiges);
    q.bindValue(QStringLiteral(":bildpfad"), m.Bildpfad);
}

// Runs a counting query that must contain the placeholder :nr, and returns the first column of its
// first row, or 0 if there is no row.
int anzahl(const QString& sql, int nummer, QSqlDatabase db)
{
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(QStringLiteral(":nr"), nummer);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// The waiting list is queried only if mitglied_spielt says no, since || stops at the first true
// operand.
bool spielt_oder_wartet(int nummer, QSqlDatabase db)
{
    return mitglied_spielt(nummer, db)
           || anzahl(QStringLiteral("SELECT COUNT(*) FROM Warteliste WHERE Mitglied = :nr"), nummer, db) > 0;
}

// QString::number writes a double with six significant digits, so 12345678 appears in the message
// as 1.23457e+07.
TErgebnis wert_ungueltig(const QString& feld, double wert)
{
    return TErgebnis::fehler(grund_wert_ungueltig, {feld, QString::number(wert)});
}

// Both ends belong to the range: with hoechst 100, the values 0 and 100 pass while -0.01 and
// 100.01 fail. NaN and infinity are refused by isfinite.
bool im_bereich(double wert, double hoechst)
{
    return std::isfinite(wert) && wert >= 0 && wert <= hoechst;
}
}

// One more than the highest number in use; gaps are not refilled, so 1, 2 and 7 give 8. The number
// is not reserved, which is why mitglied_speichern checks again that it is free.
int neue_mitgliedsnummer(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT MAX(Mitgliedsnummer) FROM Mitglieder"), db);
    ausfuehren(q);
    // MAX over an empty table still delivers one row, holding NULL, so q.next() alone would not
    // recognise the empty case; the first member gets 1.
    return (q.next() && !q.value(0).isNull()) ? q.value(0).toInt() + 1 : 1;
}

// Only fills a struct and writes nothing to the database. With heute 45000.75 the entry date is
// 45000, and the leaving date lies austritt_vorgabe_tage later. Without automatic numbering the
// number keeps the struct's own default.
TMitgliedDaten neues_mitglied(double heute, bool nummer_automatisch, QSqlDatabase db)
{
    TMitgliedDaten m;
    const double tag = std::floor(heute);
    m.Eintritt = tag;
    m.Austritt = tag + austritt_vorgabe_tage;
    if (nummer_automatisch)
        m.Mitgliedsnummer = neue_mitgliedsnummer(db);
    return m;
}

// Empty search fields set no condition, so a wholly empty search returns all members. Filled
// fields are joined with AND. The SQL text is built first and the values are bound in a second
// pass, so each condition added above needs its matching bindValue below.
std::vector<TMitgliedDaten> mitglieder_lesen(const TMitgliedersuche& suche, TMitgliederordnung7 ordnung,
                                             QSqlDatabase db)
{
    // every filled field is one exact condition; the values go in as parameters
    QStringList bedingungen;
    // Remembers the parsed number for the later binding; it stays unset when the search has no
    // number, and then :nr does not occur in the SQL either.
    std::optional<int> nummer;
    if (!suche.nummer.isEmpty()) {
        bool ok = false;
        const int n = suche.nummer.toInt(&ok);
        if (!ok)
            return {}; // no member number is that text
        nummer = n;
        bedingungen << QStringLiteral("Mitgliedsnummer = :nr");
    }
    if (!suche.vorname.isEmpty())
        bedingungen << QStringLiteral("Vorname = :vorname");
    if (!suche.nachname.isEmpty())
        bedingungen << QStringLiteral("Nachname = :nachname");
    if (!suche.plz.isEmpty())
        bedingungen << QStringLiteral("PLZ = :plz");
    if (!suche.ort.isEmpty())
        bedingungen << QStringLiteral("Ort = :ort");
    QString sql = QStringLiteral("SELECT ") + felder + QStringLiteral(" FROM Mitglieder");
    if (!bedingungen.isEmpty())
        sql += QStringLiteral(" WHERE ") + bedingungen.join(QStringLiteral(" AND "));
    // The sorts by name end with the member number, so members with equal names keep a fixed order
    // from one call to the next.
    switch (ordnung) {
    case TMitgliederordnung7::mitgliedsnummer: sql += QStringLiteral(" ORDER BY Mitgliedsnummer"); break;
    case TMitgliederordnung7::nachname: sql += QStringLiteral(" ORDER BY Nachname, Mitgliedsnummer"); break;
    case TMitgliederordnung7::nachname_vorname:
        sql += QStringLiteral(" ORDER BY Nachname, Vorname, Mitgliedsnummer");
        break;
    }
    QSqlQuery q = abfrage(sql, db);
    // These tests must mirror the ones that added the conditions, because a placeholder may be
    // bound only if it is in the statement.
    if (nummer)
        q.bindValue(QStringLiteral(":nr"), *nummer);
    if (!suche.vorname.isEmpty())
        q.bindValue(QStringLiteral(":vorname"), suche.vorname);
    if (!suche.nachname.isEmpty())
        q.bindValue(QStringLiteral(":nachname"), suche.nachname);
    if (!suche.plz.isEmpty())
        q.bindValue(QStringLiteral(":plz"), suche.plz);
    if (!suche.ort.isEmpty())
        q.bindValue(QStringLiteral(":ort"), suche.ort);
    ausfuehren(q);
    std::vector<TMitgliedDaten> liste;
    while (q.next())
        liste.push_back(aus_zeile(q));
    return liste;
}

// Differs from mitglieder_lesen in the meaning of an empty name: there it would drop the condition
// and return all members, so that case needs a query of its own here.
std::vector<TMitgliedDaten> mitglieder_mit_nachname(const QString& nachname, QSqlDatabase db)
{
    TMitgliedersuche s;
    s.nachname = nachname;
    if (nachname.isEmpty()) {
        // an empty filter text matches members without a surname
        QSqlQuery q = abfrage(QStringLiteral("SELECT ") + felder
                                  + QStringLiteral(" FROM Mitglieder WHERE Nachname = '' OR Nachname IS NULL "
                                                   "ORDER BY Nachname, Mitgliedsnummer"),
                              db);
        ausfuehren(q);
        std::vector<TMitgliedDaten> liste;
        while (q.next())
            liste.push_back(aus_zeile(q));
        return liste;
    }
    return mitglieder_lesen(s, TMitgliederordnung7::nachname, db);
}

// Yields nullopt when the number does not exist; the save and delete functions use it as their
// existence test.
std::optional<TMitgliedDaten> mitglied_lesen(int nummer, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT ") + felder + QStringLiteral(" FROM Mitglieder WHERE Mitgliedsnummer = :nr"), db);
    q.bindValue(QStringLiteral(":nr"), nummer);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return aus_zeile(q);
}

// The order of the checks decides which reason is reported: a record with both a subscription
// discount and number 0 is refused with grund_abo_rabatt. The parameter is not const because a
// missing leaving date is filled in at the end; a refused record stays unchanged.
TErgebnis mitglied_pruefen(TMitgliedDaten& m, double heute)
{
    // A subscription excludes the monthly discount as well as a fixed one. Only the exact text
    // "Ja" counts here; spellings other than "Ja" and "Nein" are refused further down.
    if (m.ABOaktiv && m.Monatsrabattjanein == QLatin1String("Ja"))
        return TErgebnis::fehler(grund_abo_rabatt);
    if (m.ABOaktiv && m.Rabatt != 0)
        return TErgebnis::fehler(grund_abo_rabatt);
    if (m.Mitgliedsnummer < 1 || m.Mitgliedsnummer > mitgliedsnummer_hoechst)
        return TErgebnis::fehler(grund_nummer_ungueltig, {QString::number(m.Mitgliedsnummer)});
    const struct { const char* feld; double wert; double hoechst; } zahlen[] = {
        {"Rabatt", m.Rabatt, prozent_hoechst},       {"Rabatt1", m.Rabatt1, prozent_hoechst},
        {"Rabatt2", m.Rabatt2, prozent_hoechst},     {"Umsatz1", m.Umsatz1, betrag_hoechst},
        {"Umsatz2", m.Umsatz2, betrag_hoechst},      {"ABOpreisprostunde", m.ABOpreisprostunde, betrag_hoechst},
    };
    for (const auto& z : zahlen)
        if (!im_bereich(z.wert, z.hoechst))
            return wert_ungueltig(QString::fromLatin1(z.feld), z.wert);
    // A date of 0 passes, since it means that none is set; the upper limit is offene_stoppzeit.
    const struct { const char* feld; double wert; } daten[] = {
        {"Geburtsdatum", m.Geburtsdatum}, {"Eintritt", m.Eintritt}, {"Austritt", m.Austritt}};
    for (const auto& d : daten)
        if (!std::isfinite(d.wert) || d.wert < 0 || d.wert > offene_stoppzeit)
            return wert_ungueltig(QString::fromLatin1(d.feld), d.wert);
    if (m.Monatsrabattjanein != QLatin1String("Ja") && m.Monatsrabattjanein != QLatin1String("Nein"))
        return TErgebnis::fehler(grund_wert_ungueltig, {QStringLiteral("Monatsrabattjanein"), m.Monatsrabattjanein});
    const struct { const char* feld; const QString& text; int laenge; } texte[] = {
        {"Nachname", m.Nachname, laenge_name},        {"Vorname", m.Vorname, laenge_name},
        {"Strasse", m.Strasse, laenge_name},          {"Hausnummer", m.Hausnummer, laenge_hausnummer},
        {"PLZ", m.PLZ, laenge_name},                  {"Ort", m.Ort, laenge_name},
        {"Telefon", m.Telefon, laenge_telefon},       {"Sonstiges", m.Sonstiges, laenge_sonstiges},
        {"Bildpfad", m.Bildpfad, laenge_bildpfad},
    };
    // A text of exactly the permitted length passes. The refusal carries the field name and the
    // whole text.
    for (const auto& t : texte)
        if (t.text.size() > t.laenge)
            return TErgebnis::fehler(grund_wert_ungueltig, {QString::fromLatin1(t.feld), t.text});
    // Done last, after the checks have passed. Counting from the floored day keeps the time of day
    // out of the stored date.
    if (m.Austritt == 0)
        m.Austritt = std::floor(heute) + austritt_vorgabe_tage;
    return TErgebnis::erfolg();
}

// Without alte_nummer a new row is inserted; with it that row is updated, and its number may
// change. Saving 5 as 5 skips the duplicate test, while saving 5 as 8 needs 8 to be free and 5 to
// be unreferenced.
TErgebnis mitglied_speichern(const TMitgliedDaten& eingabe, std::optional<int> alte_nummer, double heute,
                             TMitgliedDaten* gespeichert, QSqlDatabase db)
{
    // Works on a copy because the check may fill in the leaving date; the caller gets the
    // completed record through gespeichert.
    TMitgliedDaten m = eingabe;
    if (TErgebnis e = mitglied_pruefen(m, heute); !e)
        return e;
    TTransaktion t(db);
    // True for an insert and for a renumbering. An unchanged number has to be exempt, or the
    // member's own row would count as a duplicate.
    const bool neue_nummer = !alte_nummer || *alte_nummer != m.Mitgliedsnummer;
    if (neue_nummer && mitglied_lesen(m.Mitgliedsnummer, db))
        return TErgebnis::fehler(grund_nummer_vergeben, {QString::number(m.Mitgliedsnummer)});
    if (alte_nummer) {
        if (!mitglied_lesen(*alte_nummer, db))
            return TErgebnis::fehler(grund_nicht_gefunden, {QString::number(*alte_nummer)});
        // players, the waiting list and the played minutes point at the number
        if (neue_nummer
            && (mitglied_hat_spielerzeilen(*alte_nummer, db)
                || anzahl(QStringLiteral("SELECT COUNT(*) FROM Warteliste WHERE Mitglied = :nr"), *alte_nummer, db) > 0
                || anzahl(QStringLiteral("SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = :nr"), *alte_nummer, db) > 0))
            return TErgebnis::fehler(grund_nummer_verwendet, {QString::number(*alte_nummer)});
        QSqlQuery q = abfrage(QStringLiteral(
                                  "UPDATE Mitglieder SET Mitgliedsnummer = :nr, Nachname = :nachname, Vorname = :vorname, "
                                  "Strasse = :strasse, Hausnummer = :hausnummer, PLZ = :plz, Ort = :ort, Telefon = :telefon, "
                                  "Geburtsdatum = :geburtsdatum, Eintritt = :eintritt, Austritt = :austritt, Rabatt = :rabatt, "
                                  "Monatsrabattjanein = :monatsrabatt, ABOaktiv = :aboaktiv, ABOpreisprostunde = :abopreis, "
                                  "Umsatz1 = :umsatz1, Rabatt1 = :rabatt1, Umsatz2 = :umsatz2, Rabatt2 = :rabatt2, "
                                  "Sonstiges = :sonstiges, Bildpfad = :bildpfad WHERE Mitgliedsnummer = :alt"),
                              db);
        werte_binden(q, m);
        // The WHERE clause needs the old number under its own name, as :nr already carries the new
        // one into the SET list.
        q.bindValue(QStringLiteral(":alt"), *alte_nummer);
        ausfuehren(q);
    } else {
        QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Mitglieder (") + felder + QStringLiteral(
                                  ") VALUES (:nr, :nachname, :vorname, :strasse, :hausnummer, :plz, :ort, :telefon, "
                                  ":geburtsdatum, :eintritt, :austritt, :rabatt, :monatsrabatt, :aboaktiv, :abopreis, "
                                  ":umsatz1, :rabatt1, :umsatz2, :rabatt2, :sonstiges, :bildpfad)"),
                              db);
        werte_binden(q, m);
        ausfuehren(q);
    }
    t.bestaetigen();
    // Filled only on success; after a refusal the caller's record is left as it was. A null
    // pointer means the caller does not want it.
    if (gespeichert)
        *gespeichert = m;
    return TErgebnis::erfolg();
}

// Refuses an unknown number and a member who is playing or waiting. Unlike a renumbering, rows in
// Monatsrabatt do not block it.
TErgebnis mitglied_loeschen(int nummer, QSqlDatabase db)
{
    TTransaktion t(db);
    if (!mitglied_lesen(nummer, db))
        return TErgebnis::fehler(grund_nicht_gefunden, {QString::number(nummer)});
    if (spielt_oder_wartet(nummer, db))
        return TErgebnis::fehler(grund_mitglied_spielt, {QString::number(nummer)});
    // Runs inside the same transaction as the DELETE below, so both steps are confirmed together.
    monatsrabatt_mitglied_loeschen(db, nummer);
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Mitglieder WHERE Mitgliedsnummer = :nr"), db);
    q.bindValue(QStringLiteral(":nr"), nummer);
    ausfuehren(q);
    t.bestaetigen();
    return TErgebnis::erfolg();
}

// Changes only the picture path and does not run mitglied_pruefen, so the length limit has to be
// tested here as well.
TErgebnis mitglied_bild_setzen(int nummer, const QString& bildpfad, QSqlDatabase db)
{
    if (bildpfad.size() > laenge_bildpfad)
        return TErgebnis::fehler(grund_wert_ungueltig, {QStringLiteral("Bildpfad"), bildpfad});
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Mitglieder SET Bildpfad = :bildpfad WHERE Mitgliedsnummer = :nr"), db);
    q.bindValue(QStringLiteral(":bildpfad"), bildpfad);
    q.bindValue(QStringLiteral(":nr"), nummer);
    ausfuehren(q);
    // No separate lookup is made: an UPDATE that touched no row is reported as an unknown member
    // number.
    if (q.numRowsAffected() == 0)
        return TErgebnis::fehler(grund_nicht_gefunden, {QString::number(nummer)});
    return TErgebnis::erfolg();
}

// Language 0 gives the German text, every other value the English one.
QString abo_meldung(int sprache)
{
    if (sprache == 0)
        return QStringLiteral("ABO Mitglieder dürfen keinen Monatsrabatt haben\n"
                              "oder sonst irgendeinen Rabatt!\n"
                              "Für ABO Mitglieder Monatsrabatthakerl wegnehmen und\n"
                              "den Rabatt auf Null setzen.");
    return QStringLiteral("ABO members can not have a monthly discount\n"
                          "or any other discount!\n"
                          "For ABO members uncheck the monthly discount and\n"
                          "give a discount of 0.00");
}

// Compares whole days, so the time of day has no influence. With today 100, a leaving date of 99
// is red, 100 to 106 are yellow and 107 is normal; the last day itself still counts as membership.
TAustrittsfarbe austrittsfarbe(double austritt, double heute)
{
    const double tag = std::floor(heute);
    const double ende = std::floor(austritt);
    if (ende < tag)
        return TAustrittsfarbe::rot;
    if (ende <= tag + 6)
        return TAustrittsfarbe::gelb;
    return TAustrittsfarbe::normal;
}

QString bilderordner()
{
    return programmpfad(QStringLiteral("Pictures"));
}

// A picture lying directly in the folder is stored by file name alone, so the entry stays valid if
// the folder moves; others, including those in subfolders, get an absolute path.
// bildpfad_aufloesen is the way back.
QString bildpfad_fuer(const QString& datei, const QString& ordner)
{
    const QFileInfo info(datei);
    const QString dateiordner = QDir::cleanPath(info.absolutePath());
    const QFileInfo bilder(ordner);
    const QString bilderpfad = QDir::cleanPath(bilder.absoluteFilePath());
    // The cleaned paths are compared first, which works even for paths that do not exist. The
    // canonical comparison then catches the same folder reached through a symbolic link; it is
    // empty for a missing path, and without the isEmpty test two missing paths would count as
    // equal.
    const bool drin = dateiordner == bilderpfad
                      || (!info.canonicalPath().isEmpty() && info.canonicalPath() == bilder.canonicalFilePath());
    return drin ? info.fileName() : QDir::cleanPath(info.absoluteFilePath());
}

// An empty path stays empty instead of becoming the folder itself, so callers can still tell that
// there is no picture.
QString bildpfad_aufloesen(const QString& bildpfad, const QString& ordner)
{
    if (bildpfad.isEmpty())
        return {};
    if (QFileInfo(bildpfad).isAbsolute())
        return bildpfad;
    return QDir(ordner).filePath(bildpfad);
}

// Drops control characters and those Windows forbids in file names, and keeps spaces and umlauts.
// "Meier/Huber" and "Eva" give "MeierHuberEva.png".
QString fotodateiname(const QString& nachname, const QString& vorname)
{
    QString name;
    for (const QChar c : QString(nachname + vorname)) {
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            continue;
        name += c;
    }
    return name + QStringLiteral(".png");
}

// The caller's titles must follow the order of the 20 cells below, which is not the order of
// felder: Ort comes before PLZ and Strasse, for example.
TTabelle mitglieder_tabelle(const std::vector<TMitgliedDaten>& mitglieder, const QStringList& titel)
{
    TTabelle t;
    t.blatt = QStringLiteral("Mitglieder");
    t.titel = titel;
    // A date of 0 becomes an empty cell rather than the calendar day that day number 0 would stand
    // for.
    auto datum = [](double tage) { return tage == 0 ? QVariant() : QVariant(datum_aus_tageszahl(tage)); };
    for (const TMitgliedDaten& m : mitglieder)
        t.zeilen << QVariantList{m.Mitgliedsnummer, m.Nachname, m.Vorname, m.Ort, m.PLZ, m.Strasse, m.Hausnummer,
                                 m.Telefon, datum(m.Eintritt), datum(m.Austritt), datum(m.Geburtsdatum),
                                 m.Monatsrabattjanein, m.Rabatt, m.Sonstiges, m.ABOaktiv ? QStringLiteral("Ja") : QStringLiteral("Nein"),
                                 m.ABOpreisprostunde, m.Rabatt1, m.Rabatt2, m.Umsatz1, m.Umsatz2};
    return t;
}

// Replaces the whole content of Mitgliedertemp with the chosen members and returns them in the
// order of nummern. Only the eleven columns copied there are filled in the result; discounts,
// turnover, notes and picture path keep the struct's defaults.
std::vector<TMitgliedDaten> etikettenliste_fuellen(const std::vector<int>& nummern, QSqlDatabase db)
{
    TTransaktion t(db);
    QSqlQuery leeren = abfrage(QStringLiteral("DELETE FROM Mitgliedertemp"), db);
    ausfuehren(leeren);
    for (const int nr : nummern) {
        // INSERT ... SELECT adds nothing for a number that is not in Mitglieder, so an unknown
        // number is simply absent from the result.
        QSqlQuery q = abfrage(QStringLiteral(
                                  "INSERT INTO Mitgliedertemp (Mitgliedsnummer, Nachname, Vorname, Ort, PLZ, Strasse, "
                                  "Hausnummer, Telefon, Eintritt, Austritt, Geburtsdatum) "
                                  "SELECT Mitgliedsnummer, Nachname, Vorname, Ort, PLZ, Strasse, Hausnummer, Telefon, "
                                  "Eintritt, Austritt, Geburtsdatum FROM Mitglieder WHERE Mitgliedsnummer = :nr"),
                              db);
        q.bindValue(QStringLiteral(":nr"), nr);
        ausfuehren(q);
    }
    t.bestaetigen();
    // This column list has its own order and its own indexes below; aus_zeile cannot be used
    // because it expects all columns of felder.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Mitgliedsnummer, Nachname, Vorname, Strasse, Hausnummer, PLZ, Ort, "
                                         "Telefon, Geburtsdatum, Eintritt, Austritt FROM Mitgliedertemp"),
                          db);
    ausfuehren(q);
    std::vector<TMitgliedDaten> liste;
    while (q.next()) {
        TMitgliedDaten m;
        m.Mitgliedsnummer = q.value(0).toInt();
        m.Nachname = q.value(1).toString();
        m.Vorname = q.value(2).toString();
        m.Strasse = q.value(3).toString();
        m.Hausnummer = q.value(4).toString();
        m.PLZ = q.value(5).toString();
        m.Ort = q.value(6).toString();
        m.Telefon = q.value(7).toString();
        m.Geburtsdatum = q.value(8).toDouble();
        m.Eintritt = q.value(9).toDouble();
        m.Austritt = q.value(10).toDouble();
        liste.push_back(m);
    }
    // in the order chosen
    auto rang = [&nummern](int nr) { return std::find(nummern.begin(), nummern.end(), nr) - nummern.begin(); };
    // The SELECT has no ORDER BY, so the sequence is restored here by position: with nummern 7, 3,
    // 9 the ranks are 0, 1 and 2, and member 7 comes first. Each comparison searches nummern from
    // the start, so the cost grows with the length of the selection.
    std::stable_sort(liste.begin(), liste.end(), [&rang](const TMitgliedDaten& a, const TMitgliedDaten& b) {
        return rang(a.Mitgliedsnummer) < rang(b.Mitgliedsnummer);
    });
    return liste;
}
