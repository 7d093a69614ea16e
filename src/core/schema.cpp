/*
 * Supplies the SQL for a new database and writes its first rows. schema_anlegen_sql and
 * indizes_sql only return statements, to be run in list order because an index needs its table
 * first; grunddaten_einfuegen writes straight to the connection it is given and needs the tables
 * to be there. The hour columns of Tischfarben and the right columns of Rechte are generated from
 * name lists, so a change to such a list changes the table layout as well.
 */
#include "core/schema.h"
#include "core/datenbank.h"

#include <QSqlError>
#include <QSqlQuery>

// Index 0 is Monday and 6 is Sunday. The texts become part of column names, so they are not
// display texts to be translated: a changed one no longer matches the columns of an existing
// database.
const QStringList& profil_wochentage()
{
    static const QStringList tage{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"),
                                  QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So")};
    return tage;
}

// Expects stunde 1 to 24 and wochentag 0 to 6: (1, 0) gives H1_Mo and (24, 6) gives H24_So. A
// weekday outside the list does not crash, since value() returns an empty text, but the result,
// such as H1_, names no column. The hour is not checked.
QString profilfeld(int stunde, int wochentag)
{
    return QStringLiteral("H%1_%2").arg(stunde).arg(profil_wochentage().value(wochentag));
}

namespace {
// The rights of the Rechte table, in the order the rights window lists them.
const QStringList& rechtefelder()
{
    // Has to stay equal to rechtefeldnamen() in names and order. The names go into the SQL
    // unquoted, so each must be a plain identifier.
    static const QStringList felder{
        "Starten", "Schnellabrechnung", "Schnellabrechnungprozent", "Abrechnung", "Stoppen", "Neutralisieren",
        "Loeschen", "Lichteinundaus", "DrinksundSnacks", "Statistikloeschen", "Chipkarte", "Mitglieder",
        "Kenngroessen", "Stundensaetze", "Spieldauer", "Artikelstamm", "Tischverwaltung", "Tagesabschluss",
        "Abschluesse", "Tischlichtsteuerung", "Gruppenschaltung", "Schalttafel", "Etiketten", "Tischfarben",
        "Laenderwahl", "Tischstatistik", "Archiv", "Inventar", "Lohnkalkulation", "Protokoll", "Button1",
        "Button2", "Button3", "Benutzerrechte"};
    return felder;
}
}

// The statements are plain CREATEs without IF NOT EXISTS, so they suit an empty database only; run
// against one that already has these tables, they fail. Nothing here declares a foreign key, so
// rows that belong together across tables must be kept in step by the code that writes and deletes
// them.
QStringList schema_anlegen_sql()
{
    QStringList sql;
    // Types: INTEGER for short/integer, DOUBLE for float, VARCHAR(n) for text(n),
    // BOOLEAN (0/1) for logical, DATETIME and DATE as REAL day counts since 1899-12-30.
    sql << R"(CREATE TABLE Tische (
        Tischnummer SMALLINT NOT NULL PRIMARY KEY,
        TypNr INTEGER, Aktiv BOOLEAN DEFAULT 0,
        Startzeit DATETIME DEFAULT 0, Stopzeit DATETIME DEFAULT 0, LetzteAbrechnung DATETIME DEFAULT 0,
        Abrechnungsart INTEGER DEFAULT 2, Anschluss SMALLINT,
        XPosition INTEGER DEFAULT 0, YPosition INTEGER DEFAULT 0, Winkel INTEGER DEFAULT 0,
        "Summe Laufzeit" INTEGER DEFAULT 0))";

    // The closing bracket is left off on purpose: the loop below still appends columns, and the
    // bracket follows when the text is added to the list.
    QString tischfarben = R"(CREATE TABLE Tischfarben (
        TypNr SMALLINT NOT NULL PRIMARY KEY,
        Tischtyp VARCHAR(8) NOT NULL, Tischfarbe INTEGER DEFAULT 0, Tischbild SMALLINT DEFAULT 1,
        EinSpieler DOUBLE DEFAULT 0, ZweiSpieler DOUBLE DEFAULT 0, DreiSpieler DOUBLE DEFAULT 0, VierSpieler DOUBLE DEFAULT 0,
        Reduktion1 DOUBLE DEFAULT 0, Reduktion2 DOUBLE DEFAULT 0, Reduktion3 DOUBLE DEFAULT 0,
        Mindestkosten DOUBLE DEFAULT 0)";
    // Adds 7 x 24 = 168 price columns, day by day: H1_Mo to H24_Mo, then H1_Di and so on up to
    // H24_So. With the 12 fixed columns the table has 180.
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 1; stunde <= 24; ++stunde)
            tischfarben += QStringLiteral(", %1 DOUBLE DEFAULT 0").arg(profilfeld(stunde, tag));
    sql << tischfarben + QStringLiteral(")");

    // The key allows one row per player number at a table; inserting the same Tisch and Spieler
    // again fails. A player entered without a member number gets -1, not NULL.
    sql << R"(CREATE TABLE Tischspieler (
        Tisch INTEGER NOT NULL, Spieler SMALLINT NOT NULL, Name VARCHAR(30), Mitgliedsnummer INTEGER DEFAULT -1,
        Urstartzeit DATETIME DEFAULT 0, Startzeit DATETIME DEFAULT 0, Stopzeit DATETIME DEFAULT 0,
        Prozente DOUBLE DEFAULT 0, Kategorie INTEGER DEFAULT 1, Abrechnen BOOLEAN DEFAULT 0,
        Betrag DOUBLE DEFAULT 0, Uebertrag DOUBLE DEFAULT 0, Laufzeituebertrag INTEGER DEFAULT 0,
        PRIMARY KEY (Tisch, Spieler)))";
    // The column order matters: the index helps a search by table, by table and category, or by
    // both plus the stop time.
    sql << "CREATE INDEX Tischspieler_kategorie ON Tischspieler (Tisch, Kategorie, Stopzeit)";
    // There is no key, so the same player number can be inserted twice; old rows must be cleared
    // before the table is filled anew.
    sql << R"(CREATE TABLE Tischspielertemporaer (
        Spieler SMALLINT, Name VARCHAR(30), Startzeit DATETIME, Stopzeit DATETIME, Prozente DOUBLE,
        Betrag DOUBLE, Laufzeit INTEGER, Uebertrag DOUBLE, Monatsrabatt DOUBLE, ABO VARCHAR(1)))";
    sql << R"(CREATE TABLE Warteliste (
        Tischbezeichnung VARCHAR(30), Mitglied INTEGER DEFAULT -1, Name VARCHAR(60), Zeit DATETIME))";
    sql << R"(CREATE TABLE Tischstat (
        Tischnummer INTEGER, Laufzeitmin INTEGER, Eintragungsdatum DATETIME))";

    sql << R"(CREATE TABLE Stundensatz (
        Stunde1 INTEGER, Stunde2 INTEGER, Stunde3 INTEGER, Stunde4 INTEGER))";
    sql << R"(CREATE TABLE Spielsatz (
        Stundensatz1 DOUBLE, Stundensatz2 DOUBLE, Stundensatz3 DOUBLE,
        Rabatt1 DOUBLE, Rabatt2 DOUBLE, Rabatt3 DOUBLE))";
    sql << "CREATE TABLE Preisprofil (Stundenindex INTEGER NOT NULL PRIMARY KEY)";
    sql << "CREATE TABLE Monatsrabatt (Mitglied INTEGER, Spielzeit INTEGER, Spieldatum DATETIME)";
    // Finds one member's playing time within a date range. Deleting by date alone cannot seek in
    // it because Mitglied comes first; indizes_sql() adds an index on Spieldatum for that.
    sql << "CREATE INDEX Monatsrabatt_mitglied ON Monatsrabatt (Mitglied, Spieldatum)";

    sql << R"(CREATE TABLE Artikelgruppen (
        Artikelgruppe INTEGER NOT NULL PRIMARY KEY, Artikelgruppebezeichnung VARCHAR(30),
        Anzeige SMALLINT DEFAULT 0, Bild INTEGER DEFAULT 0))";
    // The CHECK refuses any tax letter but A, B or C, lower case included. A column left out
    // becomes 'A', while an explicit NULL passes, since SQL counts a CHECK that yields NULL as
    // met.
    sql << R"(CREATE TABLE Artikeln (
        Artikelnummer INTEGER NOT NULL PRIMARY KEY, Artikelbezeichnung VARCHAR(30), Artikelgruppe INTEGER,
        Artikelverkaufpreis DOUBLE DEFAULT 0, Einheit VARCHAR(10), MWST VARCHAR(1) DEFAULT 'A'
            CHECK (MWST IN ('A', 'B', 'C')),
        Rabattfaehig BOOLEAN DEFAULT 0, Anzeige SMALLINT DEFAULT 0))";
    // With the name as second column, the articles of one group can be read already sorted.
    sql << "CREATE INDEX Artikeln_gruppe ON Artikeln (Artikelgruppe, Artikelbezeichnung)";
    // An article can stand only once per table number, so ordering it again has to raise Menge in
    // the existing row instead of inserting another.
    sql << R"(CREATE TABLE Artikelpositionen (
        Tischnummer INTEGER NOT NULL, Artikel INTEGER NOT NULL, Bezeichnung VARCHAR(30),
        Menge INTEGER DEFAULT 0, Abrechnungsmenge DOUBLE DEFAULT 0,
        PRIMARY KEY (Tischnummer, Artikel)))";
    sql << R"(CREATE TABLE Artikelpositionentemporaer (
        ArtikelID INTEGER NOT NULL PRIMARY KEY, Artikel VARCHAR(30), Menge INTEGER,
        Betrag DOUBLE, Rabatt DOUBLE, MWST VARCHAR(1)))";
    sql << R"(CREATE TABLE Inventar (
        Inventar_id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(60), Kategorie VARCHAR(60), Datum DATE,
        Wert DOUBLE DEFAULT 0, Lagerbestand DOUBLE DEFAULT 0, Lagerverwalten BOOLEAN DEFAULT 0,
        Beschreibung TEXT))";
    sql << "CREATE INDEX si_name ON Inventar (Name)";
    // Several rows can share Periode_bv and Barverkauf_nr and differ in Position_X, and a sale
    // number may occur again in another period. MWSTDBetrag falls back to 0, but the amounts for A
    // to C have no default and stay NULL when left out, which turns a sum over the columns into
    // NULL.
    sql << R"(CREATE TABLE Barverkaeufe (
        Periode_bv INTEGER NOT NULL, Barverkauf_nr INTEGER NOT NULL, Position_X INTEGER NOT NULL,
        Erfassung DATETIME, Kunde INTEGER, Kundenname VARCHAR(60), Artikel INTEGER, Artikelname VARCHAR(30),
        Gruppe VARCHAR(30), Menge DOUBLE, Preis DOUBLE, Rabatt DOUBLE, Gesamtbetrag DOUBLE,
        MWSTABetrag DOUBLE, MWSTBBetrag DOUBLE, MWSTCBetrag DOUBLE, MWSTDBetrag DOUBLE DEFAULT 0,
        Angestellte VARCHAR(50), Tagesabrechnung DATETIME DEFAULT 0,
        PRIMARY KEY (Periode_bv, Barverkauf_nr, Position_X)))";
    sql << "CREATE INDEX Barverkaeufe_kunde ON Barverkaeufe (Kunde, Erfassung)";

    // AUTOINCREMENT keeps SQLite from giving out a Detailfolge again after the highest row was
    // deleted. Detailsspieler and Detailartikel refer to bills by this number alone, so a reused
    // one would attach leftover detail rows to a new bill.
    sql << R"(CREATE TABLE Tischabrechnung (
        Tischnummer SMALLINT, Einschreibdatum DATETIME, Betrag DOUBLE DEFAULT 0, DrinksundSnacks DOUBLE DEFAULT 0,
        Abgerechnet BOOLEAN DEFAULT 0, Abrechnungsfolge INTEGER DEFAULT 0, Abrechnungsdatum DATETIME DEFAULT 0,
        Startzeit DATETIME, Stopzeit DATETIME,
        Detailfolge INTEGER PRIMARY KEY AUTOINCREMENT,
        Text1 VARCHAR(100), Text2 VARCHAR(100), AnzahlStorno SMALLINT DEFAULT 0, BetragStorno DOUBLE DEFAULT 0))";
    // With Abgerechnet in front, the unsettled bills lie together and are found without reading
    // the settled ones.
    sql << "CREATE INDEX Tischabrechnung_offen ON Tischabrechnung (Abgerechnet, Abrechnungsfolge)";
    // Deleting a bill does not remove its rows here; that takes a delete of its own. The table
    // carries its own Abrechnungsdatum, so rows can be picked by date without joining
    // Tischabrechnung.
    sql << R"(CREATE TABLE Detailsspieler (
        Detailfolge INTEGER, Spieler SMALLINT, Name VARCHAR(30), Startzeit DATETIME, Stopzeit DATETIME,
        Prozente DOUBLE, Betrag DOUBLE, Laufzeit INTEGER, Uebertrag DOUBLE, Monatsrabatt DOUBLE,
        Abrechnungsdatum DATETIME))";
    sql << "CREATE INDEX Detailsspieler_folge ON Detailsspieler (Detailfolge)";
    sql << R"(CREATE TABLE Detailartikel (
        Detailfolge INTEGER, Artikel VARCHAR(30), Gruppe VARCHAR(30), Menge INTEGER, Betrag DOUBLE,
        Rabatt DOUBLE, Abrechnungsdatum DATETIME))";
    sql << "CREATE INDEX Detailartikel_folge ON Detailartikel (Detailfolge)";
    sql << R"(CREATE TABLE Artikelgruppensumme (
        Artikelgruppe INTEGER, Betrag DOUBLE, Abrechnungsfolge INTEGER DEFAULT -17, Abrechnungsdatum DATETIME))";

    // Monatsrabattjanein is a text with the default 'Nein', not a 0/1 switch like ABOaktiv, so it
    // has to be compared as text.
    sql << R"(CREATE TABLE Mitglieder (
        Mitgliedsnummer INTEGER NOT NULL PRIMARY KEY, Nachname VARCHAR(30), Vorname VARCHAR(30),
        Strasse VARCHAR(30), Hausnummer VARCHAR(15), PLZ VARCHAR(30), Ort VARCHAR(30), Telefon VARCHAR(20),
        Geburtsdatum DATE, Eintritt DATE, Austritt DATE, Rabatt DOUBLE DEFAULT 0,
        Rabatt1 DOUBLE DEFAULT 0, Rabatt2 DOUBLE DEFAULT 0, Umsatz1 DOUBLE DEFAULT 0, Umsatz2 DOUBLE DEFAULT 0,
        Monatsrabattjanein VARCHAR(10) DEFAULT 'Nein', ABOaktiv BOOLEAN DEFAULT 0, ABOpreisprostunde DOUBLE DEFAULT 0,
        Sonstiges VARCHAR(100), Bildpfad VARCHAR(200)))";
    sql << "CREATE INDEX Zuname ON Mitglieder (Nachname)";
    // Unlike Mitglieder this table has no key and takes duplicate or missing member numbers.
    // SQLite does not enforce VARCHAR lengths, so the differing widths (Hausnummer 30 here, 15
    // there) cut nothing off.
    sql << R"(CREATE TABLE Mitgliedertemp (
        Mitgliedsnummer INTEGER, Nachname VARCHAR(30), Vorname VARCHAR(30), Strasse VARCHAR(30),
        Hausnummer VARCHAR(30), PLZ VARCHAR(30), Ort VARCHAR(30), Telefon VARCHAR(30),
        Geburtsdatum DATE, Eintritt DATE, Austritt DATE))";
    sql << R"(CREATE TABLE Postleitzahlen (
        Postleitzahl VARCHAR(100) NOT NULL PRIMARY KEY, Anzahl INTEGER DEFAULT 0))";
    sql << "CREATE TABLE Laender (Land VARCHAR(60), Waehrung VARCHAR(10))";

    // Each right defaults to 0, so a user inserted without naming rights has none. This is the
    // opposite of a fresh TBenutzerrechte, which starts with all of them granted. The bracket is
    // closed after the loop.
    QString rechte = QStringLiteral(
        "CREATE TABLE Rechte (Benutzer VARCHAR(30) NOT NULL PRIMARY KEY, Passwort VARCHAR(30), Type VARCHAR(30), "
        "Login BOOLEAN DEFAULT 0");
    for (const QString& feld : rechtefelder())
        rechte += QStringLiteral(", %1 BOOLEAN DEFAULT 0").arg(feld);
    sql << rechte + QStringLiteral(")");

    sql << R"(CREATE TABLE Kartenleser (
        Aktiv BOOLEAN DEFAULT 0, FuerMitglieder BOOLEAN DEFAULT 0, FuerAngestellte BOOLEAN DEFAULT 0))";
    sql << R"(CREATE TABLE Mitarbeiter (
        Nachname VARCHAR(30) NOT NULL, Vorname VARCHAR(30) NOT NULL, Stundenlohn DOUBLE DEFAULT 0,
        Manko DOUBLE DEFAULT 0, Bonus DOUBLE DEFAULT 0, Nachricht TEXT, Nachricht_gelesen BOOLEAN DEFAULT 0,
        PRIMARY KEY (Nachname, Vorname)))";
    // Anmeldung is part of the key, so an employee can have many rows but not two with the same
    // login time. The hourly wage is stored per row, so a later change in Mitarbeiter leaves
    // existing rows as they are.
    sql << R"(CREATE TABLE MitarbeiterAbrechnung (
        Nachname VARCHAR(30) NOT NULL, Vorname VARCHAR(30) NOT NULL, Anmeldung DATETIME NOT NULL,
        Abmeldung DATETIME DEFAULT 0, Abgemeldet BOOLEAN DEFAULT 0, Stunden DOUBLE DEFAULT 0,
        Stundenlohn DOUBLE DEFAULT 0, Gehalt DOUBLE DEFAULT 0, Gesamtumsatz DOUBLE DEFAULT 0,
        Artikelumsatz DOUBLE DEFAULT 0, Manko DOUBLE DEFAULT 0, Bonus DOUBLE DEFAULT 0, Nachricht BOOLEAN DEFAULT 0,
        PRIMARY KEY (Nachname, Vorname, Anmeldung)))";
    sql << "CREATE INDEX Anmeldung_desc ON MitarbeiterAbrechnung (Anmeldung DESC)";

    sql << R"(CREATE TABLE Kennzahlen (
        MWST_A DOUBLE, MWST_B DOUBLE, MWST_C DOUBLE, Nachkommastellen INTEGER, Zweidigits BOOLEAN,
        Essennichtarchivieren BOOLEAN, Genauigkeit INTEGER, Nichtigkeitszeit INTEGER, Lichtschaltung BOOLEAN,
        ComPort INTEGER, Wartezeit INTEGER))";
    sql << R"(CREATE TABLE Protokoll (
        Angestellter VARCHAR(50), Tisch INTEGER, Fenster VARCHAR(50), Aktion VARCHAR(200), Zeit DATETIME))";
    sql << "CREATE INDEX Protokoll_zeit ON Protokoll (Zeit)";
    sql << R"(CREATE TABLE Schaltplan (
        Anschluss INTEGER NOT NULL PRIMARY KEY, Bezeichnung VARCHAR(30), Gruppen INTEGER DEFAULT 0))";
    return sql;
}

namespace {
// Binds the values to the question marks by position, so their number and order must match the
// statement. The statement is prepared again on each call, which is fine for the few first rows
// but slow for bulk data.
void einfuegen(QSqlDatabase& db, const QString& sql, const QVariantList& werte)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

struct TLand
{
    // Holds umlauts and must be read as UTF-8, as grunddaten_einfuegen() does; fromLatin1 would
    // garble names such as Dänemark.
    const char* land;
    // Kept to plain ASCII, because it is converted with fromLatin1.
    const char* waehrung;
};

// Countries offered in the currency choice, with the short name of their currency.
const TLand laender[] = {
    {"Albanien", "ALL"}, {"Andorra", "EUR"}, {"Belgien", "EUR"}, {"Bosnien und Herzegowina", "BAM"},
    {"Bulgarien", "BGN"}, {"Dänemark", "DKK"}, {"Deutschland", "EUR"}, {"Estland", "EUR"},
    {"Finnland", "EUR"}, {"Frankreich", "EUR"}, {"Griechenland", "EUR"}, {"Irland", "EUR"},
    {"Island", "ISK"}, {"Italien", "EUR"}, {"Kosovo", "EUR"}, {"Kroatien", "EUR"}, {"Lettland", "EUR"},
    {"Liechtenstein", "CHF"}, {"Litauen", "EUR"}, {"Luxemburg", "EUR"}, {"Malta", "EUR"},
    {"Moldau", "MDL"}, {"Monaco", "EUR"}, {"Montenegro", "EUR"}, {"Niederlande", "EUR"},
    {"Nordmazedonien", "MKD"}, {"Norwegen", "NOK"}, {"Österreich", "EUR"}, {"Polen", "PLN"},
    {"Portugal", "EUR"}, {"Rumänien", "RON"}, {"San Marino", "EUR"}, {"Schweden", "SEK"},
    {"Schweiz", "CHF"}, {"Serbien", "RSD"}, {"Slowakei", "EUR"}, {"Slowenien", "EUR"},
    {"Spanien", "EUR"}, {"Tschechien", "CZK"}, {"Türkei", "TRY"}, {"Ukraine", "UAH"},
    {"Ungarn", "HUF"}, {"Vereinigtes Königreich", "GBP"}, {"Zypern", "EUR"},
    {"Vereinigte Staaten", "US$"}, {"Kanada", "CAD"}, {"Mexiko", "MXN"}, {"Brasilien", "BRL"},
    {"Argentinien", "ARS"}, {"Australien", "AUD"}, {"Neuseeland", "NZD"}, {"Japan", "JPY"},
    {"China", "CNY"}, {"Indien", "INR"}, {"Indonesien", "IDR"}, {"Thailand", "THB"},
    {"Philippinen", "PHP"}, {"Südafrika", "ZAR"}, {"Ägypten", "EGP"}, {"Marokko", "MAD"},
    {"Tunesien", "TND"}, {"Saudi-Arabien", "SAR"}, {"Vereinigte Arabische Emirate", "AED"},
    {"Israel", "ILS"}, {"Russland", "RUB"},
};
}

// Meant to run once, on empty tables. A second run would add another Kennzahlen row, which has no
// key, before failing on the existing TypNr 1 in Tischfarben. No transaction is opened here, so
// without one around the call a failure halfway leaves the earlier rows in place.
void grunddaten_einfuegen(QSqlDatabase& db)
{
    // Eleven values for eleven columns, matched by position only: 19, 7 and 0 go to MWST_A, MWST_B
    // and MWST_C, and the final 10 to Wartezeit.
    einfuegen(db,
              "INSERT INTO Kennzahlen (MWST_A, MWST_B, MWST_C, Nachkommastellen, Zweidigits, Essennichtarchivieren, "
              "Genauigkeit, Nichtigkeitszeit, Lichtschaltung, ComPort, Wartezeit) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
              {19.0, 7.0, 0.0, 2, false, false, 1, 0, false, 0, 10});

    const struct { int nr; const char* name; double preis; int farbe; } typen[] = {
        {1, "Pool", 8.0, 0x2E7D32}, {2, "Snooker", 12.0, 0x1B5E20}, {3, "Carambol", 10.0, 0x1565C0}};
    // Pool costs 8.0 in all four player columns, whether one or four play. Tischbild is a fixed 1
    // in the SQL, so eight columns need only seven values. The hour prices, reductions and
    // Mindestkosten are not named and take their default 0.
    for (const auto& t : typen)
        einfuegen(db,
                  "INSERT INTO Tischfarben (TypNr, Tischtyp, Tischfarbe, Tischbild, EinSpieler, ZweiSpieler, "
                  "DreiSpieler, VierSpieler) VALUES (?,?,?,1,?,?,?,?)",
                  {t.nr, QString::fromLatin1(t.name), t.farbe, t.preis, t.preis, t.preis, t.preis});

    // Both texts grow together in the loop, one name and one 1 per right, so they end with 4 + 34
    // = 38 entries each. Adding a fixed column means extending both.
    QString felder = QStringLiteral("Benutzer, Passwort, Type, Login");
    QString werte = QStringLiteral("'Administrator', '', 'Administrator', 0");
    for (const QString& feld : rechtefelder()) {
        felder += QStringLiteral(", ") + feld;
        werte += QStringLiteral(", 1");
    }
    // The two-argument arg() fills both places in one pass, so nothing inside the first text can
    // be taken for a placeholder. The values are already in the SQL, hence the empty list.
    einfuegen(db, QStringLiteral("INSERT INTO Rechte (%1) VALUES (%2)").arg(felder, werte), {});

    einfuegen(db, "INSERT INTO Kartenleser (Aktiv, FuerMitglieder, FuerAngestellte) VALUES (0, 0, 0)", {});

    for (const TLand& l : laender)
        einfuegen(db, "INSERT INTO Laender (Land, Waehrung) VALUES (?, ?)",
                  {QString::fromUtf8(l.land), QString::fromLatin1(l.waehrung)});
}

// IF NOT EXISTS lets these run again on a database that already has them. It compares names only:
// an index whose definition changes here keeps its old form in existing databases unless it is
// dropped or renamed. SQLite uses the two partial indexes only for queries whose own condition
// ensures Abgerechnet = TRUE.
QStringList indizes_sql()
{
    QStringList sql;
    // the start-up housekeeping deletes by these dates; without them each start reads every old row
    sql << "CREATE INDEX IF NOT EXISTS Monatsrabatt_spieldatum ON Monatsrabatt (Spieldatum)";
    sql << "CREATE INDEX IF NOT EXISTS Tischstat_eintragungsdatum ON Tischstat (Eintragungsdatum)";
    // The primary key and Tischspieler_kategorie both begin with Tisch, so neither helps a search
    // by start time alone.
    sql << "CREATE INDEX IF NOT EXISTS Tischspieler_startzeit ON Tischspieler (Startzeit)";
    sql << "CREATE INDEX IF NOT EXISTS Warteliste_zeit ON Warteliste (Zeit)";
    // cash-sale period lists, totals and deleting old sales
    sql << "CREATE INDEX IF NOT EXISTS Barverkaeufe_erfassung ON Barverkaeufe (Erfassung)";
    // settled bills only, so the day closing adds entries instead of moving them:
    // the list of closings, read from the index alone
    sql << "CREATE INDEX IF NOT EXISTS Tischabrechnung_abschluss ON Tischabrechnung "
           "(Abrechnungsfolge, Abrechnungsdatum, Abgerechnet) WHERE Abgerechnet = TRUE";
    // date ranges of the overview, reports, exports and deletions (amounts left out: they would slow the closing)
    sql << "CREATE INDEX IF NOT EXISTS Tischabrechnung_abschlusstag ON Tischabrechnung "
           "(Abrechnungsdatum, Abrechnungsfolge, Abgerechnet) WHERE Abgerechnet = TRUE";
    sql << "CREATE INDEX IF NOT EXISTS Artikelgruppensumme_folge ON Artikelgruppensumme (Abrechnungsfolge)";
    // a member's players and waiting places, looked up before a member is renumbered or deleted
    sql << "CREATE INDEX IF NOT EXISTS Tischspieler_mitglied ON Tischspieler (Mitgliedsnummer)";
    // Entries made without a member carry the default -1 and lie together in the index, apart from
    // those of real members.
    sql << "CREATE INDEX IF NOT EXISTS Warteliste_mitglied ON Warteliste (Mitglied)";
    return sql;
}
