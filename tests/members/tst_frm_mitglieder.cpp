/*
 * Operates the member window through its fields and buttons and compares the outcome with the
 * database, the files written and the messages shown. Members are mostly put into the table before
 * the window is created, so that it loads them when it starts. Questions are answered from a queue
 * in the test environment, and file and device choices come from replaced hooks, so no dialog
 * blocks a test. Covered are numbering, refused and accepted changes, colours, search, pictures,
 * deletion, export and the camera.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "core/datum.h"
#include "core/dienste.h"
#include "members/frm_mitglieder.h"
#include "sane_umgebung.h"
#include "testhilfe/testhilfe.h"

// The member window driven through its controls, with answers given in advance.
class tst_frm_mitglieder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void neues_mitglied_nummern();
    void abo_abgelehnt_bleibt_offen();
    void schliessen_mit_abgelehnter_aenderung();
    void austritt_geleert();
    void farben();
    void suche_meier();
    void bild_aus_ordner_data();
    void bild_aus_ordner();
    void loeschen_mit_monatsrabatt();
    void export_csv_und_xlsx();
    void foto_von_sane();
    void foto_ohne_geraet();

private:
    // Inserts a member straight into the table, past the window. The exit date is given in days
    // from heute(): 0 is today and -1 yesterday. An open window sees the new row only after
    // aktualisieren().
    void mitglied(int nr, const QString& nachname, const QString& vorname, double austritt_in_tagen = 365,
                  const QString& ort = "Graz");
    std::unique_ptr<TTestumgebung> u;
    std::unique_ptr<Tfrm_mitglieder> f;
    // A fixed date instead of the system clock, so that results do not change from day to day. It
    // has to match the date the window takes as today, which the exit date in
    // neues_mitglied_nummern() shows.
    double heute() const { return zu_tageszahl(QDate(2026, 12, 16)); }
};

void tst_frm_mitglieder::init()
{
    u = std::make_unique<TTestumgebung>();
}

void tst_frm_mitglieder::cleanup()
{
    // The window is destroyed while its database still exists.
    f.reset();
    u.reset();
}

void tst_frm_mitglieder::mitglied(int nr, const QString& nachname, const QString& vorname, double austritt,
                                  const QString& ort)
{
    QSqlQuery q(u->db());
    q.prepare("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Ort, Eintritt, Austritt) "
              "VALUES (?, ?, ?, ?, ?, ?)");
    q.addBindValue(nr);
    q.addBindValue(nachname);
    q.addBindValue(vorname);
    q.addBindValue(ort);
    q.addBindValue(heute() - 100);
    q.addBindValue(heute() + austritt);
    // A failing QVERIFY returns from this helper only. The calling test is marked as failed but
    // runs on.
    QVERIFY(q.exec());
}

void tst_frm_mitglieder::neues_mitglied_nummern()
{
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    QCOMPARE(f->liste().size(), size_t(0));
    QTest::mouseClick(f->btn_neu, Qt::LeftButton);
    QCOMPARE(f->ed_mitnummer->text(), QStringLiteral("1"));
    // A new member is given an exit date 36500 days ahead.
    QCOMPARE(f->ed_austritt->text(), QDate(2026, 12, 16).addDays(36500).toString("dd.MM.yyyy"));
    QTest::keyClicks(f->ed_nachname, "Erste");
    QTest::mouseClick(f->btn_uebernehmen, Qt::LeftButton);
    // The second argument puts the messages into the test log, so a refused save shows its reason.
    QVERIFY2(u->dialoge.meldungen.isEmpty(), qPrintable(u->dialoge.meldungen.join('|')));
    QCOMPARE(u->wert("SELECT Nachname FROM Mitglieder WHERE Mitgliedsnummer = 1").toString(), QStringLiteral("Erste"));
    mitglied(10, "Zehn", "Z");
    QVERIFY(f->aktualisieren());
    QTest::mouseClick(f->btn_neu, Qt::LeftButton);
    // The next number is the highest plus one, 10 + 1 = 11. The free numbers from 2 to 9 are not
    // filled.
    QCOMPARE(f->ed_mitnummer->text(), QStringLiteral("11"));
    // Drops the started member 11, so that the next click on the button begins with no open entry.
    f->abbrechen();
    // without automatic numbering the number is typed
    f->cb_mitohne->setChecked(false);
    QTest::mouseClick(f->btn_neu, Qt::LeftButton);
    QVERIFY(f->ed_mitnummer->text().isEmpty());
    QTest::keyClicks(f->ed_nachname, "Ohne");
    QTest::mouseClick(f->btn_uebernehmen, Qt::LeftButton);
    // The refused save leaves the entry open with the surname in it, so typing the number is
    // enough to complete the same member.
    QCOMPARE(u->dialoge.meldungen.size(), 1); // the number is missing
    QTest::keyClicks(f->ed_mitnummer, "7");
    QTest::mouseClick(f->btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(u->wert("SELECT Nachname FROM Mitglieder WHERE Mitgliedsnummer = 7").toString(), QStringLiteral("Ohne"));
    // The saved member stays the current one, although 7 sorts between 1 and 10.
    QCOMPARE(f->aktuelles_mitglied()->Mitgliedsnummer, 7);
    f->cb_mitohne->setChecked(true);
}

void tst_frm_mitglieder::abo_abgelehnt_bleibt_offen()
{
    mitglied(1, "Abo", "A");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    f->cb_aboaktiv->click();
    f->ed_rabatt->setValue(5);
    // An active subscription together with a discount is refused. The record is left alone and the
    // entry stays open for correction.
    QTest::mouseClick(f->btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QCOMPARE(u->dialoge.meldungen[0].split('\n').size(), 4);
    QVERIFY(f->geaendert_offen());
    QCOMPARE(f->ed_rabatt->value(), 5.0); // the user's values stay
    QCOMPARE(u->wert("SELECT ABOaktiv FROM Mitglieder").toInt(), 0);
    f->ed_rabatt->setValue(0);
    QTest::mouseClick(f->btn_uebernehmen, Qt::LeftButton);
    // Still one message, the one from the first attempt: without the discount the same entry is
    // accepted.
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QCOMPARE(u->wert("SELECT ABOaktiv FROM Mitglieder").toInt(), 1);
}

void tst_frm_mitglieder::schliessen_mit_abgelehnter_aenderung()
{
    mitglied(1, "Abo", "A");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    f->cb_aboaktiv->click();
    f->ed_rabatt->setValue(5);
    f->close(); // the save is refused: the changes are dropped and the window closes
    QVERIFY(!f->isVisible());
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QVERIFY(!f->geaendert_offen());
    // The sum is 0 only if neither the subscription nor the discount was stored, as neither can be
    // negative here.
    QCOMPARE(u->wert("SELECT ABOaktiv + Rabatt FROM Mitglieder").toDouble(), 0.0);
    // a change that can be saved is saved on closing
    f->show();
    f->ed_ort->clear();
    QTest::keyClicks(f->ed_ort, "Wien");
    f->close();
    QCOMPARE(u->wert("SELECT Ort FROM Mitglieder").toString(), QStringLiteral("Wien"));
}

void tst_frm_mitglieder::austritt_geleert()
{
    mitglied(1, "Leer", "L");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    f->ed_austritt->clear();
    // clear() does not make QLineEdit emit textEdited, but a key stroke does. The space gives the
    // field a real edit before it is emptied.
    QTest::keyClicks(f->ed_austritt, " ");
    f->ed_austritt->clear();
    QVERIFY(f->geaendert_offen());
    QVERIFY(f->anwenden());
    // An empty exit date is replaced by the same 36500 days from today that a new member gets.
    QCOMPARE(u->wert("SELECT Austritt FROM Mitglieder").toDouble(), heute() + 36500);
    // a date that is not one is refused, not stored as something else
    QTest::keyClicks(f->ed_geburtsdatum, "31.02.1990");
    QVERIFY(!f->anwenden());
    // The message has to name the field, so that the user knows which date was refused.
    QVERIFY(u->dialoge.meldungen.last().contains("Geburtsdatum"));
}

void tst_frm_mitglieder::farben()
{
    // These are the edges of the colour rule: ending today is yellow, one day past is red, and 8
    // days ahead has no colour. The rows are expected by member number; by surname Achttage would
    // come first.
    mitglied(1, "Heute", "H", 0);
    mitglied(2, "Gestern", "G", -1);
    mitglied(3, "Achttage", "A", 8);
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    auto* m = qobject_cast<QStandardItemModel*>(f->dgr_ueberblick->model());
    QCOMPARE(m->item(0, 1)->background().color(), QColor(Qt::yellow));
    QCOMPARE(m->item(1, 1)->background().color(), QColor(Qt::red));
    // A cell without a background has the brush style NoBrush. Its colour alone would not tell
    // that from a cell painted black.
    QCOMPARE(m->item(2, 1)->background().style(), Qt::NoBrush);
}

void tst_frm_mitglieder::suche_meier()
{
    mitglied(1, "Meier", "Anna");
    mitglied(2, "Meierhofer", "Ben");
    mitglied(3, "meier", "Cem");
    mitglied(4, "Meier", "Dora", 365, "Wien");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    QTest::keyClicks(f->EditNNam, "Meier");
    QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    // Only the whole surname in the same case matches: Anna and Dora are found, Meierhofer and the
    // lower-case meier are not.
    QCOMPARE(f->dgr_ueberblick->model()->rowCount(), 2);
    QCOMPARE(f->ed_vorname->text(), QStringLiteral("Anna"));
    // The surname is still in its field, so both conditions apply together and only Dora is left.
    QTest::keyClicks(f->EditOrt, "Wien");
    QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    QCOMPARE(f->dgr_ueberblick->model()->rowCount(), 1);
    QCOMPARE(f->ed_vorname->text(), QStringLiteral("Dora"));
    // Ends the search and brings back all four members.
    QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
    QCOMPARE(f->dgr_ueberblick->model()->rowCount(), 4);
}

void tst_frm_mitglieder::bild_aus_ordner_data()
{
    QTest::addColumn<QString>("ordner");
    // True where only the file name is stored because the picture lies in the Pictures folder. For
    // other folders the full path is stored.
    QTest::addColumn<bool>("nur_name");
    QTest::newRow("Pictures") << "Pictures" << true;
    QTest::newRow("elsewhere") << "Fotos" << false;
}

void tst_frm_mitglieder::bild_aus_ordner()
{
    QFETCH(QString, ordner);
    QFETCH(bool, nur_name);
    mitglied(1, "Bild", "B");
    QDir(u->ordner()).mkpath(ordner);
    const QString datei = QDir(u->ordner()).filePath(ordner + "/anna.bmp");
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    QVERIFY(bild.save(datei, "BMP"));
    f = std::make_unique<Tfrm_mitglieder>();
    f->datei_oeffnen = [&](const QString&, const QString& start, const QString&) {
        // A failing QCOMPARE does a plain return, which a function returning a QString cannot
        // have. The inner lambda returns nothing and so makes the check possible here.
        [&] { QCOMPARE(QDir(start).absolutePath(), QDir(u->ordner()).filePath("Pictures")); }();
        return datei;
    };
    f->show();
    f->bild_waehlen();
    QVERIFY(f->geaendert_offen());
    QVERIFY(!f->im_bild->pixmap().isNull());
    // Until this call the chosen picture is only an open change in the window.
    QVERIFY(f->anwenden());
    QCOMPARE(u->wert("SELECT Bildpfad FROM Mitglieder").toString(), nur_name ? QStringLiteral("anna.bmp") : datei);
}

void tst_frm_mitglieder::loeschen_mit_monatsrabatt()
{
    mitglied(6, "Sechs", "S");
    mitglied(7, "Sieben", "S");
    // Two rows for member 7 and one for member 6, so the test can tell deleting the member's rows
    // from emptying the table.
    u->sql("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (7, 60, 46000), (7, 30, 46001), (6, 5, 46001)");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    // The index counts from 0 in the list, so 1 is member 7.
    QVERIFY(f->gehe_zu(1));
    // The answer has to be queued before the click, because the question is asked while the click
    // is handled. The first is no, the second yes.
    u->dialoge.antworten.enqueue(false);
    QTest::mouseClick(f->btn_loeschen, Qt::LeftButton);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Mitglieder").toInt(), 2);
    u->dialoge.antworten.enqueue(true);
    QTest::mouseClick(f->btn_loeschen, Qt::LeftButton);
    QCOMPARE(u->dialoge.fragen.size(), 2);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Mitglieder WHERE Mitgliedsnummer = 7").toInt(), 0);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = 7").toInt(), 0);
    // What is left is the row of member 6.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 1);
}

void tst_frm_mitglieder::export_csv_und_xlsx()
{
    // The first name contains the CSV separator, so it must be written in quotes to stay one
    // field.
    mitglied(1, "Meier", "Anna; die Erste");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    QString ziel = QDir(u->ordner()).filePath("mitglieder.csv");
    // ziel is captured by reference, so assigning a new name below steers the next export.
    f->datei_speichern = [&](const QString&, const QString&, const QString&) { return ziel; };
    QVERIFY(f->exportieren());
    QFile csv(ziel);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // One heading line and one member.
    QCOMPARE(zeilen.size(), 2);
    QVERIFY(zeilen[1].startsWith("1;Meier;\"Anna; die Erste\";Graz"));
    // The same call now writes a workbook; only the file name has changed.
    ziel = QDir(u->ordner()).filePath("mitglieder.xlsx");
    QVERIFY(f->exportieren());
    QVERIFY(QFile(ziel).size() > 1000);
    // cancelled: nothing written, nothing said
    ziel.clear();
    QVERIFY(!f->exportieren());
    QVERIFY(u->dialoge.meldungen.isEmpty());
}

void tst_frm_mitglieder::foto_von_sane()
{
    // Set up before the window is used, so that the camera button finds the test device. It lasts
    // until the end of this test.
    TSaneUmgebung sane;
    sprache_schreiben(0);
    mitglied(1, "Meier", "Anna");
    mitglied(2, "Berger", "Bernd", 3, "Linz");
    mitglied(3, "Huber", "Clara", -20, "Wien");
    f = std::make_unique<Tfrm_mitglieder>();
    f->sprache_anwenden(0);
    int angeboten = 0;
    // Stands in for the device choice: notes how many devices were offered and takes the first.
    f->geraet_waehlen = [&](const std::vector<TFotogeraet>& g) -> std::optional<int> {
        angeboten = int(g.size());
        return 0;
    };
    f->show();
    // Emptied first, so that a picture found afterwards must come from the capture.
    f->im_bild->clear();
    QTest::mouseClick(f->btn_camera, Qt::LeftButton);
    QVERIFY2(u->dialoge.meldungen.isEmpty(), qPrintable(u->dialoge.meldungen.join('|')));
    QCOMPARE(angeboten, 1);
    const QString datei = QDir(u->ordner()).filePath("Pictures/MeierAnna.bmp");
    QVERIFY(QFile::exists(datei));
    QVERIFY(!f->im_bild->pixmap().isNull());
    QCOMPARE(u->wert("SELECT Bildpfad FROM Mitglieder").toString(), QStringLiteral("MeierAnna.bmp"));
    // The photo's file name is stored at once and leaves no open change behind.
    QVERIFY(!f->geaendert_offen());
    // shown again when the member is shown again
    f->im_bild->clear();
    QVERIFY(f->aktualisieren());
    f->gehe_zu(0);
    if (const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER"); !bilder.isEmpty())
        f->grab().save(bilder + "/frm_mitglieder.png");
}

void tst_frm_mitglieder::foto_ohne_geraet()
{
    TSaneUmgebung sane;
    sane.ohne_geraete();
    mitglied(1, "Meier", "Anna");
    f = std::make_unique<Tfrm_mitglieder>();
    f->show();
    f->ed_nachname->clear();
    QTest::mouseClick(f->btn_camera, Qt::LeftButton);
    // The name is checked before the device, since the file name is built from it. value() gives
    // an empty string when there is no message, so the comparison fails without an index error.
    QCOMPARE(u->dialoge.meldungen.value(0), QStringLiteral("You must set the membername before!"));
    QVERIFY(f->aktualisieren()); // the name is shown again
    QTest::mouseClick(f->btn_camera, Qt::LeftButton);
    QCOMPARE(u->dialoge.meldungen.value(1), QStringLiteral("Twain is not installed."));
}

QTEST_MAIN(tst_frm_mitglieder)
#include "tst_frm_mitglieder.moc"
