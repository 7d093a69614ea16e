/*
 * Drives the card-reader window against a simulated terminal that keeps the card's memory and a
 * list of the commands it received. init() registers the terminal program-wide, and the window
 * reaches it from there, so the tests can look at both ends: what the window shows and what landed
 * on the card. The member page, the staff page and the settings page are covered, with a pulled
 * card, a user without rights and a missing terminal as the failing cases.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "core/angestelltenkarte.h"
#include "core/dienste.h"
#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"
#include "core/programmwerte.h"
#include "members/frm_kartenleser.h"
#include "testhilfe/testhilfe.h"

// The card-reader window with the terminal in memory.
class tst_frm_kartenleser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mitgliedskarte_schreiben();
    void filter_exakt();
    void karte_gezogen();
    void angestelltenseite_nur_fuer_administrator();
    void einstellungen_uebernehmen();
    void ohne_terminal_verworfen();

private:
    std::unique_ptr<TTestumgebung> u;
    // Owned here, while kartenterminal_setzen() gets only the raw pointer. It must therefore stay
    // alive as long as it is registered.
    std::unique_ptr<TSimuliertesKartenterminal> t;
};

void tst_frm_kartenleser::init()
{
    u = std::make_unique<TTestumgebung>();
    t = std::make_unique<TSimuliertesKartenterminal>();
    kartenterminal_setzen(t.get());
    // Set before a window is created, because the window switches the terminal on according to
    // this flag.
    programmwerte().kartenleser_aktiv = true;
    sprache_schreiben(0); // German
    u->sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES "
           "(42, 'Müller', 'Anna', 99999), (7, 'Meier', 'Max', 99999), (8, 'Meierhof', 'Eva', 99999)");
}

void tst_frm_kartenleser::cleanup()
{
    // Unregister first: after t.reset() the registered pointer would point to a destroyed
    // terminal.
    kartenterminal_setzen(nullptr);
    t.reset();
    u.reset();
}

void tst_frm_kartenleser::mitgliedskarte_schreiben()
{
    Tfrm_kartenleser f;
    f.sprache_anwenden(0);
    f.show();
    QVERIFY(t->aktiv()); // the program-wide flag is on
    QCOMPARE(f.PageControl1->currentWidget(), f.ts_settings);
    // A card full of old data, so that bytes the write fails to clear would show up as 'q'.
    t->karte_einstecken(QByteArray(256, 'q'));
    QCOMPARE(f.lbl_status->text(), QStringLiteral("Karte aktiviert und bereit"));
    f.PageControl1->setCurrentWidget(f.ts_members);
    // by surname: Meier, Meierhof, Müller
    QCOMPARE(f.gr_members->item(2, 0)->text(), QString::fromUtf8("Müller"));
    f.gr_members->selectRow(2);
    QTest::mouseClick(f.btn_member, Qt::LeftButton);
    QCOMPARE(t->speicher().left(90), mitgliedskarte_bauen(42, QString::fromUtf8("Müller"), "Anna"));
    // The layout takes bytes 0 to 89 and the erased rest runs from 90 to 254, since 90 + 165 =
    // 255.
    QCOMPARE(t->speicher().mid(90, 165), QByteArray(165, char(0xFF)));
    QCOMPARE(f.me_members->toPlainText(),
             QStringLiteral("\nMitgliedskarte wurde erstellt.\n\nUm eine neue Karte zu erstellen\n"
                            "stecken sie eine neue Karte ein."));
    QCOMPARE(f.pb_fortschritt->value(), 100);
    if (const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER"); !bilder.isEmpty())
        f.grab().save(bilder + "/frm_kartenleser.png");
    f.reject();
    // Closing the window switches the terminal off again.
    QVERIFY(!t->aktiv());
}

void tst_frm_kartenleser::filter_exakt()
{
    Tfrm_kartenleser f;
    f.show();
    QTest::keyClicks(f.ed_nachname, "Meier");
    QTest::mouseClick(f.btn_filter, Qt::LeftButton);
    // The filter compares the whole surname, so Meierhof does not appear.
    QCOMPARE(f.gr_members->rowCount(), 1);
    QCOMPARE(f.gr_members->item(0, 1)->text(), QStringLiteral("Max"));
    // The text must be compared as a plain surname. If it became part of the SQL, the OR condition
    // would be true for all three members.
    f.ed_nachname->setText("O'Brien' OR '1'='1");
    QTest::mouseClick(f.btn_filter, Qt::LeftButton);
    QCOMPARE(f.gr_members->rowCount(), 0);
    QTest::mouseClick(f.btn_member, Qt::LeftButton); // nothing selected: nothing written
    QVERIFY(t->befehle.isEmpty());
    QTest::mouseClick(f.btn_alle, Qt::LeftButton);
    QCOMPARE(f.gr_members->rowCount(), 3);
}

void tst_frm_kartenleser::karte_gezogen()
{
    sprache_schreiben(1); // English
    Tfrm_kartenleser f;
    f.sprache_anwenden(1);
    f.show();
    t->karte_einstecken();
    // Erasing takes 255 bytes and succeeds. The card then goes 20 bytes into the 90-byte layout,
    // so the failure falls into the second write.
    t->entfernen_nach_bytes(255 + 20);
    f.gr_members->selectRow(0);
    QTest::mouseClick(f.btn_member, Qt::LeftButton);
    QCOMPARE(f.me_members->toPlainText(), QStringLiteral("\nSmartcardException: Please insert a smartcard..."));
}

void tst_frm_kartenleser::angestelltenseite_nur_fuer_administrator()
{
    u->sql("INSERT INTO Rechte (Benutzer, Passwort, Type) VALUES ('anna', 'x', '')");
    programmwerte().angemeldeter_benutzer = "anna";
    {
        // The inner block destroys this window before the user changes, and the second one is
        // built for the Administrator.
        Tfrm_kartenleser f;
        f.show();
        f.PageControl1->setCurrentWidget(f.ts_employees);
        QVERIFY(!f.ts_employees->isEnabled());
        t->karte_einstecken();
        // Called directly, past the disabled page, so the method has to check the right itself.
        f.angestelltenkarte_erstellen(); // a shortcut must not get round it
        QVERIFY(t->befehle.isEmpty());
    }
    programmwerte().angemeldeter_benutzer = "Administrator";
    sprache_schreiben(1);
    Tfrm_kartenleser f;
    f.sprache_anwenden(1);
    f.show();
    f.PageControl1->setCurrentWidget(f.ts_employees);
    QVERIFY(f.ts_employees->isEnabled());
    QCOMPARE(f.gr_users->rowCount(), 2);
    // Row 0 is the Administrator and row 1 is anna.
    f.gr_users->selectRow(1);
    QTest::mouseClick(f.btn_employ, Qt::LeftButton);
    QCOMPARE(f.me_employees->toPlainText().split('\n').value(1), QStringLiteral("Employecard generated."));
    // The first 20 bytes are the card's heading. The 60 after it hold the user name and the
    // secret, 30 bytes each.
    const auto karte = angestelltenkarte_lesen(t->speicher().mid(20, 60));
    QVERIFY(karte);
    QCOMPARE(karte->benutzer, QStringLiteral("anna"));
    QVERIFY(kartenanmeldung_pruefen("anna", karte->geheimnis));
}

void tst_frm_kartenleser::einstellungen_uebernehmen()
{
    // Switched off before the window is created, so that it starts with an inactive terminal and
    // only the button can turn it on.
    programmwerte().kartenleser_aktiv = false;
    Tfrm_kartenleser f;
    f.show();
    QVERIFY(!t->aktiv());
    f.cb_cardreader->setChecked(true);
    f.cb_members->setChecked(true);
    QTest::mouseClick(f.btn_takeover, Qt::LeftButton);
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QVERIFY(t->aktiv());
    QVERIFY(programmwerte().kartenleser_aktiv);
    QVERIFY(programmwerte().kartenleser_fuermitglieder);
    QVERIFY(!programmwerte().kartenleser_fuerangestellte);
    // Puts the three switches into one number: 1 + 2 * 1 + 4 * 0 = 3.
    QCOMPARE(u->wert("SELECT Aktiv + 2 * FuerMitglieder + 4 * FuerAngestellte FROM Kartenleser").toInt(), 3);
}

void tst_frm_kartenleser::ohne_terminal_verworfen()
{
    // Undoes the registration made by init(). The object in t lives on, but the window can no
    // longer reach it.
    kartenterminal_setzen(nullptr); // no terminal at all
    programmwerte().kartenleser_aktiv = false;
    Tfrm_kartenleser f;
    f.show();
    f.cb_cardreader->setChecked(true);
    f.cb_employs->setChecked(true);
    QTest::mouseClick(f.btn_takeover, Qt::LeftButton);
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QVERIFY(u->dialoge.meldungen[0].startsWith("To run Cardreader you have to install the hardware !\n\n"));
    QVERIFY(!f.cb_cardreader->isChecked()); // the changes are dropped
    QVERIFY(!programmwerte().kartenleser_aktiv);
    // The refused settings must not reach the database either.
    QCOMPARE(u->wert("SELECT Aktiv FROM Kartenleser").toInt(), 0);
}

QTEST_MAIN(tst_frm_kartenleser)
#include "tst_frm_kartenleser.moc"
