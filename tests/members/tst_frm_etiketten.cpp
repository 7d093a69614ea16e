/*
 * Fills a database with six members, opens the label window on it and checks the sheets it builds,
 * its preview and its PDF output. Each test starts with a new database and window from init(). The
 * window's hooks for the preview and the PDF file name are replaced, so a button click runs
 * through to its result without a dialog waiting for a user. Sheets are also built directly with
 * bogen_erstellen() to check the page count, the label places and the head distance.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/dienste.h"
#include "members/frm_etiketten.h"
#include "testhilfe/testhilfe.h"

// The label window: several members on a sheet, a single label with and
// without head distance, and nothing printed without a member.
class tst_frm_etiketten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fuenf_mitglieder();
    void einzeletikett_ohne_nummer_data();
    void einzeletikett_ohne_nummer();
    void einzeletikett_kopfabstand();

private:
    std::unique_ptr<TTestumgebung> u;
    std::unique_ptr<Tfrm_etiketten> f;
    // Counts the calls of the preview hook, so that a test can tell a shown preview from a refused
    // one.
    int gezeigt = 0;
    std::unique_ptr<TEtikettenbogen> letzter;
};

void tst_frm_etiketten::init()
{
    u = std::make_unique<TTestumgebung>();
    sprache_schreiben(0);
    const char* namen[][6] = {
        {"1", "Berger", "Anna", "Hauptplatz", "3", "Graz"},     {"2", "Auer", "Bernd", "Ringstrasse", "12", "Wien"},
        {"3", "Huber", "Clara", "Am Bach", "7a", "Linz"},        {"4", "Gruber", "Dieter", "Lindenweg", "1", "Salzburg"},
        {"5", "Müller", "Eva", "Schulgasse", "22", "Innsbruck"}, {"6", "Wagner", "Franz", "Feldweg", "9", "Villach"}};
    for (const auto& n : namen)
        u->sql(QStringLiteral("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Strasse, Hausnummer, PLZ, Ort, "
                              "Austritt) VALUES (%1, '%2', '%3', '%4', '%5', '%6', '%7', 99999)")
                   .arg(QString::fromUtf8(n[0]), QString::fromUtf8(n[1]), QString::fromUtf8(n[2]),
                        QString::fromUtf8(n[3]), QString::fromUtf8(n[4]), QStringLiteral("80%1").arg(n[0]),
                        QString::fromUtf8(n[5])));
    f = std::make_unique<Tfrm_etiketten>();
    f->sprache_anwenden(0);
    gezeigt = 0;
    // Takes the place of the real preview and only counts.
    f->vorschau_zeigen = [this](TBericht&) { ++gezeigt; };
    f->show();
}

void tst_frm_etiketten::cleanup()
{
    // The window goes before the database environment it was opened on.
    f.reset();
    u.reset();
}

void tst_frm_etiketten::fuenf_mitglieder()
{
    QVERIFY(!f->cb_mitrand->isEnabled()); // manual choice: no head distance switch
    // The list is sorted by surname, not by number: Auer, Berger, Gruber, Huber, Müller, Wagner.
    QCOMPARE(f->gr_mitglieder->item(0, 1)->text(), QStringLiteral("Auer"));
    // Row 3 is left out so that the selection has a gap. The count of 5 further down shows that
    // each selectRow() adds to the selection instead of replacing it.
    for (int r : {0, 1, 2, 4, 5})
        f->gr_mitglieder->selectRow(r);
    const auto bogen = f->bogen_erstellen();
    QVERIFY(bogen);
    QCOMPARE(bogen->seitenanzahl(), 1);
    // Places count from 0 with two labels to a row, so the fifth label, index 4, is in row 4 / 2 =
    // 2 and column 4 % 2 = 0 of page 0.
    QCOMPARE(bogen->platz(4), (TEtikettenplatz{0, 2, 0})); // three rows, the last one half
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Mitgliedertemp").toInt(), 5);
    QTest::mouseClick(f->btn_vorschau, Qt::LeftButton);
    QCOMPARE(gezeigt, 1);
    // the sheet as PDF, written only where the user chose
    const QString pdf = QDir(u->ordner()).filePath("etiketten.pdf");
    f->pdf_datei = [&] { return pdf; };
    QTest::mouseClick(f->btn_pdf, Qt::LeftButton);
    QVERIFY(QFile(pdf).size() > 1000);
    if (const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER"); !bilder.isEmpty()) {
        // QFile::copy() does not overwrite, so a file left by an earlier run has to go first.
        QFile::remove(bilder + "/mitgliederetiketten.pdf");
        QFile::copy(pdf, bilder + "/mitgliederetiketten.pdf");
        f->grab().save(bilder + "/frm_etiketten.png");
    }
}

void tst_frm_etiketten::einzeletikett_ohne_nummer_data()
{
    // Three inputs that lead to no member, each expected to end in the same message and no
    // preview.
    QTest::addColumn<QString>("nummer");
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "12a";
    QTest::newRow("no such member") << "77";
}

void tst_frm_etiketten::einzeletikett_ohne_nummer()
{
    QFETCH(QString, nummer);
    f->rb_einzel->setChecked(true);
    f->ed_nummer->setText(nummer);
    QTest::mouseClick(f->btn_vorschau, Qt::LeftButton);
    QCOMPARE(gezeigt, 0);
    QCOMPARE(u->dialoge.meldungen, QStringList{"Kein Mitglied ausgewählt !"});
}

void tst_frm_etiketten::einzeletikett_kopfabstand()
{
    f->rb_einzel->setChecked(true);
    QVERIFY(f->cb_mitrand->isEnabled());
    // visualItemRect() gives viewport coordinates, so the click has to go to the viewport and not
    // to the table itself.
    const QRect zelle = f->gr_mitglieder->visualItemRect(f->gr_mitglieder->item(3, 0));
    QTest::mouseClick(f->gr_mitglieder->viewport(), Qt::LeftButton, {}, zelle.center());
    QCOMPARE(f->ed_nummer->text(), QStringLiteral("3")); // Huber
    auto mit = f->bogen_erstellen();
    QVERIFY(mit);
    // The head distance switch has not been touched yet, so 12 mm is the result of its initial
    // state.
    QCOMPARE(mit->etikett_mm(0).top(), 12.0);
    f->cb_mitrand->setChecked(false);
    auto ohne = f->bogen_erstellen();
    QCOMPARE(ohne->etikett_mm(0).top(), 0.0);
    QCOMPARE(ohne->seitenlayout().margins(QPageLayout::Millimeter).top(), 0.0);
    // With empty member data the first text is still the heading, taken from the head field as the
    // window filled it.
    QCOMPARE(TEtikettenbogen::etikett_texte({}, f->ed_head->text(), f->ed_bezeichnung->text()).at(0),
             QStringLiteral("Membercard"));
}

QTEST_MAIN(tst_frm_etiketten)
#include "tst_frm_etiketten.moc"
