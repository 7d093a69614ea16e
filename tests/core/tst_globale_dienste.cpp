// Devices, hooks and registers installed by one test are gone in the next:
// a hook that captured a finished test's locals can never be called.
#include <QTest>
#include <memory>

#include "core/fensterregister.h"
#include "core/programmwerte.h"
#include "core/spaetbibliothek.h"
#include "core/rechte.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "floor/vermietung.h"
#include "sales/bondruck.h"
#include "testhilfe/testhilfe.h"

namespace {
// Stands in for a real light device, so that the second test can tell by its type whether it is
// still installed.
class TZaehlendesLicht : public TLichtgeraet
{
public:
    void licht_ein(int) override { ++ein; }
    void licht_aus(int) override {}
    int ein = 0;
};
}

// The first two slots belong together and depend on Qt Test running slots in the order of
// declaration: one fills the global registers, the next looks for leftovers. Run alone, the second
// would prove nothing.
class tst_globale_dienste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void erster_test_installiert();
    void zweiter_test_findet_nichts();
    void fenster_das_nicht_entsteht();
};

void tst_globale_dienste::erster_test_installiert()
{
    TTestumgebung u;
    int aufrufe = 0; // dies with this test
    fensterregister().anmelden(QStringLiteral("frm_probe"), [&aufrufe](QWidget*) { ++aufrufe; });
    fensterregister().anmelden_tisch(QStringLiteral("frm_probetisch"), [&aufrufe](QWidget*, int) { ++aufrufe; });
    // Static, because the global light service keeps a pointer to it beyond the end of this
    // function's other locals.
    static TZaehlendesLicht licht;
    lichtgeraet_setzen(&licht);
    lichtautomatik_setzen(true);
    startbon_drucker_setzen([&aufrufe](int) { ++aufrufe; });
    // These rights and the currency below are set away from the values the next test expects, so a
    // missing reset would show there.
    aktuelle_rechte().recht[size_t(TRecht::Abrechnung)] = false;
    aktuelle_rechte().administrator = false;
    aktuelle_rechte().recht[size_t(TRecht::Archiv)] = false;
    programmwerte().waehrung = QStringLiteral("CHF");
    QVERIFY(fensterregister().oeffnen(QStringLiteral("frm_probe"), nullptr));
    QCOMPARE(aufrufe, 1);
}

void tst_globale_dienste::zweiter_test_findet_nichts()
{
    TTestumgebung u;
    QVERIFY(!fensterregister().vorhanden(QStringLiteral("frm_probe")));
    QVERIFY(!fensterregister().oeffnen(QStringLiteral("frm_probe"), nullptr));
    QVERIFY(!fensterregister().oeffnen_tisch(QStringLiteral("frm_probetisch"), nullptr, 1));
    // TKeinLichtgeraet is the device in place when none has been installed.
    QVERIFY(dynamic_cast<TKeinLichtgeraet*>(&lichtgeraet()) != nullptr);
    QVERIFY(!lichtautomatik_an());
    QVERIFY(hat_recht(TRecht::Abrechnung));
    QVERIFY(hat_recht(TRecht::Archiv));
    QCOMPARE(programmwerte().waehrung, QStringLiteral("EUR"));
    // The record is back at its defaults here, so the option is set again before the call.
    programmwerte().optionen.cb_printbegincard = true;
    startbon_wenn_gewuenscht(1); // would call into the first test's dead frame
}

void tst_globale_dienste::fenster_das_nicht_entsteht()
{
    // a window whose module is missing is reported; the caller goes on
    TTestumgebung u;
    TVorgegebeneDialoge antworten;
    dialoge_setzen(&antworten);
    fensterregister().anmelden(QStringLiteral("frm_probe"),
                               [](QWidget*) { throw TBibliotheksfehler("libprobe.so: cannot open"); });
    // Throws a different exception type than the opener above; the register has to catch both.
    fensterregister().anmelden_tisch(QStringLiteral("frm_probetisch"), [](QWidget*, int) {
        throw TDatenbankfehler(QStringLiteral("no such table: Tische"));
    });
    // True means that the name is registered, not that a window came up: the opener throws and the
    // result is still true, whereas an unknown name gives false in the test before.
    QVERIFY(fensterregister().oeffnen(QStringLiteral("frm_probe"), nullptr));
    QVERIFY(fensterregister().oeffnen_tisch(QStringLiteral("frm_probetisch"), nullptr, 3));
    // One message per failed window, in the order of the calls above.
    QCOMPARE(antworten.meldungen.size(), 2);
    QVERIFY(antworten.meldungen[0].contains(QStringLiteral("libprobe.so")));
    QVERIFY(antworten.meldungen[1].contains(QStringLiteral("Tische")));
}

QTEST_MAIN(tst_globale_dienste)
#include "tst_globale_dienste.moc"
