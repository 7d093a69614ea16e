// Fills a program folder with a demo hall: a dozen tables of several kinds
// placed like a real floor, some playing, stopped and with open articles.
// With --zeigen the floor opens on it; --bild FILE saves a picture of it.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dialoge_qt.h"
#include "core/programmwerte.h"
#include "core/tischspieler.h"
#include "core/uhr.h"
#include "floor/frm_tischeverwaltung.h"

namespace {
// Keys in werte carry no colon; it is added here. One entry serves every placeholder of that name,
// so a single "preis" fills all four price columns of a table type.
void sql(const QString& text, const QVariantMap& werte = {})
{
    QSqlQuery q = abfrage(text);
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    ausfuehren(q);
}

// Reads the first column of the first row, or 0 when the query returns no row.
int zahl(const QString& text)
{
    QSqlQuery q = abfrage(text);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// One row of the demo plan. For example {1, 1, 0, 24, 24, "oo", 80} is table 1 of type 1, lying,
// at (24, 24), with two players who began 80 minutes ago.
struct TDemotisch
{
    int nummer;
    int typ;
    int winkel;
    int x;
    int y;
    // "" free, "o.." players playing, "s" a stopped player, "a" articles only
    const char* belegung;
    int minuten; // rental started this many minutes ago
};

// Builds the hall in the open database. Existing tables make it throw unless neu is set; with neu,
// the tables, their articles, bills, statistics and player rows are deleted first.
void fuellen(bool neu)
{
    if (zahl(QStringLiteral("SELECT COUNT(*) FROM Tische")) > 0) {
        if (!neu)
            throw TDatenbankfehler(QStringLiteral("The folder already holds tables; use --neu to replace them."));
        for (const char* t : {"Tische", "Artikelpositionen", "Tischabrechnung", "Tischstat"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        saemtliche_spielerzeilen_loeschen();
    }
    // Table types, articles, tables, players and bills all go into this one transaction, which
    // bestaetigen() confirms as the last step.
    TTransaktion transaktion;
    // the three seeded types stay; darts, PC places, a bistro table, bar stools and a mini billiard join them
    sql(QStringLiteral("DELETE FROM Tischfarben WHERE TypNr > 3"));
    // The third value is the Tischbild that selects the tile's picture, so the five types show
    // five different small tiles. Bistro and Bar cost 0.0 because only articles are meant to bring
    // money there.
    const struct { int nr; const char* name; int bild; double preis; } typen[] = {
        {4, "Dart", 4, 4.0}, {5, "PC", 5, 3.0}, {6, "Bistro", 3, 0.0}, {7, "Bar", 6, 0.0}, {8, "Billard", 2, 6.0}};
    for (const auto& t : typen)
        sql(QStringLiteral("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild, EinSpieler, ZweiSpieler, DreiSpieler, "
                           "VierSpieler) VALUES (:nr, :name, :bild, :preis, :preis, :preis, :preis)"),
            {{"nr", t.nr}, {"name", QString::fromLatin1(t.name)}, {"bild", t.bild}, {"preis", t.preis}});

    // Only the numbers inserted below are removed, so a second run doesn't add them twice and
    // other groups and articles stay.
    sql(QStringLiteral("DELETE FROM Artikelgruppen WHERE Artikelgruppe IN (10, 20)"));
    sql(QStringLiteral("DELETE FROM Artikeln WHERE Artikelnummer IN (10, 20, 30, 40)"));
    sql(QStringLiteral("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Getränke')"));
    sql(QStringLiteral("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (20, 'Snacks')"));
    const struct { int nr; const char* name; int gruppe; double preis; } artikel[] = {
        {10, "Cola 0,3", 10, 2.5}, {20, "Bier 0,5", 10, 3.9}, {30, "Wasser", 10, 2.0}, {40, "Chips", 20, 1.8}};
    for (const auto& a : artikel)
        sql(QStringLiteral("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, "
                           "MWST) VALUES (:nr, :name, :gruppe, :preis, 'A')"),
            {{"nr", a.nr}, {"name", QString::fromUtf8(a.name)}, {"gruppe", a.gruppe}, {"preis", a.preis}});

    // Pool along the windows, snooker at the back, carambole and the small places around the bar.
    const TDemotisch tische[] = {
        {1, 1, 0, 24, 24, "oo", 80},    {2, 1, 0, 204, 24, "ooo", 35}, {3, 1, 0, 384, 24, "s", 95},
        {4, 1, 0, 564, 24, "", 0},      {5, 2, 90, 770, 24, "o", 140}, {6, 2, 90, 888, 24, "a", 0},
        {7, 3, 0, 24, 200, "", 0},      {8, 3, 0, 204, 200, "oo", 12}, {9, 8, 0, 400, 196, "s", 50},
        {11, 4, 0, 24, 400, "o", 22},   {12, 4, 0, 112, 400, "", 0},   {14, 5, 0, 240, 400, "o", 65},
        {15, 5, 0, 328, 400, "a", 0},   {20, 6, 0, 500, 400, "a", 0},  {21, 7, 0, 640, 440, "", 0},
        {22, 7, 0, 728, 440, "o", 18},
    };
    // One moment is taken for the whole hall, so all times fit together. The :: is needed because
    // the new variable already hides the function of the same name in its own initialiser.
    const QDateTime jetzt = ::jetzt();
    // Prepared once and run again for each table with articles; all four values are bound anew
    // before each run.
    QSqlQuery position = abfrage(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) "
                                                "VALUES (:tisch, :artikel, :name, :menge)"));
    const QStringList namen{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Gast")};
    for (const TDemotisch& t : tische) {
        const QString belegung = QString::fromLatin1(t.belegung);
        const bool mit_spielern = belegung.contains(QLatin1Char('o')) || belegung.contains(QLatin1Char('s'));
        // Tables without players keep 0.0 as their start.
        const double start = mit_spielern ? zu_tageszahl(jetzt.addSecs(-60 * t.minuten)) : 0.0;
        // Each table is first stored inactive with zero times; tisch_aktivieren() below sets the
        // tables with players going.
        sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, LetzteAbrechnung, Stopzeit, "
                           "Abrechnungsart, XPosition, YPosition, Winkel, \"Summe Laufzeit\") VALUES (:nr, :typ, :aktiv, "
                           ":start, :start, 0, 2, :x, :y, :winkel, 0)"),
            {{"nr", t.nummer}, {"typ", t.typ}, {"aktiv", false}, {"start", 0.0}, {"x", t.x}, {"y", t.y},
             {"winkel", t.winkel}});
        int nr = 0;
        // Each 'o' or 's' becomes one player row, while the 'a' of an article-only table is
        // skipped. Names start again at every table: "ooo" gives Anna, Ben and Gast.
        for (QChar c : belegung) {
            if (c != QLatin1Char('o') && c != QLatin1Char('s'))
                continue;
            TSpielerzeile z;
            z.Tisch = t.nummer;
            z.Name = namen.value(nr++, QStringLiteral("Gast"));
            z.Urstartzeit = start;
            z.Startzeit = start;
            // A stopped player ended 10 minutes ago, so minuten must be above 10 for an 's'. Table
            // 3 with 95 minutes shows 85 minutes played.
            z.Stopzeit = c == QLatin1Char('o') ? offene_stoppzeit : zu_tageszahl(jetzt.addSecs(-60 * 10));
            spielerzeile_anfuegen(z);
        }
        // A table whose only player has stopped is activated too, with the same start as its
        // player rows.
        if (mit_spielern)
            tisch_aktivieren(t.nummer, start);
        if (belegung.isEmpty() && t.nummer != 4)
            continue;
        // drinks at every busy table and at the article-only places
        const int menge = belegung == QLatin1String("a") ? 2 : 1;
        if (!belegung.isEmpty()) {
            position.bindValue(QStringLiteral(":tisch"), t.nummer);
            // Odd table numbers get article 10, even ones article 20; the name bound next must
            // match that article in the list above. Table 15 holds two colas, table 6 two beers.
            position.bindValue(QStringLiteral(":artikel"), t.nummer % 2 ? 10 : 20);
            position.bindValue(QStringLiteral(":name"), t.nummer % 2 ? QStringLiteral("Cola 0,3") : QStringLiteral("Bier 0,5"));
            position.bindValue(QStringLiteral(":menge"), menge);
            ausfuehren(position);
        }
    }
    // a few bills of the day, not yet closed, so the motivation gauge has something to show
    const struct { int tisch; double betrag; double artikel; int vor; } rechnungen[] = {
        {1, 24.0, 11.5, 300}, {4, 16.0, 7.8, 240}, {7, 20.0, 4.0, 180}, {12, 6.0, 9.6, 120}};
    // vor is the age of the bill in minutes, and play began 90 minutes before it. The first bill
    // was written 300 minutes ago for a start 390 minutes ago, and :zeit serves as both its entry
    // date and its stop time.
    for (const auto& r : rechnungen)
        sql(QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Betrag, DrinksundSnacks, "
                           "Abgerechnet, Startzeit, Stopzeit) VALUES (:tisch, :zeit, :betrag, :artikel, 0, :start, :zeit)"),
            {{"tisch", r.tisch}, {"zeit", zu_tageszahl(jetzt.addSecs(-60 * r.vor))}, {"betrag", r.betrag},
             {"artikel", r.artikel}, {"start", zu_tageszahl(jetzt.addSecs(-60 * (r.vor + 90)))}});
    transaktion.bestaetigen();
}
}

// Fills the folder, then ends or opens the floor on it, depending on the options. Returns 1 after
// a database error, otherwise 0 or the result of the event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuebrix"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Fills a Cuebrix program folder with a demo hall."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("ordner"), QStringLiteral("the program folder (holds Rudovavo/)"));
    p.addOption({QStringLiteral("neu"), QStringLiteral("replace the tables of a folder that has some")});
    p.addOption({QStringLiteral("zeigen"), QStringLiteral("open the floor on the demo hall")});
    p.addOption({QStringLiteral("bild"), QStringLiteral("save a picture of the floor and quit"), QStringLiteral("datei")});
    p.addOption({QStringLiteral("englisch"), QStringLiteral("show the floor in English")});
    p.process(app);
    // showHelp() ends the program with code 1, so the code below can rely on exactly one folder.
    if (p.positionalArguments().size() != 1)
        p.showHelp(1);
    const QString ordner = QDir(p.positionalArguments().constFirst()).absolutePath();
    qputenv("CUEBRIX_HOME", ordner.toLocal8Bit());
    // The demo keeps its per-user settings in its own folder, away from the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir(ordner).filePath(QStringLiteral("Einstellungen")));

    try {
        datenbank_oeffnen(ordner);
        // With --zeigen alone, a folder that already has tables is opened as it is. Without
        // --zeigen the filling is always tried, so --bild on a filled folder also needs --neu or
        // it ends with the error below.
        if (!p.isSet(QStringLiteral("zeigen")) || zahl(QStringLiteral("SELECT COUNT(*) FROM Tische")) == 0 || p.isSet(QStringLiteral("neu")))
            fuellen(p.isSet(QStringLiteral("neu")));
    } catch (const TDatenbankfehler& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text()));
        return 1;
    }
    std::printf("Demo hall in %s\n", qPrintable(QDir::toNativeSeparators(ordner)));
    if (!p.isSet(QStringLiteral("zeigen")) && !p.isSet(QStringLiteral("bild")))
        return 0;

    TQtDialoge dialoge;
    // Only the address is handed over, so dialoge has to live until the nullptr call at the end of
    // main().
    dialoge_setzen(&dialoge);
    // Language (1 English, 0 German) and the motivation option are set before the floor is
    // created, so it finds them when it is built.
    registry()->setValue(QStringLiteral("Sprache"), p.isSet(QStringLiteral("englisch")) ? 1 : 0);
    programmwerte().optionen.cb_motivation = true;
    Tfrm_tischeverwaltung* boden = tischeverwaltung_instanz();
    boden->setAttribute(Qt::WA_QuitOnClose, true); // here the floor is the only window
    boden->resize(1160, 700);
    boden->show();
    if (p.isSet(QStringLiteral("bild"))) {
        const QString datei = p.value(QStringLiteral("bild"));
        // The timer can fire only once exec() runs, which gives the window 1.5 seconds to lay out
        // and paint before it is grabbed. With --bild the program then quits, even if --zeigen is
        // given too.
        QTimer::singleShot(1500, boden, [boden, datei] {
            boden->grab().save(datei);
            QApplication::quit();
        });
    }
    const int ergebnis = QApplication::exec();
    // The floor goes first, while the dialogs are still registered and QApplication still exists,
    // which a widget needs when it is destroyed.
    delete boden;
    dialoge_setzen(nullptr);
    return ergebnis;
}
