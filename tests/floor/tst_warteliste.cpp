/*
 * Tests the waiting list: which free tables suit the waiting people, the name shown for a member
 * number, saving and deleting entries, handing over a table, and the clean-up of old entries. Most
 * tests fill a test database with a fixed current time, call the waiting list functions and
 * compare the returned lists, result codes and signals. An entry gets its id when it is first
 * saved, and later changes and deletion depend on that id.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/haushalt.h"
#include "floor/vermietung.h"
#include "floor/warteliste.h"
#include "testhilfe/testhilfe.h"

namespace {
// Fixed current time from which the tests derive yesterday and tomorrow, so the results do not
// depend on the day they run.
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(12, 0));

// The billing kind is always 2, which lets the test of free tables check that the value is passed
// through.
void tisch(const TTestumgebung& u, int nummer, int typ, bool aktiv = false)
{
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Abrechnungsart) VALUES (%1, %2, %3, 2)")
              .arg(nummer)
              .arg(typ)
              .arg(aktiv ? 1 : 0));
}

void wartend(const TTestumgebung& u, const QString& typ, const QString& name, int mitglied = -1,
             const QDateTime& zeit = jetzt_test)
{
    // Ten decimals keep the time well below a second; a second is about 0.0000116 of a day.
    u.sql(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('%1', %2, '%3', %4)")
              .arg(typ)
              .arg(mitglied)
              .arg(name)
              .arg(zu_tageszahl(zeit), 0, 'f', 10));
}
}

class tst_warteliste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freie_tische_data();
    void freie_tische();
    void name_fuer_mitglied_data();
    void name_fuer_mitglied();
    void speichern_und_loeschen();
    void unbekanntes_mitglied_wird_nicht_gespeichert();
    void ungleicher_tischtyp();
    void gestern_ist_nach_dem_start_weg();
};

// The result lists tables, not pairs of guest and table: two people waiting for Pool still give
// the single entry "Pool 3". The order does not follow the queue, since Snooker is entered first
// but comes second.
void tst_warteliste::freie_tische_data()
{
    QTest::addColumn<QStringList>("wartende");
    QTest::addColumn<QStringList>("frei");
    QTest::newRow("niemand wartet") << QStringList() << QStringList();
    QTest::newRow("ein Gast für Pool") << QStringList{"Pool"} << QStringList{"Pool 3"};
    QTest::newRow("zwei Gäste ein freier Tisch") << QStringList{"Pool", "Pool"} << QStringList{"Pool 3"};
    QTest::newRow("zwei Typen") << QStringList{"Snooker", "Pool"} << QStringList{"Pool 3", "Snooker 5"};
    QTest::newRow("Typ ohne freien Tisch") << QStringList{"Carambol"} << QStringList();
}

void tst_warteliste::freie_tische()
{
    QFETCH(QStringList, wartende);
    QFETCH(QStringList, frei);
    TTestumgebung u(jetzt_test);
    tisch(u, 3, 1);
    tisch(u, 4, 1, true); // Pool, playing
    tisch(u, 5, 2);
    tisch(u, 6, 3, true); // Carambol, playing
    for (const QString& typ : wartende)
        wartend(u, typ, "Gast");
    QStringList liste;
    for (const TFreierTisch& t : freie_tische_fuer_wartende()) {
        liste << QStringLiteral("%1 %2").arg(t.Tischbezeichnung).arg(t.Tischnummer);
        QCOMPARE(t.Abrechnungsart, 2);
    }
    QCOMPARE(liste, frei);
    // the floor's notice shows exactly when the list is not empty
    QCOMPARE(warteliste_tisch_frei(), !frei.isEmpty());
}

// An unknown number yields an error text in place of the name, German for language 0 and English
// for 1 and 3. Someone who has left is treated like an unknown number.
void tst_warteliste::name_fuer_mitglied_data()
{
    QTest::addColumn<int>("mitglied");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("name");
    QTest::newRow("bekannt") << 12 << 0 << "Meier";
    QTest::newRow("999 deutsch") << 999 << 0 << "falsche Nummer!";
    QTest::newRow("999 englisch") << 999 << 1 << "wrong number!";
    QTest::newRow("999 andere Sprache") << 999 << 3 << "wrong number!";
    QTest::newRow("ausgetreten") << 13 << 1 << "wrong number!";
}

void tst_warteliste::name_fuer_mitglied()
{
    QFETCH(int, mitglied);
    QFETCH(int, sprache);
    QFETCH(QString, name);
    TTestumgebung u(jetzt_test);
    // Member 12 leaves tomorrow and still counts; member 13 leaves today and no longer does. The
    // day of leaving is therefore already outside the membership.
    const double morgen = zu_tageszahl(jetzt_test.date().addDays(1));
    u.sql(QStringLiteral("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (12, 'Meier', 'Hans', %1)").arg(morgen));
    u.sql(QStringLiteral("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (13, 'Alt', 'Ida', %1)")
              .arg(zu_tageszahl(jetzt_test.date())));
    // The leading :: is needed because the test method of the same name hides the free function. A
    // missing result would become an empty string and fail the comparison.
    QCOMPARE(::name_fuer_mitglied(mitglied, sprache).value_or(QString()), name);
    // -1 marks a guest without membership, so there is no name and no error text either.
    QVERIFY(!::name_fuer_mitglied(-1, 0).has_value());
}

void tst_warteliste::speichern_und_loeschen()
{
    TTestumgebung u(jetzt_test);
    u.sql(QStringLiteral("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (12, 'Meier', 'Hans', 99999)"));
    QSignalSpy gemeldet(&benachrichtiger(), &TBenachrichtiger::warteliste_geaendert);
    // The id -1 marks an entry not yet saved. Saving writes the new id into the object, which is
    // why the entries are not const.
    TWarteeintrag gast{-1, "Pool", -1, "Eva", zu_tageszahl(jetzt_test)};
    QVERIFY(warteeintrag_speichern(gast).ok());
    QVERIFY(gast.id > 0);
    TWarteeintrag mitglied{-1, "Snooker", 12, "Meier", zu_tageszahl(jetzt_test.addSecs(60))};
    QVERIFY(warteeintrag_speichern(mitglied).ok());
    QCOMPARE(gemeldet.count(), 2);
    QCOMPARE(warteliste_lesen(), (std::vector<TWarteeintrag>{gast, mitglied}));

    gast.Tischbezeichnung = "Carambol";
    gast.Name = "Eva Maria";
    // The entry now has an id, so saving changes the existing row and adds none. It also stays at
    // the front of the list.
    QVERIFY(warteeintrag_speichern(gast).ok());
    QCOMPARE(warteliste_lesen().front(), gast);

    QVERIFY(warteeintrag_loeschen(gast.id).ok());
    QCOMPARE(warteeintrag_loeschen(gast.id).grund, int(warteliste_eintrag_fehlt));
    QCOMPARE(warteliste_lesen(), (std::vector<TWarteeintrag>{mitglied}));
    // Two new entries, one change and one successful deletion make four signals; the repeated
    // deletion fails and sends none.
    QCOMPARE(gemeldet.count(), 4);

    TWarteeintrag zu_lang{-1, "Pool", -1, QString(61, 'x'), 0};
    QCOMPARE(warteeintrag_speichern(zu_lang).grund, int(warteliste_name_zu_lang));
}

void tst_warteliste::unbekanntes_mitglied_wird_nicht_gespeichert()
{
    TTestumgebung u(jetzt_test);
    // The name is the very text that the lookup returns for a wrong number. Saving must reject it
    // by the member number, hand back "999" for the message and leave the id at -1.
    TWarteeintrag e{-1, "Pool", 999, "falsche Nummer!", zu_tageszahl(jetzt_test)};
    const TErgebnis r = warteeintrag_speichern(e);
    QCOMPARE(r.grund, int(warteliste_mitglied_fehlt));
    QCOMPARE(r.datum(0), QString("999"));
    QCOMPARE(e.id, qint64(-1));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Warteliste").toInt(), 0);
}

// Works without a test environment, since the check only compares the wanted type with that of the
// offered table.
void tst_warteliste::ungleicher_tischtyp()
{
    const TWarteeintrag w{1, "Snooker", -1, "Eva", 0};
    QCOMPARE(uebergabe_pruefen(w, {"Pool", 3, 2}).grund, int(warteliste_tischtyp_ungleich));
    QVERIFY(uebergabe_pruefen(w, {"Snooker", 5, 2}).ok());
}

void tst_warteliste::gestern_ist_nach_dem_start_weg()
{
    TTestumgebung u(jetzt_test);
    // Both entries are from nine o'clock and differ only in the day. At noon the one from
    // yesterday is removed, while the one from three hours ago stays.
    wartend(u, "Pool", "gestern", -1, QDateTime(jetzt_test.date().addDays(-1), QTime(9, 0)));
    wartend(u, "Pool", "heute", -1, QDateTime(jetzt_test.date(), QTime(9, 0)));
    altdaten_loeschen(jetzt_test, monatsrabatt_tage_lesen());
    QCOMPARE(warteliste_lesen().size(), size_t(1));
    QCOMPARE(warteliste_lesen().front().Name, QString("heute"));
}

QTEST_GUILESS_MAIN(tst_warteliste)
#include "tst_warteliste.moc"
