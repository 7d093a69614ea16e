// The floor follows the rights of the logged-in user: its popup items and
// touch buttons, and the commands themselves when reached around a button.
#include <QAction>
#include <QPushButton>
#include <QtTest>

#include "core/fensterregister.h"
#include "core/geheimnis.h"
#include "core/rechte.h"
#include "floor/frm_tischeverwaltung.h"
#include "staff/benutzer.h"
#include "staffhilfe.h"
#include "testhilfe/testhilfe.h"

// Logs in two users with opposite rights, one after the other, while the same floor window stays
// open. After each login the test reads which buttons and popup items are enabled, then calls
// commands directly. Handlers registered in place of the follow-up windows write their name and
// table number to a list, which shows what a command really opened.
class tst_rechte_boden : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { anmeldepause_zuruecksetzen(); }
    void ohne_abrechnung_nur_drinks();
};

void tst_rechte_boden::ohne_abrechnung_nur_drinks()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Winkel, XPosition, YPosition, Aktiv, Startzeit) "
          "VALUES (5, 1, 0, 10, 10, 0, 0)");
    QStringList geoeffnet;
    // name is captured by value because a handler runs long after its loop pass; the literal it
    // points to lives as long as the program.
    for (const char* name : {"frm_spielerabrechnen", "frm_spielerhinzufuegen", "frm_spielerbewegen", "frm_artikelzutisch"})
        fensterregister().anmelden_tisch(QString::fromLatin1(name), [&geoeffnet, name](QWidget*, int tisch) {
            geoeffnet << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(tisch);
        });
    // Users are stored with the hash, while benutzer_anmelden() below takes the clear text.
    benutzer_anlegen("anna", geheimnis_hashen("a"), {TRecht::DrinksundSnacks, TRecht::Loeschen});
    benutzer_anlegen("bert", geheimnis_hashen("b"), {TRecht::Abrechnung});

    auto* f = new Tfrm_tischeverwaltung;
    f->resize(1100, 720);
    f->show();
    QVERIFY(f->btn_tsabrechnen->isEnabled()); // before the first login everything is allowed

    QVERIFY(benutzer_anmelden("anna", "a", "Anmelden").ok());
    for (QPushButton* b : {f->btn_tsabrechnen, f->btn_tsstarten, f->btn_tsmove, f->btn_tsstarten_1, f->btn_tsstarten_2})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    for (QAction* a : {f->pm_abrechnens, f->pm_spieleradd, f->pm_spielerentfernen, f->pm_quickstart1, f->pm_quickstart2})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(f->btn_tsdrinks->isEnabled());
    QVERIFY(f->pm_drinkss->isEnabled());
    QVERIFY(!f->pm_neutrals->isEnabled());
    QVERIFY(f->pm_loeschens->isEnabled());

    // the commands reached without their buttons do nothing either
    f->aktueller_tisch_setzen("5");
    f->befehl_abrechnen();
    f->aktueller_tisch_setzen("5");
    f->befehl_spieler_hinzufuegen();
    f->aktueller_tisch_setzen("5");
    f->befehl_spieler_bewegen();
    f->aktueller_tisch_setzen("5");
    f->befehl_schnellstart(1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 0);
    f->aktueller_tisch_setzen("5");
    f->befehl_drinks();
    // The whole list is compared: a window opened by one of the refused commands would stand
    // before this entry.
    QCOMPARE(geoeffnet, QStringList{"frm_artikelzutisch 5"});

    // the next login replaces the rights entirely
    QVERIFY(benutzer_anmelden("bert", "b", "Anmelden").ok());
    QVERIFY(f->btn_tsabrechnen->isEnabled());
    QVERIFY(f->btn_tsstarten->isEnabled());
    // If the login only added rights, anna's right to drinks would still enable this button.
    QVERIFY(!f->btn_tsdrinks->isEnabled());
    QVERIFY(!f->pm_loeschens->isEnabled());
    f->aktueller_tisch_setzen("5");
    f->befehl_abrechnen();
    QCOMPARE(geoeffnet.last(), QString("frm_spielerabrechnen 5"));
    // The window was created without a parent, so it is deleted by hand, while u still exists.
    delete f;
}

QTEST_MAIN(tst_rechte_boden)
#include "tst_rechte_boden.moc"
