/*
 * Checks the settings functions without a window: reading prices, checking and storing the basic
 * settings, the rounding factor, the Kennzahlen row, card reader flags, login, currency and
 * options. The storing tests first build a TTestumgebung, prepare tables through its sql(), call
 * the function, and then read the result back from the database, registry() or programmwerte().
 * These stores are shared by the functions under test, so the environment has to exist before the
 * first call. Input variants come from the _data methods, whose column names must match the QFETCH
 * names.
 */
#include <QTest>

#include "core/dienste.h"
#include "core/einstellungen.h"
#include "core/programmwerte.h"
#include "testhilfe/testhilfe.h"

class tst_einstellungen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pruefen_data();
    void pruefen();
    void speichern();
    void sprachnummern();
    void preise_lesen_data();
    void preise_lesen();
    void genauigkeit_data();
    void genauigkeit();
    void kennzahlen_zurueckschreiben();
    void kartenleser_und_login();
    void waehrung();
    void optionen();
};

void tst_einstellungen::pruefen_data()
{
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("snooker");
    QTest::addColumn<QString>("carambol");
    QTest::addColumn<QString>("waehrung");
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("vorgabe");
    // The expected field travels as an int, so the enum needs no meta type of its own. With
    // nothing wrong the check reports keins and an empty default.
    QTest::newRow("gut") << "8,00" << "12,00" << "10,00" << "EUR" << int(TBasisfeld::keins) << "";
    QTest::newRow("Punkt") << "8.50" << "12" << "10,00" << "CHF" << int(TBasisfeld::keins) << "";
    QTest::newRow("Buchstaben im Snooker") << "8,00" << "zwölf" << "10,00" << "EUR" << int(TBasisfeld::snooker) << "12,00";
    // All four inputs are bad, yet only the pool field is reported, with its own default 8,00. The
    // window can therefore show one message and go to one field.
    QTest::newRow("nur der erste Fehler") << "x" << "y" << "z" << "" << int(TBasisfeld::pool) << "8,00";
    QTest::newRow("leerer Carambol") << "8" << "12" << "" << "EUR" << int(TBasisfeld::carambol) << "10,00";
    QTest::newRow("Währung leer") << "8" << "12" << "10" << "   " << int(TBasisfeld::waehrung) << "EUR";
    // A plain text-to-double conversion accepts nan and inf, so the check has to refuse them on
    // its own.
    QTest::newRow("nan") << "nan" << "12" << "10" << "EUR" << int(TBasisfeld::pool) << "8,00";
    QTest::newRow("inf") << "8" << "inf" << "10" << "EUR" << int(TBasisfeld::snooker) << "12,00";
    QTest::newRow("negativ") << "8" << "12" << "-5" << "EUR" << int(TBasisfeld::carambol) << "10,00";
    // This number is finite and fits a double, so the refusal shows that a price also has an upper
    // limit.
    QTest::newRow("1e300") << "1e300" << "12" << "10" << "EUR" << int(TBasisfeld::pool) << "8,00";
}

void tst_einstellungen::pruefen()
{
    QFETCH(QString, pool);
    QFETCH(QString, snooker);
    QFETCH(QString, carambol);
    QFETCH(QString, waehrung);
    QFETCH(int, feld);
    QFETCH(QString, vorgabe);
    TBasiseingabe e;
    e.pool = pool;
    e.snooker = snooker;
    e.carambol = carambol;
    e.waehrung = waehrung;
    const TBasispruefung p = basiseinstellungen_pruefen(e);
    QCOMPARE(int(p.feld), feld);
    QCOMPARE(p.vorgabe, vorgabe);
    // The message text is compared for one price field and for the currency. The remaining rows
    // check the field and its default.
    if (p.feld == TBasisfeld::snooker)
        QCOMPARE(p.meldung, QString("No allowed Value for the tableprice !\n\nKeine gültige Eingabe für den Tischpreis !"));
    if (p.feld == TBasisfeld::waehrung)
        QCOMPARE(p.meldung, QString("Please input your currency short !\n\nBitte Währungskürzel eingeben !"));
}

void tst_einstellungen::speichern()
{
    TTestumgebung u;
    u.sql("DELETE FROM Tischfarben WHERE TypNr = 3"); // a missing type is skipped
    TBasiseingabe e;
    e.sprachindex = 1; // Deutsch
    e.pool = "9,50";
    e.snooker = "14";
    e.waehrung = " CHF ";
    basiseinstellungen_speichern(e);
    QCOMPARE(sprache_lesen(), 0);
    // All four player columns of a table type get the same price: 4 * 9.50 = 38. Leaving out one
    // column would give less.
    QCOMPARE(u.wert("SELECT EinSpieler + ZweiSpieler + DreiSpieler + VierSpieler FROM Tischfarben WHERE TypNr = 1")
                 .toDouble(),
             38.0);
    QCOMPARE(u.wert("SELECT VierSpieler FROM Tischfarben WHERE TypNr = 2").toDouble(), 14.0);
    // Saving updates existing rows and does not recreate the deleted type 3, so two rows remain.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischfarben").toInt(), 2);
    QCOMPARE(registry()->value("Währung").toString(), QString(" CHF ")); // stored untrimmed
}

void tst_einstellungen::sprachnummern()
{
    // The position in the list and the stored number are different things: position 0 is stored as
    // 99 and position 1 as 0. Code that stores the position directly would select another
    // language.
    QCOMPARE(basis_sprachen().size(), 13);
    QCOMPARE(basis_sprachnummer(0), 99); // English
    QCOMPARE(basis_sprachnummer(1), 0);
    // indexOf gives -1 for a name that is not in the list, and -1 maps to 99. A renamed entry
    // therefore fails here instead of passing by chance.
    QCOMPARE(basis_sprachnummer(basis_sprachen().indexOf("Indonesia")), 11);
    QCOMPARE(basis_sprachnummer(basis_sprachen().indexOf("Arabian")), 10);
    QCOMPARE(basis_sprachnummer(basis_sprachen().indexOf("Croatian")), 15);
    QCOMPARE(basis_sprachnummer(-1), 99);
}

void tst_einstellungen::preise_lesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<double>("wert");
    QTest::newRow("Komma") << "8,00" << true << 8.0;
    QTest::newRow("Punkt") << "12.5" << true << 12.5;
    QTest::newRow("Leerzeichen") << " 10 " << true << 10.0;
    QTest::newRow("Buchstaben") << "12a" << false << 0.0;
    QTest::newRow("zwei Kommas") << "1,2,3" << false << 0.0;
    QTest::newRow("leer") << "" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("-inf") << "-inf" << false << 0.0;
}

void tst_einstellungen::preise_lesen()
{
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QFETCH(double, wert);
    // Even with the C locale, whose decimal sign is the point, "8,00" has to give 8.0. The comma
    // is accepted regardless of the locale passed in.
    const auto p = preis_lesen(text, QLocale::c());
    QCOMPARE(p.has_value(), gueltig);
    // An invalid text gives an empty optional that must not be dereferenced. The 0.0 in those rows
    // only fills the column.
    if (gueltig)
        QCOMPARE(*p, wert);
}

void tst_einstellungen::genauigkeit_data()
{
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("zwei");
    QTest::addColumn<int>("faktor");
    // The factor is ten to the power of the decimals, but stops at 100: 0 gives 1, 1 gives 10, 2
    // gives 100, and 3 gives 100 as well. The two-digit flag does not change it.
    QTest::newRow("0") << 0 << false << 1;
    QTest::newRow("1 mit 2 Digits") << 1 << true << 10;
    QTest::newRow("2") << 2 << false << 100;
    QTest::newRow("3 bleibt 100") << 3 << false << 100;
}

void tst_einstellungen::genauigkeit()
{
    QFETCH(int, stellen);
    QFETCH(bool, zwei);
    QFETCH(int, faktor);
    TTestumgebung u;
    // Starting from 1 makes sure that a 10 or 100 found below was set by the call.
    programmwerte().rundungsfaktor = 1;
    u.sql(QString("UPDATE Kennzahlen SET Nachkommastellen = %1, Zweidigits = %2").arg(stellen).arg(int(zwei)));
    geldgenauigkeit_uebernehmen();
    QCOMPARE(programmwerte().rundungsfaktor, faktor);
    QCOMPARE(programmwerte().zwei_nachkommastellen, zwei);
}

void tst_einstellungen::kennzahlen_zurueckschreiben()
{
    TTestumgebung u;
    // The read returns an optional, empty when the table has no row. Dereferencing it directly
    // relies on the test environment supplying one.
    TKennzahlen k = *kennzahlen_lesen();
    k.MWST_A = 20;
    k.Essennichtarchivieren = true;
    k.Nachkommastellen = 1;
    kennzahlen_schreiben(k);
    const TKennzahlen neu = *kennzahlen_lesen();
    QCOMPARE(neu.MWST_A, 20.0);
    QVERIFY(neu.Essennichtarchivieren);
    QCOMPARE(neu.Nachkommastellen, 1);
    // Writing replaces the values in the existing row. A second row would make it unclear which
    // one counts.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
    u.sql("DELETE FROM Kennzahlen");
    QVERIFY(!kennzahlen_lesen().has_value());
    // With the table emptied, the same call has to insert the row, as an update would find nothing
    // to change.
    kennzahlen_schreiben(k);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
}

void tst_einstellungen::kartenleser_und_login()
{
    TTestumgebung u;
    u.sql("UPDATE Kartenleser SET Aktiv = 1, FuerAngestellte = 1");
    kartenleser_flags_uebernehmen();
    QVERIFY(programmwerte().kartenleser_aktiv);
    // The flag for members was not touched by the update, so it shows that the three flags are
    // carried over separately.
    QVERIFY(!programmwerte().kartenleser_fuermitglieder);
    QVERIFY(programmwerte().kartenleser_fuerangestellte);
    QVERIFY(!administrator_login_noetig());
    u.sql("UPDATE Rechte SET Login = 1");
    QVERIFY(administrator_login_noetig());
    u.sql("DELETE FROM Rechte"); // no administrator row: no login
    QVERIFY(!administrator_login_noetig());
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("Administrator"));
}

void tst_einstellungen::waehrung()
{
    TTestumgebung u;
    QCOMPARE(waehrung_lesen(), QString("US$"));
    // An empty currency counts as not set: it can be written, but reading gives US$ again.
    waehrung_schreiben("");
    QCOMPARE(waehrung_lesen(), QString("US$"));
    waehrung_schreiben("EUR");
    QCOMPARE(waehrung_lesen(), QString("EUR"));
}

void tst_einstellungen::optionen()
{
    TTestumgebung u;
    TOptionen vorgabe;
    QCOMPARE(optionen_lesen(vorgabe).rg_schnellstart, 1);
    TOptionen o;
    o.rg_schnellstart = 0;
    o.cb_round5to10 = true;
    o.cb_plzerfassen = true;
    optionen_schreiben(o);
    const TOptionen gelesen = optionen_lesen(vorgabe);
    QCOMPARE(gelesen.rg_schnellstart, 0);
    QVERIFY(gelesen.cb_round5to10);
    QVERIFY(gelesen.cb_plzerfassen);
    QVERIFY(!gelesen.cb_motivation);
    // The options are stored under the group named after their window. Text that is no number
    // reads as 2, which is neither the 0 saved before nor the 1 returned while nothing was stored.
    registry()->setValue(fenstergruppe("frm_kenngroessen") + "/rg_schnellstart", "kaputt");
    QCOMPARE(optionen_lesen(vorgabe).rg_schnellstart, 2);
}

// Runs without a GUI application object, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(tst_einstellungen)
#include "tst_einstellungen.moc"
