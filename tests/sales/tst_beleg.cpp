/*
 * Builds receipts in memory with rechnung_beleg, kassa_beleg, bestell_beleg and startend_beleg and
 * compares their lines with expected text. umgebung() supplies surroundings with fixed VAT rates
 * and few header lines, each test then switches on what it needs, and texte() flattens the receipt
 * into plain strings. The functions ending in _data feed rows to the test of the same name. Only
 * the tests for VAT letters from the master data and for stored settings set up a TTestumgebung;
 * the others work on values alone.
 */
#include <QTest>

#include "core/datum.h"
#include "core/programmwerte.h"
#include "sales/beleg.h"
#include "sales/escpos.h"
#include "testhilfe/testhilfe.h"

// What each receipt says, line by line, before any printer sees it.
class tst_beleg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void geldformat_data();
    void geldformat();
    void mwst_data();
    void mwst();
    void nur_artikel();
    void stammdaten_entscheiden_buchstaben();
    void kopf_zeilen_aus();
    void kassabon_data();
    void kassabon();
    void lange_namen_data();
    void lange_namen();
    void startbon();
    void einstellungen_behalten();
    void impulse();
    void nummer_nach_druck();

private:
    static QStringList texte(const TBeleg& b);
    static TBelegumgebung umgebung(bool epson = false);
};

void tst_beleg::initTestCase()
{
    // The start receipt writes its moment in the short format of the default locale, so "12/16/26
    // 2:00 PM" would fail on a machine with another locale. The cash receipt expects "16.12.2026
    // 18:05" under this same locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Control characters come out in angle brackets, such as "<A>", so they cannot be mistaken for
// text. Other lines become left part, one blank, right part, with padding collapsed: the tests see
// wording and order, but not columns.
QStringList tst_beleg::texte(const TBeleg& b)
{
    QStringList r;
    for (const TBelegzeile& z : b.zeilen)
        r << (z.art == TBelegzeile::Art::steuerzeichen ? "<" + z.links + ">" : QString(z.links + " " + z.rechts).simplified());
    return r;
}

TBelegumgebung tst_beleg::umgebung(bool epson)
{
    TBelegumgebung u;
    u.epson = epson;
    // Rates in the order A, B, C. B at 0 gets no line on a bill, while C at 10 gets one even when
    // no article uses it.
    u.saetze = {20, 0, 10};
    u.drinks_snacks = "drinks & snacks";
    u.einstellungen.ed_firma = "Hall";
    u.einstellungen.cb_strasse = u.einstellungen.cb_ort = u.einstellungen.cb_telefon = u.einstellungen.cb_firmennummer = false;
    u.einstellungen.cb_datum = false;
    u.einstellungen.cb_angestellter = false;
    u.einstellungen.cb_floskel = false;
    return u;
}

// The prices expose rounding that is applied to the total alone: 2 x 6.4 = 12.8 would print 13 and
// 2 x 6.04 = 12.08 would print 12.10, where 12 and 12.00 are expected. VAT is contained in the
// amount: 12 x 20 / 120 = 2.
void tst_beleg::geldformat_data()
{
    QTest::addColumn<int>("faktor");
    QTest::addColumn<bool>("zwei");
    QTest::addColumn<double>("preis");
    QTest::addColumn<QString>("artikelzeile");
    QTest::addColumn<QString>("mwstzeile");
    // 0 decimals: no decimals anywhere, and the rate reads "20 %".
    QTest::newRow("0 decimals") << 1 << false << 6.4 << "Cola A 2 12" << "tax A 20 % 2";
    // 1 decimal with Zweidigits: two decimals shown, rounding still to one.
    QTest::newRow("1 decimal, Zweidigits") << 10 << true << 6.04 << "Cola A 2 12.00" << "tax A 20.00 % 2.00";
    QTest::newRow("2 decimals") << 100 << false << 6.0 << "Cola A 2 12.00" << "tax A 20.00 % 2.00";
}

void tst_beleg::geldformat()
{
    QFETCH(int, faktor);
    QFETCH(bool, zwei);
    QFETCH(double, preis);
    QFETCH(QString, artikelzeile);
    QFETCH(QString, mwstzeile);
    TBelegumgebung u = umgebung(true);
    u.geld = {faktor, zwei};
    u.saetze = {20, 0, 0};
    TRechnungsbon bon;
    bon.tisch = 1;
    bon.tischlabel = "Tisch Nr.";
    // The order is article number, name, quantity, unit price, a percentage that prints only when
    // it is not 0, and the VAT letter.
    bon.artikel.push_back({1, "Cola", 2, preis, 0, "A"});
    bon.drinksundsnacks = bon.betrag = 12;
    const QStringList z = texte(rechnung_beleg(bon, u));
    QVERIFY2(z.contains(artikelzeile), qPrintable(z.join('|')));
    QVERIFY2(z.contains(mwstzeile), qPrintable(z.join('|')));
}

void tst_beleg::mwst_data()
{
    QTest::addColumn<double>("satz_b");
    QTest::addColumn<QStringList>("zeilen"); // the VAT lines of the bill
    QTest::newRow("rate B 0: no B line") << 0.0 << QStringList{"tax A 20.00 % 2.00", "tax C 10.00 % 0.00"};
    // The B article costs 4.95 with VAT included, so its share is 4.95 x 10 / 110 = 0.45.
    QTest::newRow("rate B 10") << 10.0
                               << QStringList{"tax A 20.00 % 2.00", "tax B 10.00 % 0.45", "tax C 10.00 % 0.00"};
    // At -100 the divisor 100 + rate becomes zero. The line still has to appear, with 0.00 as its
    // amount. The longer rate also leaves no blank before the percent sign.
    QTest::newRow("rate B -100 gives 0") << -100.0
                                         << QStringList{"tax A 20.00 % 2.00", "tax B -100.00% 0.00", "tax C 10.00 % 0.00"};
}

void tst_beleg::mwst()
{
    QFETCH(double, satz_b);
    QFETCH(QStringList, zeilen);
    TBelegumgebung u = umgebung();
    u.saetze.b = satz_b;
    TRechnungsbon bon;
    bon.tischlabel = "Tisch Nr.";
    // Two articles at 20 % with 12.00 together: 2.00 of VAT.
    bon.artikel.push_back({1, "Cola", 2, 3, 0, "A"});
    bon.artikel.push_back({2, "Toast", 1, 6, 0, "A"});
    bon.artikel.push_back({3, "Chips", 1, 4.95, 0, "B"});
    const QStringList z = texte(rechnung_beleg(bon, u));
    QStringList mwst;
    for (const QString& s : z)
        if (s.startsWith("tax "))
            mwst << s;
    QCOMPARE(mwst, zeilen);

    // The box removes the VAT lines of every rate, so not even a zero line may remain.
    u.einstellungen.cb_mwst = false;
    QVERIFY(!texte(rechnung_beleg(bon, u)).join('|').contains("tax "));
}

void tst_beleg::nur_artikel()
{
    TBelegumgebung u = umgebung();
    TRechnungsbon bon;
    bon.tisch = 9;
    bon.tischlabel = "Tisch Nr.";
    bon.waehrung = "EUR";
    // The 10 shows up as "10.0%" but does not lower the amount, which stays 2 x 3 = 6.00. The
    // price in the row is therefore taken as the one to charge.
    bon.artikel.push_back({1, "Cola", 2, 3, 10, "A"});
    bon.drinksundsnacks = bon.betrag = 6;
    // Without the receipt printer a line is 28 characters wide, so both rules have that length.
    // With no players the receipt goes from the heading straight to the articles.
    const QString strich(28, '-');
    const QStringList erwartet = {"Hall", "Bill Nr.: 1", "Tisch Nr. 9", "drinks & snacks", strich,
                                  "Cola 10.0% A 2 6.00", strich, "EUR 6.00", "tax A 20.00 % 1.00",
                                  "tax C 10.00 % 0.00", strich, "EUR 6.00", QString(28, '=')};
    QCOMPARE(texte(rechnung_beleg(bon, u)), erwartet);
}

void tst_beleg::stammdaten_entscheiden_buchstaben()
{
    TTestumgebung t;
    t.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, MWST) VALUES (1, 'Cola', 'C')");
    TBelegumgebung u = umgebung();
    // The map goes from article number to VAT letter. Tests that leave it empty get the letter of
    // the bill row instead.
    u.buchstaben = mwst_buchstaben_lesen({1});
    QCOMPARE(u.buchstaben.value(1), QChar('C'));
    TRechnungsbon bon;
    // With the letter C from the master data the VAT is 11 x 10 / 110 = 1.00. Going by the row it
    // would be 11 x 20 / 120 = 1.83 under A.
    bon.artikel.push_back({1, "Cola", 1, 11, 0, "A"}); // the row still says A
    const QStringList z = texte(rechnung_beleg(bon, u));
    QVERIFY(z.contains("tax A 20.00 % 0.00"));
    QVERIFY(z.contains("tax C 10.00 % 1.00"));
}

void tst_beleg::kopf_zeilen_aus()
{
    TBelegumgebung u = umgebung(true);
    // A reference, so each later change to e is seen by the next rechnung_beleg call through u.
    TBelegeinstellungen& e = u.einstellungen;
    e.cb_firma = false;
    e.cb_datum = true;
    e.cb_registrierkassa = true;
    e.ed_kassa = "c";
    TRechnungsbon bon;
    bon.tisch = 2;
    bon.tischlabel = "Table Nr.";
    bon.moment = 0; // cannot be shown: the line is left out
    TBeleg b = rechnung_beleg(bon, u);
    QCOMPARE(texte(b).mid(0, 3), (QStringList{"<c>", "Bill Nr.: 1", "Table Nr. 2"}));
    QVERIFY(b.bill_nummer);

    // bill_nummer tells the caller whether the number really stands on the receipt. It has to
    // follow the line: switched off, or with a number out of range, it is false.
    e.cb_renummer = false;
    b = rechnung_beleg(bon, u);
    QVERIFY(!b.bill_nummer);
    QVERIFY(!texte(b).join('|').contains("Bill Nr."));

    e.cb_renummer = true;
    e.ed_renummer = 0; // out of range: the line drops
    QVERIFY(!rechnung_beleg(bon, u).bill_nummer);
}

// The same sale in both layouts. Only the receipt printer gets the drawer and cut characters,
// although both boxes are on in both rows. It also has 40 characters a line instead of 28 and the
// two phrases in the opposite order.
void tst_beleg::kassabon_data()
{
    QTest::addColumn<bool>("epson");
    QTest::addColumn<QStringList>("zeilen");
    const QString s28(28, '-'), s40(40, '-');
    QTest::newRow("standard: phrase 2 first")
        << false
        << QStringList{"Hall", "16.12.2026 18:05", "Bill Nr.: 17", s28, "Bier 2 A 7.00", s28, "EUR 7.00",
                       "tax A 20.00 % 1.17", "tax C 10.00 % 0.00", "see you", "thanks"};
    QTest::newRow("epson: phrase 1 first, drawer and cut")
        << true
        << QStringList{"<A>", "Hall", "16.12.2026 18:05", "Bill Nr.: 17", s40, "Bier 2 A 7.00", s40, "EUR 7.00",
                       "tax A 20.00 % 1.17", "tax C 10.00 % 0.00", "thanks", "see you", "<P>"};
}

void tst_beleg::kassabon()
{
    QFETCH(bool, epson);
    QFETCH(QStringList, zeilen);
    TBelegumgebung u = umgebung(epson);
    u.einstellungen.cb_datum = u.einstellungen.cb_floskel = true;
    u.einstellungen.cb_registrierkassa = u.einstellungen.cb_abschneiden = true;
    u.einstellungen.ed_floskel1 = "thanks";
    u.einstellungen.ed_floskel2 = "see you";
    // A decoy: the expected line says 17, the number of the sale, so the running bill number must
    // not get in here.
    u.einstellungen.ed_renummer = 500;
    TKassabon bon;
    bon.nummer = 17;
    bon.moment = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(18, 5)));
    bon.waehrung = "EUR";
    bon.gesamt = 7;
    // The cash sale brings its VAT along: 7 x 20 / 120 = 1.17, rounded.
    bon.mwst_a = 1.17;
    bon.zeilen.push_back({"Bier", 2, "A", 3.5});
    const TBeleg b = kassa_beleg(bon, u);
    QCOMPARE(texte(b), zeilen);
    QVERIFY(!b.bill_nummer); // the cash sale's number is its own
}

void tst_beleg::lange_namen_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("epson");
    QTest::addColumn<QStringList>("angaben"); // what must stand on the line with the amount
    QTest::newRow("bill, standard") << "bill" << false << QStringList{"10.0%", "B", "12"};
    QTest::newRow("bill, receipt printer") << "bill" << true << QStringList{"10.0%", "B", "12"};
    QTest::newRow("cash sale, standard") << "kassa" << false << QStringList{"12", "B"};
    QTest::newRow("cash sale, receipt printer") << "kassa" << true << QStringList{"12", "B"};
    QTest::newRow("order, standard") << "bestell" << false << QStringList{"12"};
    QTest::newRow("order, receipt printer") << "bestell" << true << QStringList{"12"};
}

void tst_beleg::lange_namen()
{
    QFETCH(QString, art);
    QFETCH(bool, epson);
    QFETCH(QStringList, angaben);
    // Too long for the 28 characters of the standard layout. On 40 characters it fits alone, but
    // not together with percentage, letter, quantity and amount.
    const QString name = "Erdbeer Limonade mit Minze 0,4"; // 30 characters
    QCOMPARE(name.size(), 30);
    const TBelegumgebung u = umgebung(epson);
    TBeleg b;
    if (art == "bill") {
        TRechnungsbon bon;
        bon.tischlabel = "Tisch Nr.";
        bon.spieler.push_back({"Maximilian Alexander Obermayer", 7.5, 0});
        bon.artikel.push_back({1, name, 12, 10.62, 10, "B"});
        b = rechnung_beleg(bon, u);
    } else if (art == "kassa") {
        TKassabon bon;
        bon.zeilen.push_back({name, 12, "B", 10.62});
        b = kassa_beleg(bon, u);
    } else {
        TBestellbon bon;
        bon.zeilen.push_back({name, 12, 10.62});
        b = bestell_beleg(bon, u);
    }
    // Every line fits as it is: nothing is cut off when it reaches paper.
    QStringList gedruckt;
    for (const TBelegzeile& z : b.zeilen) {
        if (z.art == TBelegzeile::Art::steuerzeichen)
            continue;
        // Large characters take twice the width, so only half as many fit. The length below counts
        // one blank between left and right part if there is a right part.
        const int breite = z.gross ? b.breite / 2 : b.breite;
        const int laenge = int(z.links.size()) + (z.rechts.isEmpty() ? 0 : 1 + int(z.rechts.size()));
        QVERIFY2(laenge <= breite, qPrintable(z.links + " | " + z.rechts));
        gedruckt << escpos::zeile_fuellen(z.links, z.rechts, breite);
    }
    // The whole name, and the amount with everything that explains it on one line.
    QVERIFY2(gedruckt.join(' ').simplified().contains(name), qPrintable(gedruckt.join('|')));
    QString betragszeile;
    // Finds the article line by its amount, 12 x 10.62 = 127.44. The totals of the receipt are
    // left unset, so they cannot match.
    for (const QString& z : gedruckt)
        if (z.trimmed().endsWith("127.44"))
            betragszeile = z;
    QVERIFY2(!betragszeile.isEmpty(), qPrintable(gedruckt.join('|')));
    const QStringList woerter = betragszeile.simplified().split(' ');
    // Compared as whole words, otherwise the quantity "12" would already be found inside "127.44".
    for (const QString& a : angaben)
        QVERIFY2(woerter.contains(a), qPrintable(betragszeile));
    if (art == "bill") // a long player name keeps its amount as well
        QVERIFY2(gedruckt.join('|').contains("7.50"), qPrintable(gedruckt.join('|')));
}

void tst_beleg::startbon()
{
    TBelegumgebung u = umgebung(true);
    // Both boxes are on, yet the expected lines hold no control character: starting or ending a
    // table opens no drawer and cuts no paper.
    u.einstellungen.cb_registrierkassa = u.einstellungen.cb_abschneiden = true;
    const double moment = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(14, 0)));
    const TBeleg b = startend_beleg(4, true, moment, u);
    QCOMPARE(texte(b), (QStringList{"Hall", "Table Nr.: 4", "Start", "12/16/26 2:00 PM"}));
    QCOMPARE(b.kopien, 1);
    QCOMPARE(b.zeilen.front().punkt, 18);
    QCOMPARE(b.zeilen.front().schrift, QStringLiteral("Arial"));
    QCOMPARE(texte(startend_beleg(4, false, moment, u)).at(2), QStringLiteral("End"));
}

void tst_beleg::einstellungen_behalten()
{
    TTestumgebung t;
    // Nothing has been written yet, so these are the values a new installation starts with.
    TBelegeinstellungen leer = belegeinstellungen_lesen();
    QCOMPARE(leer.cb_drucker, QStringLiteral("Default"));
    QCOMPARE(leer.ed_cutter, QStringLiteral("P"));
    QCOMPARE(leer.ed_kassa, QStringLiteral("A"));
    QCOMPARE(leer.ed_renummer, qint64(1));

    TBelegeinstellungen e;
    // Empty and blank choices must come back as the named defaults, "Default" or "Custom", and not
    // as empty names.
    e.cb_drucker = "";
    e.cb_papier = "";
    e.cb_zufuhr = " ";
    e.ed_firma = "Queue & Cue";
    e.ed_copies = 2;
    e.cb_epsondrucker = true;
    e.rg_impuls = 7;
    e.ed_kassa = "c";
    e.ed_renummer = 1234;
    e.ed_kopf = 4.5;
    belegeinstellungen_schreiben(e);
    const TBelegeinstellungen g = belegeinstellungen_lesen();
    QCOMPARE(g.cb_drucker, QStringLiteral("Default"));
    QCOMPARE(g.cb_papier, QStringLiteral("Custom"));
    QCOMPARE(g.cb_zufuhr, QStringLiteral("Default"));
    QCOMPARE(g.ed_firma, QStringLiteral("Queue & Cue"));
    QCOMPARE(g.ed_copies, 2);
    QVERIFY(g.cb_epsondrucker);
    QCOMPARE(g.rg_impuls, 7);
    QCOMPARE(g.ed_kassa, QStringLiteral("c"));
    QCOMPARE(g.ed_renummer, qint64(1234));
    QCOMPARE(g.ed_kopf, 4.5);
}

void tst_beleg::impulse()
{
    QCOMPARE(impuls_texte().size(), 10);
    QCOMPARE(impuls_texte().at(0), QStringLiteral("CD 1  50   ms"));
    QCOMPARE(impuls_texte().at(9), QStringLiteral("CD 2  250  ms"));
    // Indexes 0 to 4 belong to drawer 1 in capitals, 5 to 9 to drawer 2 in small letters. The
    // first character is wrapped in a QString so that the plus signs join text.
    QCOMPARE(QString(kassazeichen(0)) + kassazeichen(4) + kassazeichen(5) + kassazeichen(9), QStringLiteral("AEae"));
}

void tst_beleg::nummer_nach_druck()
{
    QCOMPARE(renummer_nach_druck(7, true), qint64(8));
    QCOMPARE(renummer_nach_druck(7, false), qint64(7));
    // After the highest number counting restarts at 1, because 0 is out of range and would drop
    // the number line.
    QCOMPARE(renummer_nach_druck(renummer_hoechste, true), qint64(1));
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(tst_beleg)
#include "tst_beleg.moc"
