/*
 * Tests the editing of a window's own translation as plain text. memozeilen() and memotext()
 * convert between the text of an edit field and a list of lines, the list functions tell which
 * lists a window has and how long each must be, and uebersetzung_uebernehmen() checks an edited
 * list before storing it in the language file.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/texte.h"
#include "core/uebersetzung.h"

class tst_uebersetzung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void memozeilen_data();
    void memozeilen();
    void zeilenumbruch_in_sprachdatei();
    void listen_eines_fensters();
    void uebernehmen();
};

// A break at the very end adds no line, while an empty line in the middle is kept. A written
// backslash and n stay within one line and become a real break there.
void tst_uebersetzung::memozeilen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("zeilen");
    QTest::newRow("leer") << "" << QStringList();
    QTest::newRow("zwei Zeilen") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("letzter Umbruch") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("leere Zeile bleibt") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("Umbruch in der Zeile") << "USB !\\n\\nCheck\nb" << QStringList{"USB !\n\nCheck", "b"};
    QTest::newRow("Windows-Zeilenenden") << "a\r\nb\r\n" << QStringList{"a", "b"};
}

void tst_uebersetzung::memozeilen()
{
    QFETCH(QString, text);
    QFETCH(QStringList, zeilen);
    // The leading :: is needed because the test method of the same name hides the free function.
    // The second check goes from lines to text and back, as the text itself may change, for
    // instance by losing its last break.
    QCOMPARE(::memozeilen(text), zeilen);
    QCOMPARE(::memozeilen(memotext(zeilen)), zeilen);
}

void tst_uebersetzung::zeilenumbruch_in_sprachdatei()
{
    QTemporaryDir d;
    const QString datei = d.filePath("cx_ownlanguage.ini");
    // The breaks are part of one entry, so the file has to store them without splitting it into
    // several.
    const QStringList zeilen{"Karte fehlt !\n\nBitte neu starten", "zwei"};
    QVERIFY(sprachdatei_liste_schreiben(datei, "Tfrm_main", "sh_sm_own", zeilen));
    QStringList gelesen;
    QVERIFY(sprachdatei_liste_lesen(datei, "Tfrm_main", "sh_sm_own", gelesen));
    QCOMPARE(gelesen, zeilen);
}

void tst_uebersetzung::listen_eines_fensters()
{
    TFenstertexte t("Tfrm_x", "frm_x", "sh_x", 3);
    t.captions_setzen({"a", "b", "c"}, {"&A", "B", "C"});
    QCOMPARE(zweite_liste(t), QString());
    t.meldungen_setzen({"m1", "m2"}, {"M1", "M2"});
    t.gespeicherte_listen << "sh_sm_own";
    QCOMPARE(zweite_liste(t), QString("sh_sm_own"));
    // The captions need the 3 lines given to the constructor, the messages as many as were set,
    // and the hints 10.
    QCOMPARE(benoetigte_zeilen(t, "sh_own"), 3);
    QCOMPARE(benoetigte_zeilen(t, "sh_sm_own"), 2);
    QCOMPARE(benoetigte_zeilen(t, "sh_hints_own"), 10);
    QCOMPARE(eigene_zeilen(t, "sh_own"), QStringList({"A", "B", "C"}));
    QCOMPARE(englische_zeilen(t, "sh_own"), QStringList({"&A", "B", "C"}));
}

void tst_uebersetzung::uebernehmen()
{
    QTemporaryDir d;
    const QString datei = d.filePath("cx_ownlanguage.ini");
    TFenstertexte t("Tfrm_x", "frm_x", "sh_x", 3);
    t.captions_setzen({"a", "b", "c"}, {"A", "B", "C"});
    t.meldungen_setzen({"m"}, {"M"});
    t.gespeicherte_listen << "sh_sm_own";
    // Two lines where three are needed: the list is refused whole, so neither the object nor the
    // disk may change.
    QCOMPARE(uebersetzung_uebernehmen(t, "sh_own", {"x", "y"}, datei).grund, grund_zu_wenig_zeilen);
    QCOMPARE(t.sh.own, QStringList({"A", "B", "C"}));
    QVERIFY(!QFileInfo::exists(datei));
    QVERIFY(uebersetzung_uebernehmen(t, "sh_own", {"x", "y", "z"}, datei).ok());
    QStringList gelesen;
    QVERIFY(sprachdatei_liste_lesen(datei, "Tfrm_x", "sh_own", gelesen));
    QCOMPARE(gelesen, QStringList({"x", "y", "z"}));
    // Taking over one list also writes the other registered one, here with its unchanged text "M".
    QVERIFY(sprachdatei_liste_lesen(datei, "Tfrm_x", "sh_sm_own", gelesen));
    QCOMPARE(gelesen, QStringList({"M"}));
    // The folder in this path does not exist, so the file cannot be created and the failure comes
    // back as a reason.
    QCOMPARE(uebersetzung_uebernehmen(t, "sh_own", {"x", "y", "z"}, d.filePath("fehlt/x.ini")).grund, grund_sprachdatei);
}

QTEST_GUILESS_MAIN(tst_uebersetzung)
#include "tst_uebersetzung.moc"
