/*
 * Measures the texts of the windows in TAlleSprachfenster against the language files, first by
 * reading the shipped files directly, then by letting the program choose a language at its start
 * or from its menu. Each run gets a fresh TTestumgebung from init(), which also resets the shared
 * words and the chosen file, as those live outside the environment. Tests that need files on disk
 * copy them into the environment's folder, while the fallback test leaves that copy out. The
 * windows are built before a language is applied, so the result can be read back from them.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

#include "alle_sprachfenster.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/frm_main.h"
#include "core/texte.h"
#include "core/uebersetzung.h"
#include "testhilfe/testhilfe.h"

namespace {
const QString sprachordner = QStringLiteral(CUEBRIX_SPRACHORDNER);

// Writes nothing unless CUEBRIX_BILDER names a folder, so an ordinary run leaves no pictures
// behind.
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    // Pending events are handled first, so the picture shows the window after its last resize and
    // update.
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

// The shipped files, copied into the program folder of the test.
void sprachdateien_kopieren(const QString& programmordner)
{
    // QFile::copy creates no folders, so the target folder has to exist before the loop.
    QDir(programmordner).mkpath(QStringLiteral("Languages"));
    for (const QString& datei : QDir(sprachordner).entryList({QStringLiteral("*.ini")}, QDir::Files))
        QFile::copy(QDir(sprachordner).filePath(datei), QDir(programmordner).filePath(QStringLiteral("Languages/") + datei));
}

// Returns the first window that is a T, or null if there is none. The pointer is borrowed from the
// list and is good only as long as those windows live.
template <typename T> T* finden(const TAlleSprachfenster& alle)
{
    for (TSprachfenster* f : alle.fenster())
        if (auto* t = dynamic_cast<T*>(f))
            return t;
    return nullptr;
}
}

// Every shipped language file against the lists of every window that exists.
class tst_sprachdateien : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void jede_datei_hat_alle_abschnitte_data();
    void jede_datei_hat_alle_abschnitte();
    void sprache_beim_start_data();
    void sprache_beim_start();
    void ohne_englische_datei_bleibt_englisch();
    void zu_kurze_liste_nennt_das_fenster();
    void sprachwahl_im_menue();

private:
    // Lives for one data row: made in init(), released in cleanup().
    std::unique_ptr<TTestumgebung> m_u;
};

// Qt Test calls this before every data row too, not just once per test function.
void tst_sprachdateien::init()
{
    m_u = std::make_unique<TTestumgebung>();
    // The shared words are global. Without this reset, the French ones set by the menu test could
    // still be there in a later test.
    gemeinsame_woerter() = TGemeinsameWoerter{};
    sprachverwaltung().datei_setzen(QString());
}

// Releasing here matters: the assignment in init() builds the new environment before it drops the
// old one, so without this two would exist at once.
void tst_sprachdateien::cleanup()
{
    m_u.reset();
}

void tst_sprachdateien::jede_datei_hat_alle_abschnitte_data()
{
    QTest::addColumn<QString>("datei");
    for (const char* d : {"cx_english.ini", "cx_france.ini", "cx_spanish.ini"})
        QTest::newRow(d) << QDir(sprachordner).filePath(QLatin1String(d));
}

// Collects what is missing or too short across all windows and fails once at the end, so a single
// run shows the whole list of gaps in a file.
void tst_sprachdateien::jede_datei_hat_alle_abschnitte()
{
    QFETCH(QString, datei);
    QVERIFY2(QFileInfo::exists(datei), qPrintable(datei));
    TAlleSprachfenster alle;
    // A lower bound, because with an empty window list the loop below would pass without checking
    // anything.
    QVERIFY(alle.fenster().size() >= 25);
    QStringList fehler;
    for (TSprachfenster* f : alle.fenster()) {
        const TFenstertexte& t = f->texte();
        // the built-in lists are long enough themselves
        if (t.sh.d.size() < t.zeilen || t.sh.e.size() < t.zeilen)
            fehler << QStringLiteral("%1: built-in lists %2/%3 lines, %4 needed")
                          .arg(t.fenster).arg(t.sh.d.size()).arg(t.sh.e.size()).arg(t.zeilen);
        for (const QString& liste : t.gespeicherte_listen) {
            QStringList zeilen;
            if (!sprachdatei_liste_lesen(datei, t.klasse, liste, zeilen)) {
                fehler << QStringLiteral("%1.%2 missing").arg(t.klasse, liste);
                // A missing list has no length to compare, so it is reported once and skipped.
                continue;
            }
            // The needed length depends on the window and on the list. Longer lists pass; only
            // missing lines count as an error.
            const int noetig = benoetigte_zeilen(t, liste);
            if (zeilen.size() < noetig)
                fehler << QStringLiteral("%1.%2: %3 lines, %4 needed").arg(t.klasse, liste).arg(zeilen.size()).arg(noetig);
        }
    }
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
}

// Pairs the stored number with the one the start should report: 99 leads to 12, the others to
// themselves. An empty picture name means the hall is not filled and no picture is taken.
void tst_sprachdateien::sprache_beim_start_data()
{
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<int>("haken");
    QTest::addColumn<QString>("menue");
    QTest::addColumn<QString>("bild");
    QTest::newRow("nichts gewählt") << 99 << 12 << "&Masterdata" << "";
    QTest::newRow("UK English") << 12 << 12 << "&Masterdata" << "";
    QTest::newRow("France") << 3 << 3 << "&Données de base" << "franzoesisch";
    QTest::newRow("Spanish") << 4 << 4 << "&Datos maestros" << "spanisch";
}

void tst_sprachdateien::sprache_beim_start()
{
    QFETCH(int, gespeichert);
    QFETCH(int, haken);
    QFETCH(QString, menue);
    QFETCH(QString, bild);
    sprachdateien_kopieren(m_u->ordner());
    sprache_schreiben(gespeichert);
    if (!bild.isEmpty()) {
        // a small hall for the pictures: one table playing, one guest waiting
        const double jetzt = zu_tageszahl(m_u->uhr.jetzt());
        // Tables 1 to 4 stand at X 40, 240, 440 and 640. Table 2 is active since one hour ago
        // (1/24 of a day), and table 4 has the second type. Eight decimals of a day keep the time
        // to about a millisecond.
        for (int t = 1; t <= 4; ++t)
            m_u->sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, XPosition, YPosition, Winkel) "
                                    "VALUES (%1, %2, %3, %4, %5, 40, 0)")
                         .arg(t)
                         .arg(t == 4 ? 2 : 1)
                         .arg(t == 2 ? 1 : 0)
                         .arg(t == 2 ? jetzt - 1.0 / 24 : 0.0, 0, 'f', 8)
                         .arg(40 + (t - 1) * 200));
        // %1 stands twice and is filled by one arg() call, so both start times are the same.
        m_u->sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Urstartzeit, Startzeit, Stopzeit, Kategorie) "
                                "VALUES (2, 1, 'Marie', %1, %1, %2, 1)")
                     .arg(jetzt - 1.0 / 24, 0, 'f', 8)
                     .arg(offene_stoppzeit, 0, 'f', 1));
        m_u->sql(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Luc', %1)")
                     .arg(jetzt, 0, 'f', 8));
    }
    TAlleSprachfenster alle;
    QCOMPARE(sprachverwaltung().start_anwenden(sprache_lesen()), haken);
    QVERIFY2(m_u->dialoge.meldungen.isEmpty(), qPrintable(m_u->dialoge.meldungen.join('\n')));
    // Applying a language at the start does not rewrite the stored number: 99 stays 99 although 12
    // was reported.
    QCOMPARE(sprache_lesen(), gespeichert);
    auto* haupt = finden<Tfrm_main>(alle);
    QVERIFY(haupt);
    QMenu* stamm = haupt->findChild<QMenu*>("mnu_stammdaten");
    QVERIFY(stamm);
    QCOMPARE(stamm->title(), menue);
    if (!bild.isEmpty() && !qEnvironmentVariable("CUEBRIX_BILDER").isEmpty()) {
        haupt->resize(1000, 700);
        haupt->show();
        QVERIFY(QTest::qWaitForWindowExposed(haupt));
        bild_ablegen(*haupt, QStringLiteral("frm_main_") + bild);
        if (auto* boden = finden<Tfrm_tischeverwaltung>(alle)) {
            boden->resize(1100, 720);
            boden->show();
            QVERIFY(QTest::qWaitForWindowExposed(boden));
            bild_ablegen(*boden, QStringLiteral("frm_tischeverwaltung_") + bild);
        }
    }
}

// No files are copied here, yet the start must still report 12 without a message and leave the
// stored 99 alone.
void tst_sprachdateien::ohne_englische_datei_bleibt_englisch()
{
    sprache_schreiben(99);
    TAlleSprachfenster alle;
    QCOMPARE(sprachverwaltung().start_anwenden(sprache_lesen()), 12);
    QVERIFY2(m_u->dialoge.meldungen.isEmpty(), qPrintable(m_u->dialoge.meldungen.join('\n')));
    QCOMPARE(sprache_lesen(), 99);
    auto* haupt = finden<Tfrm_main>(alle);
    // the built-in English own lists, without access keys
    QCOMPARE(haupt->texte().text(1), QString("Masterdata"));
}

// Cuts each window's own list to one line less than it needs and expects exactly one message
// naming that window. With 10 lines needed and 12 present, 9 are left.
void tst_sprachdateien::zu_kurze_liste_nennt_das_fenster()
{
    TAlleSprachfenster alle;
    QStringList stumm;
    for (TSprachfenster* f : alle.fenster()) {
        TFenstertexte& t = f->texte();
        // A list that is already too short cannot be restored to a working state afterwards, so
        // its window is left out.
        if (t.sh.own.size() < t.zeilen)
            continue;
        const QStringList voll = t.sh.own;
        t.sh.own = voll.mid(0, t.zeilen - 1);
        m_u->dialoge.meldungen.clear();
        f->sprache_anwenden(2);
        // The message for frm_detaildaten has no closing exclamation mark; the others carry the
        // window name in lower case.
        const QString erwartet = t.fenster == QLatin1String("frm_detaildaten")
                                     ? QStringLiteral("Too less lines in frm_detaildaten")
                                     : QStringLiteral("Too less lines in %1 !").arg(t.fenster.toLower());
        if (m_u->dialoge.meldungen != QStringList{erwartet})
            stumm << QStringLiteral("%1: %2").arg(t.fenster, m_u->dialoge.meldungen.join(QStringLiteral(" | ")));
        // The full list goes back and is applied again before the next window's turn, since all
        // the windows stay alive together.
        t.sh.own = voll;
        f->sprache_anwenden(1);
    }
    QVERIFY2(stumm.isEmpty(), qPrintable(stumm.join(QLatin1Char('\n'))));
}

// Switches through the menu actions themselves, so the stored number, the tick and the shared
// words are checked together.
void tst_sprachdateien::sprachwahl_im_menue()
{
    sprachdateien_kopieren(m_u->ordner());
    TAlleSprachfenster alle;
    auto* haupt = finden<Tfrm_main>(alle);
    haupt->aktion("mnu_france")->trigger();
    QCOMPARE(sprache_lesen(), 3);
    QVERIFY(haupt->aktion("mnu_france")->isChecked());
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    QCOMPARE(gemeinsame_woerter().all, haupt->texte().text(62));
    QVERIFY(gemeinsame_woerter().all != QString("All"));
    // a language without its file: the message, and English
    haupt->aktion("mnu_slovenia")->trigger();
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY2(m_u->dialoge.meldungen.first().startsWith("Language not available !"), qPrintable(m_u->dialoge.meldungen.first()));
    QVERIFY(haupt->aktion("mnu_englisch")->isChecked());
    // Here the fallback is stored, replacing the 3 from before, unlike at the start, where the
    // stored number is kept.
    QCOMPARE(sprache_lesen(), 1);
}

QTEST_MAIN(tst_sprachdateien)
#include "tst_sprachdateien.moc"
