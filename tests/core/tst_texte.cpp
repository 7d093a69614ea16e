/*
 * Checks the text handling of the windows: the stripping of access key marks, the choice between
 * language lists and the file that keeps a translated list. A TFenstertexte first gets its
 * captions and messages, fuellen() then makes one language active, and text() and meldung() read
 * from that one. The file functions need no such object and report success as a bool.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/texte.h"

class tst_texte : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zugriffstasten_data();
    void zugriffstasten();
    void sprachen_fuellen();
    void fehlende_zeile();
    void sprachdatei();
};

// A mark is dropped when a letter or digit follows it directly. A doubled "&&" stays doubled, and
// a single "&" before a space or at the end is kept as text, so "Tom & &Jerry" loses just the
// second one.
void tst_texte::zugriffstasten_data()
{
    QTest::addColumn<QString>("ein");
    QTest::addColumn<QString>("aus");
    QTest::newRow("vorn") << "&Masterdata" << "Masterdata";
    QTest::newRow("mitten") << "S&chließen" << "Schließen";
    QTest::newRow("doppelt bleibt") << "Drinks&&Snacks" << "Drinks&&Snacks";
    QTest::newRow("ohne") << "Cuebrix" << "Cuebrix";
    QTest::newRow("einzeln zwischen Wörtern bleibt") << "Drinks & Snacks" << "Drinks & Snacks";
    QTest::newRow("am Ende bleibt") << "Salz &" << "Salz &";
    QTest::newRow("beides") << "Tom & &Jerry" << "Tom & Jerry";
    QTest::newRow("vor einer Ziffer") << "Tisch &5" << "Tisch 5";
}

void tst_texte::zugriffstasten()
{
    QFETCH(QString, ein);
    QFETCH(QString, aus);
    QCOMPARE(ohne_zugriffstasten(ein), aus);
}

void tst_texte::sprachen_fuellen()
{
    TFenstertexte t("Tfrm_x", "frm_x", "sh_x", 2);
    t.captions_setzen({"Fenster", "&Schließen"}, {"Window", "&Close"});
    t.meldungen_setzen({"Wirklich?"}, {"Really?"});
    // The own list starts out as the English captions without their marks, even before fuellen()
    // has run.
    QCOMPARE(t.sh.own, QStringList({"Window", "Close"}));
    t.fuellen(0);
    QCOMPARE(t.text(1), QString("&Schließen"));
    QCOMPARE(t.meldung(0), QString("Wirklich?"));
    QCOMPARE(t.hints.aktiv.first(), QString("erster Datensatz"));
    t.fuellen(1);
    QCOMPARE(t.text(1), QString("&Close"));
    // 12 selects the own list here, so the caption comes back without its mark while the message
    // equals the English one.
    t.fuellen(12);
    QCOMPARE(t.text(1), QString("Close"));
    QCOMPARE(t.meldung(0), QString("Really?"));
    QCOMPARE(t.hints.aktiv.size(), 10);
}

void tst_texte::fehlende_zeile()
{
    // Three lines are announced but two supplied. Indexes start at 0, so text(2) asks for the
    // missing third and must throw.
    TFenstertexte t("Tfrm_main", "frm_main", "sh_main", 3);
    t.captions_setzen({"a", "b"}, {"a", "b"});
    t.fuellen(1);
    try {
        t.text(2);
        QFAIL("no exception");
    } catch (const TZeileFehlt& f) {
        QCOMPARE(meldung_zu_wenig_zeilen(f.fenster), QString("Too less lines in frm_main !"));
    }
}

void tst_texte::sprachdatei()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("cx_ownlanguage.ini");
    // "a=b" holds the character that separates key and value in an INI line, so it must survive
    // the round trip.
    QVERIFY(sprachdatei_liste_schreiben(datei, "Tfrm_main", "sh_own", {"Menü", "&Stammdaten", "a=b"}));
    QVERIFY(sprachdatei_liste_schreiben(datei, "Tfrm_main", "sh_sm_own", {"x"}));
    // Filled beforehand to show that a successful read replaces the list instead of appending to
    // it.
    QStringList gelesen{"alt"};
    QVERIFY(sprachdatei_liste_lesen(datei, "Tfrm_main", "sh_own", gelesen));
    QCOMPARE(gelesen, QStringList({"Menü", "&Stammdaten", "a=b"}));
    // rewriting replaces the section, other sections stay
    QVERIFY(sprachdatei_liste_schreiben(datei, "Tfrm_main", "sh_own", {"eins"}));
    QVERIFY(sprachdatei_liste_lesen(datei, "Tfrm_main", "sh_own", gelesen));
    QCOMPARE(gelesen, QStringList({"eins"}));
    QVERIFY(sprachdatei_liste_lesen(datei, "Tfrm_main", "sh_sm_own", gelesen));
    QCOMPARE(gelesen, QStringList({"x"}));
    // a missing section or file keeps the list
    QStringList bleibt{"bleibt"};
    QVERIFY(!sprachdatei_liste_lesen(datei, "Tfrm_floor", "sh_own", bleibt));
    QVERIFY(!sprachdatei_liste_lesen(ordner.filePath("fehlt.ini"), "Tfrm_main", "sh_own", bleibt));
    QCOMPARE(bleibt, QStringList({"bleibt"}));
    // an empty list leaves its section out
    QVERIFY(sprachdatei_liste_schreiben(datei, "Tfrm_main", "sh_own", {}));
    QVERIFY(!sprachdatei_liste_lesen(datei, "Tfrm_main", "sh_own", bleibt));
}

QTEST_GUILESS_MAIN(tst_texte)
#include "tst_texte.moc"
