// The staff windows driven as a user would: login, start-up login, rights in
// the main window, check-in and check-out, the log viewer; pictures of the
// windows when CUEBRIX_BILDER names a folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSpinBox>
#include <QApplication>
#include <QTimer>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/frm_main.h"
#include "core/geheimnis.h"
#include "core/angestelltenkarte.h"
#include "core/kartenterminal.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "staff/benutzer.h"
#include "staff/staff_ui.h"
#include "staff/frm_anmeldung.h"
#include "staff/frm_benutzerrechte.h"
#include "staff/frm_lohnkalkulation.h"
#include "staff/frm_mitarbeiteranmelden.h"
#include "staff/frm_protokoll.h"
#include "staff/zeiterfassung.h"
#include "staffhilfe.h"
#include "testhilfe/testhilfe.h"

namespace {
// Drives the staff windows with simulated keys, clicks, cards and direct method calls, then
// compares what the widgets show with what the database holds. Each test builds its own
// TTestumgebung, which supplies the database folder, a clock the test moves by hand, and recorded
// dialogs whose answers are queued beforehand. Rights and the logged-in user are reached through
// global functions, so a login made in one place shows in windows that are already open. Two tests
// also search the files on disk for passwords typed in clear.
const QDateTime achtzehn(QDate(2026, 12, 16), QTime(18, 0));

// Returns before show() when no folder is set, so a test must not rely on this call to make its
// window visible. A failing QVERIFY in here leaves only this function; the calling test is marked
// as failed but runs on.
void bild(QWidget* w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Lets the event loop run a little longer, so that late layout and paint events are done
    // before the picture is taken.
    QTest::qWait(50);
    w->grab().save(ordner + QLatin1Char('/') + name);
}
}

class tst_staff_fenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { anmeldepause_zuruecksetzen(); }
    void falsches_und_richtiges_login();
    void startlogin_geschlossen_ohne_erfolg();
    void karte_meldet_anmeldung();
    void start_mit_anmeldung_data();
    void start_mit_anmeldung();
    void shop_und_menue_folgen_den_rechten();
    void rechtefenster_legt_benutzer_an();
    void ein_und_auschecken();
    void protokoll_ohne_eintraege_kein_export();
    void protokoll_export_ohne_anfuehrungszeichen();
    void lohnkalkulation();
};

// One window goes through a wrong and then a right password. The failure has to leave it open with
// an emptied field and a disabled button; the success closes it with Accepted. Afterwards the
// files are searched for both passwords, since a mistyped one should not be stored either.
void tst_staff_fenster::falsches_und_richtiges_login()
{
    TTestumgebung u(achtzehn);
    sprache_schreiben(0);
    benutzer_anlegen("anna", geheimnis_hashen("tulpe7"), {TRecht::Abrechnung});
    Tfrm_anmeldung f;
    f.sprache_anwenden(0);
    f.show();
    // anna plus one entry that is there without her.
    QCOMPARE(f.lu_user->count(), 2);
    f.lu_user->setEditText("anna");
    bild(&f, "frm_anmeldung.png");
    QTest::keyClicks(f.ed_passwort, "falsch");
    QTest::mouseClick(f.btn_anmelden, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen, QStringList{"login failed\nfalsches Login"});
    QVERIFY(f.isVisible());
    QVERIFY(!f.btn_anmelden->isEnabled()); // the pause after a failure
    QVERIFY(f.ed_passwort->text().isEmpty());
    // Moving the test clock does not make real time pass. QTRY_VERIFY_WITH_TIMEOUT keeps the event
    // loop running for up to 3 seconds, in which the window can notice that the pause is over and
    // enable the button again.
    u.uhr.vorstellen(2);
    QTRY_VERIFY_WITH_TIMEOUT(f.btn_anmelden->isEnabled(), 3000);
    QTest::keyClicks(f.ed_passwort, "tulpe7");
    QTest::mouseClick(f.btn_anmelden, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("anna"));
    // Both columns are joined with "|" so that a single value checks the window and the action.
    QCOMPARE(u.wert("SELECT Fenster || '|' || Aktion FROM Protokoll").toString(), QString("Anmelden|Anmelden"));
    // The database is closed before the search, so that what it still held back is written to the
    // files, and opened again afterwards.
    datenbank_schliessen();
    for (const char* klar : {"tulpe7", "falsch"})
        QCOMPARE(dateien_mit(u.ordner(), QLatin1String(klar)), QStringList());
    datenbank_oeffnen(u.ordner());
    QVERIFY(!programmwerte().anmeldung_erfolgreich); // only the start-up login sets it
}

// The same window object is shown twice: closed without a login it leaves the flag false, and the
// second time it must still accept one.
void tst_staff_fenster::startlogin_geschlossen_ohne_erfolg()
{
    TTestumgebung u(achtzehn);
    Tfrm_anmeldungfirst f;
    f.sprache_anwenden(1);
    QCOMPARE(f.windowTitle(), QString("Login"));
    f.show();
    QTest::mouseClick(f.btn_close, Qt::LeftButton);
    QVERIFY(!programmwerte().anmeldung_erfolgreich);
    f.show();
    f.lu_user->setEditText("Administrator");
    QTest::mouseClick(f.btn_anmelden, Qt::LeftButton); // empty password while none is set
    QVERIFY(programmwerte().anmeldung_erfolgreich);
}

// An empty password in this table means that the window is closed, not that a login with an empty
// password is tried.
void tst_staff_fenster::start_mit_anmeldung_data()
{
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<bool>("weiter");
    QTest::newRow("geschlossen") << QString() << false;
    QTest::newRow("angemeldet") << QString("Chef2026") << true;
}

// The clear password has to be in the table before staff_fenster_anmelden() runs, because the next
// check expects that call to have replaced it with a hash. The login then uses the old clear text,
// so the row "angemeldet" also proves that the converted password still works.
void tst_staff_fenster::start_mit_anmeldung()
{
    QFETCH(QString, passwort);
    QFETCH(bool, weiter);
    TTestumgebung u(achtzehn);
    // a clear password of an older installation: hashed before anyone logs in
    u.sql("UPDATE Rechte SET Login = 1, Passwort = 'Chef2026' WHERE Type = 'Administrator'");
    staff_fenster_anmelden();
    QVERIFY(ist_gehasht(u.wert("SELECT Passwort FROM Rechte WHERE Type = 'Administrator'").toString()));
    Tfrm_main haupt;
    bool gesehen = false;
    // The timer is started before erstanzeige(), because that call does not return until the modal
    // login window is closed. The lambda runs inside the event loop of that window and plays the
    // user. Its captured locals are still alive then, as this function is waiting in
    // erstanzeige().
    QTimer::singleShot(100, this, [&] {
        auto* f = qobject_cast<Tfrm_anmeldungfirst*>(QApplication::activeModalWidget());
        gesehen = f != nullptr;
        if (!f)
            return;
        if (passwort.isEmpty()) {
            QTest::mouseClick(f->btn_close, Qt::LeftButton);
            return;
        }
        f->lu_user->setEditText("Administrator");
        QTest::keyClicks(f->ed_passwort, passwort);
        QTest::mouseClick(f->btn_anmelden, Qt::LeftButton);
    });
    QCOMPARE(haupt.erstanzeige(), weiter);
    // Without this check, a start that returned false without showing any login window would pass
    // the row "geschlossen".
    QVERIFY(gesehen);
    QCOMPARE(programmwerte().anmeldung_erfolgreich, weiter);
}

// A card with no usable data must leave the window open, and a valid one must log anna in without
// a key or a click. The card carries the secret in clear and the database only its hash, so the
// two are prepared separately.
void tst_staff_fenster::karte_meldet_anmeldung()
{
    TTestumgebung u(achtzehn);
    sprache_schreiben(0);
    benutzer_anlegen("anna", geheimnis_hashen("tulpe7"), {TRecht::Abrechnung});
    const QString geheimnis = kartengeheimnis_erzeugen();
    QVERIFY(kartengeheimnis_speichern("anna", geheimnis_hashen(geheimnis)).ok());
    // Declared before the window, so it is destroyed after it, and the window cannot outlive the
    // terminal it listens to.
    TSimuliertesKartenterminal terminal;
    kartenterminal_setzen(&terminal);
    programmwerte().kartenleser_aktiv = true;
    programmwerte().kartenleser_fuerangestellte = true;
    Tfrm_anmeldungfirst f;
    f.sprache_anwenden(0);
    f.show();
    QVERIFY(f.lbl_status->isVisible());
    QVERIFY(terminal.aktiv());
    // a card without 60 bytes of staff data
    terminal.karte_einstecken(QByteArray(30, ' ') + QByteArray(226, char(0xFF)));
    terminal.karte_entfernen();
    // the name right-aligned: 26 blanks, then "anna"
    QByteArray speicher = angestelltenkarte_bauen("anna", geheimnis);
    // The name field starts at byte 20 and is 30 wide: 26 blanks + 4 letters. The command checked
    // below reads 60 bytes from 20, which leaves 30 after the name, as many as the secret has
    // characters.
    QCOMPARE(speicher.mid(20, 30), QByteArray(26, ' ') + "anna");
    // Time moves on so that a login pause, should the first card have caused one, cannot hold up
    // the second.
    u.uhr.vorstellen(5);
    terminal.karte_einstecken(speicher);
    QTRY_VERIFY(!f.isVisible());
    QVERIFY(programmwerte().anmeldung_erfolgreich);
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("anna"));
    QVERIFY(terminal.befehle.contains("Card,MemRead,20,60"));
    QVERIFY(!terminal.aktiv()); // closing switches the terminal off
    QVERIFY(f.ed_passwort->text().isEmpty()); // the secret is never shown
    // The global pointer is cleared before the local terminal goes out of scope; otherwise it
    // would dangle in the tests that follow.
    kartenterminal_setzen(nullptr);
}

// The main window is kept open through two logins. befehle_freigeben() is called once, at the
// start; after that the logins themselves have to update buttons and menu items.
void tst_staff_fenster::shop_und_menue_folgen_den_rechten()
{
    TTestumgebung u(achtzehn);
    for (const char* name : {"frm_barverkauf", "frm_mitglieder", "frm_benutzerrechte", "frm_protokoll"})
        fensterregister().anmelden(QString::fromLatin1(name), [](QWidget*) {});
    benutzer_anlegen("anna", geheimnis_hashen("a"), {TRecht::Mitglieder});
    Tfrm_main haupt;
    haupt.befehle_freigeben();
    QVERIFY(haupt.seitenknopf("ob_shop")->isEnabled());
    QVERIFY(haupt.aktion("mnu_rechte")->isEnabled());
    QVERIFY(benutzer_anmelden("anna", "a", "Anmelden").ok());
    QVERIFY(!haupt.seitenknopf("ob_shop")->isEnabled());
    QVERIFY(haupt.aktion("mnu_shop")->isEnabled()); // the menu item is not the Shop button
    QVERIFY(haupt.aktion("mnu_mitglieder")->isEnabled());
    QVERIFY(!haupt.aktion("mnu_rechte")->isEnabled());
    QVERIFY(!haupt.seitenknopf("ob_rechte")->isEnabled());
    QVERIFY(!haupt.seitenknopf("ob_protokoll")->isEnabled());
    QVERIFY(!haupt.aktion("mnu_loeschen")->isEnabled());
    // a command reached around its disabled button still asks for the right
    haupt.statistik_loeschen();
    // No question was recorded, so the command stopped at the missing right before it asked for
    // confirmation.
    QVERIFY(u.dialoge.fragen.isEmpty());
    QVERIFY(benutzer_anmelden("Administrator", "", "Anmelden").ok());
    QVERIFY(haupt.seitenknopf("ob_shop")->isEnabled());
    QVERIFY(haupt.aktion("mnu_rechte")->isEnabled());
    QVERIFY(haupt.aktion("mnu_loeschen")->isEnabled());
}

// Sets the administrator's password first, then creates two users through the window and logs in
// with what was saved. The database is read after each refused or accepted step, so that the
// return value alone does not decide the test.
void tst_staff_fenster::rechtefenster_legt_benutzer_an()
{
    TTestumgebung u(achtzehn);
    sprache_schreiben(0);
    Tfrm_benutzerrechte f;
    f.sprache_anwenden(0);
    f.show();
    // isVisibleTo() tells whether the box would be visible if f were, so the answer does not
    // depend on the state of f on the screen.
    QVERIFY(!f.rechtbox(TRecht::Schnellabrechnung)->isVisibleTo(&f));
    QVERIFY(!f.rechtbox(TRecht::Tischfarben)->isVisibleTo(&f));
    QCOMPARE(f.rechtbox(TRecht::Lohnkalkulation)->text(), QString("Lohnakalkulation"));
    QCOMPARE(f.rechtbox(TRecht::Protokoll)->text(), QString("Protocol"));
    // There is no box for this right, and code that walks through the rights has to expect a null
    // pointer from rechtbox().
    QVERIFY(f.rechtbox(TRecht::Benutzerrechte) == nullptr);
    // Login without a password is refused
    f.DBCheckBox1->click();
    QVERIFY(!f.administrator_uebernehmen());
    QCOMPARE(u.wert("SELECT Login FROM Rechte WHERE Type = 'Administrator'").toInt(), 0);
    QTest::keyClicks(f.ed_adminpasswort, "Chef2026");
    QVERIFY(f.administrator_uebernehmen());
    QCOMPARE(u.wert("SELECT Login FROM Rechte WHERE Type = 'Administrator'").toInt(), 1);
    QVERIFY(f.neu());
    QTest::keyClicks(f.ed_benutzer, "bert");
    QTest::keyClicks(f.ed_passwort, "Bert2026");
    f.rechtbox(TRecht::DrinksundSnacks)->click();
    QVERIFY(f.anwenden());
    QCOMPARE(u.wert("SELECT DrinksundSnacks FROM Rechte WHERE Benutzer = 'bert'").toInt(), 1);
    // A right whose box was not clicked has to be stored as 0.
    QCOMPARE(u.wert("SELECT Abrechnung FROM Rechte WHERE Benutzer = 'bert'").toInt(), 0);
    QVERIFY(f.ed_passwort->text().isEmpty());
    QVERIFY(f.neu());
    QTest::keyClicks(f.ed_benutzer, "cora");
    QTest::keyClicks(f.ed_passwort, "Cora2026");
    f.rechtbox(TRecht::Abrechnung)->click();
    f.rechtbox(TRecht::Mitglieder)->click();
    QVERIFY(f.anwenden());
    bild(&f, "frm_benutzerrechte.png");
    f.close();
    QVERIFY(benutzer_anmelden("bert", "Bert2026", "Anmelden").ok());
    QVERIFY(hat_recht(TRecht::DrinksundSnacks));
    QVERIFY(!hat_recht(TRecht::Abrechnung));
    u.uhr.vorstellen(1);
    QVERIFY(benutzer_anmelden("Administrator", "Chef2026", "Anmelden").ok());
    // nothing typed in the clear is left in the database, its journal or the per-user store
    f.ed_passwort->setText("Dora2026"); // typed but never saved
    datenbank_schliessen();
    for (const char* klar : {"Chef2026", "Bert2026", "Cora2026", "Dora2026"})
        QCOMPARE(dateien_mit(u.ordner(), QLatin1String(klar)), QStringList());
    datenbank_oeffnen(u.ordner());
}

// Takes one employee through a whole shift in the windows: check-in, a refused second check-in,
// check-out. Each window is a new object and so has to take its state from the database, not from
// the window before.
void tst_staff_fenster::ein_und_auschecken()
{
    TTestumgebung u(achtzehn);
    sprache_schreiben(0);
    programmwerte().waehrung = "EUR";
    mitarbeiter_anlegen("Huber", "Eva", 10, 1, 0.5, "Bitte heute die Kasse zählen.");
    mitarbeiter_anlegen("Abel", "Tom", 12, 0, 0);
    {
        Tfrm_mitarbeiteranmelden f;
        QCOMPARE(f.ed_mitarbeiter->count(), 2);
        // The list is sorted by last name: Huber was created first but stands at index 1, after
        // Abel.
        QCOMPARE(f.ed_mitarbeiter->itemText(1), QString("Huber  Eva"));
        f.ed_mitarbeiter->setCurrentIndex(1);
        QCOMPARE(f.me_nachricht->toPlainText(), QString("Bitte heute die Kasse zählen."));
        QVERIFY(f.sw_gelesen->isEnabled());
        bild(&f, "frm_mitarbeiteranmelden.png");
        QTest::mouseClick(f.btn_anmelden, Qt::LeftButton);
        QCOMPARE(u.dialoge.meldungen.last(), QString("Sie sind angemeldet"));
    }
    {
        Tfrm_mitarbeiteranmelden f;
        f.ed_mitarbeiter->setCurrentIndex(1);
        f.sw_gelesen->click();
        QCOMPARE(u.wert("SELECT Nachricht_gelesen FROM Mitarbeiter WHERE Vorname = 'Eva'").toInt(), 1);
        QTest::mouseClick(f.btn_anmelden, Qt::LeftButton);
        // The clock has not moved since the check-in, so the message names 18:00:00 as the start
        // of the open shift.
        QCOMPARE(u.dialoge.meldungen.last(),
                 QString("Es existiert bereits eine Anmeldung welche nicht abgemeldet wurde !\n\nAnmeldung: "
                         "16.12.2026 18:00:00"));
        // The refused attempt has added no second row.
        QCOMPARE(u.wert("SELECT COUNT(*) FROM MitarbeiterAbrechnung").toInt(), 1);
    }
    u.uhr.setzen(QDateTime(QDate(2026, 12, 16), QTime(23, 45)));
    Tfrm_mitarbeiterabmelden f;
    // Only employees with an open shift are offered here; Abel did not check in, which makes Huber
    // index 0.
    QCOMPARE(f.ed_mitarbeiter->count(), 1);
    f.ed_mitarbeiter->setCurrentIndex(0);
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(f.btn_abmelden, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen.last(), QString("wollen Sie sich wirklich abmelden?"));
    QCOMPARE(f.lbl_dauer->text(), QString("05:45"));
    // 18:00 to 23:45 is 5.75 hours, and the rate is 10 + 1 bonus - 0.5 shortage = 10.5, which
    // gives 60.375, shown as 60.38.
    QCOMPARE(f.lbl_lohn->text(), QString("60.38"));
    QCOMPARE(f.lbl_anmeldung->text(), QString("16.12.2026 18:00:00"));
    QCOMPARE(f.lbl_waehrung->text(), QString("EUR"));
    QCOMPARE(u.dialoge.meldungen.last(), QString("Sie wurden abgemeldet"));
    bild(&f, "frm_mitarbeiterabmelden.png");
}

// With an empty log the button does nothing at all: it writes no file and reports no error.
void tst_staff_fenster::protokoll_ohne_eintraege_kein_export()
{
    TTestumgebung u(achtzehn);
    Tfrm_protokoll f;
    f.sprache_anwenden(0);
    f.show();
    const QString datei = u.ordner() + "/leer.xlsx";
    f.fe_excel->setText(datei);
    QTest::mouseClick(f.btn_excel, Qt::LeftButton);
    QVERIFY(!QFile::exists(datei));
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_staff_fenster::protokoll_export_ohne_anfuehrungszeichen()
{
    TTestumgebung u(achtzehn);
    // The entries lie 60 seconds apart, so that the order by time is definite. The older one is
    // written first and must end up in the lower row.
    protokoll_schreiben(3, "anna", "Tischeverwaltung", zu_tageszahl(achtzehn.addSecs(-60)), "Neutralisieren");
    protokoll_schreiben(0, "bert", "Anmelden", zu_tageszahl(achtzehn), "Anmelden");
    Tfrm_protokoll f;
    f.sprache_anwenden(0);
    f.show();
    QCOMPARE(f.gr_protokoll->model()->rowCount(), 2);
    QCOMPARE(f.gr_protokoll->model()->index(0, 1).data().toString(), QString("bert")); // newest first
    QCOMPARE(f.gr_protokoll->model()->headerData(4, Qt::Horizontal).toString(), QString("Angestellten Aktion"));
    const QString datei = u.ordner() + "/protokoll.xlsx";
    // A path in quotation marks is accepted; after the export the field shows it without them, and
    // the file lies under the bare path.
    f.fe_excel->setText("\"" + datei + "\"");
    QTest::mouseClick(f.btn_excel, Qt::LeftButton);
    QCOMPARE(f.fe_excel->text(), datei);
    QVERIFY(QFile::exists(datei));
    bild(&f, "frm_protokoll.png");
}

// Walks through the pages of the wage window on one set of data: sums, all shifts, employees,
// postcodes and deletion. The steps build on each other, so a change to the shifts or the clock at
// the top shifts the expected numbers further down.
void tst_staff_fenster::lohnkalkulation()
{
    TTestumgebung u(achtzehn);
    sprache_schreiben(0);
    mitarbeiter_anlegen("Huber", "Eva", 10, 1, 0.5, "Kasse zählen");
    mitarbeiter_anlegen("Abel", "Tom", 12, 0, 0);
    QVERIFY(mitarbeiter_anmelden("Huber", "Eva", false).ok());
    // 19:00 lies within Huber's shift from 18:00 to 23:45.
    tischabrechnung_anlegen(zu_tageszahl(achtzehn.addSecs(3600)), 40, 12);
    u.uhr.setzen(QDateTime(QDate(2026, 12, 16), QTime(23, 45)));
    QVERIFY(mitarbeiter_abmelden("Huber", "Eva").ok());
    QVERIFY(mitarbeiter_anmelden("Abel", "Tom", false).ok()); // still open: not summed
    Tfrm_lohnkalkulation f;
    f.show();
    // The test sets no period, so the one the window starts with has to include 16 December.
    QTest::mouseClick(f.btn_berechnen, Qt::LeftButton);
    QCOMPARE(f.gr_summen->model()->rowCount(), 1);
    QCOMPARE(f.gr_summen->model()->index(0, 3).data().toString(), QString("60.38"));
    QCOMPARE(f.gr_schichten->model()->rowCount(), 1);
    // This list also shows open shifts, so Abel's row, left out of the sums, is counted here.
    QCOMPARE(f.gr_alle->model()->rowCount(), 2);
    bild(&f, "frm_lohnkalkulation.png");
    f.pc_lohn->setCurrentIndex(2);
    f.mitarbeiter_neu();
    QTest::keyClicks(f.ed_nachname, "Zorn");
    QTest::keyClicks(f.ed_vorname, "Ida");
    f.ed_stundenlohn->setValue(11.5);
    QVERIFY(f.mitarbeiter_uebernehmen());
    QCOMPARE(u.wert("SELECT Stundenlohn FROM Mitarbeiter WHERE Nachname = 'Zorn'").toDouble(), 11.5);
    bild(&f, "frm_lohnkalkulation_mitarbeiter.png");
    // a shift edited in the list of all shifts
    f.pc_lohn->setCurrentIndex(1);
    // Row 0 is Abel's shift, begun at 23:45; Huber's, begun at 18:00, comes after it.
    f.gr_alle->setCurrentIndex(f.gr_alle->model()->index(1, 0));
    QCOMPARE(f.gr_alle->model()->index(1, 0).data().toString(), QString("Huber"));
    f.ed_sabmeldung->setDateTime(QDateTime(QDate(2026, 12, 16), QTime(17, 0)));
    QVERIFY(!f.schicht_uebernehmen());
    QCOMPARE(u.dialoge.meldungen.last(), QString("Die Abmeldung liegt vor der Anmeldung."));
    // The valid time is put back, so that the next save changes only the wage.
    f.ed_sabmeldung->setDateTime(QDateTime(QDate(2026, 12, 16), QTime(23, 45)));
    f.ed_sgehalt->setValue(70);
    QVERIFY(f.schicht_uebernehmen());
    // The typed wage is stored as it is; working it out again from the hours would have given
    // 60.38.
    QCOMPARE(u.wert("SELECT Gehalt FROM MitarbeiterAbrechnung WHERE Nachname = 'Huber'").toDouble(), 70.0);
    // postcode counts
    u.sql("INSERT INTO Postleitzahlen (Postleitzahl, Anzahl) VALUES ('1010', 3), ('8020', 1)");
    // The rows were inserted past the window, so it has to read them again; the first one then
    // fills the fields.
    f.postleitzahlen_laden();
    f.pc_lohn->setCurrentIndex(3);
    QCOMPARE(f.ed_plz->text(), QString("1010"));
    f.ed_anzahl->setValue(5);
    QVERIFY(f.postleitzahl_uebernehmen());
    QCOMPARE(u.wert("SELECT Anzahl FROM Postleitzahlen WHERE Postleitzahl = '1010'").toInt(), 5);
    f.ed_plz->setText("8020");
    // This would rename 1010 to 8020, a postcode that already has a row, and so it is refused.
    QVERIFY(!f.postleitzahl_uebernehmen());
    bild(&f, "frm_lohnkalkulation_plz.png");
    u.dialoge.antworten.enqueue(true);
    // Both shifts began on the 16th, so the 17th as the limit removes both, Abel's open one
    // included.
    f.ed_loeschdatum->setDate(QDate(2026, 12, 17));
    QTest::mouseClick(f.btn_loeschen, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen.last(), QString("Daten wirklich löschen?"));
    QCOMPARE(f.gr_alle->model()->rowCount(), 0);
}

// Widgets need a QApplication, which this macro creates; QTEST_GUILESS_MAIN would only give a
// QCoreApplication.
QTEST_MAIN(tst_staff_fenster)
#include "tst_staff_fenster.moc"
