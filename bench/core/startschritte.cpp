// Where the start-up time goes: the steps of the program's start, in its
// order, each timed on its own (processor and wall clock). Run it on a program
// folder of your choice:
//   CUEBRIX_HOME=<folder> xvfb-run -a bench_startschritte
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "accounting/accounting_ui.h"
#include "articles/articles_ui.h"
#include "core/core_ui.h"
#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/frm_intro.h"
#include "core/frm_main.h"
#include "core/programmordner.h"
#include "core/programmstart.h"
#include "core/programmstil.h"
#include "core/sitzungsbus.h"
#include "core/startvorlauf.h"
#include "floor/floor_ui.h"
#include "floor/spieler_ui.h"
#include "lights/lights_ui.h"
#include "members/members_ui.h"
#include "pricing/pricing_ui.h"
#include "sales/barverkauf_ui.h"
#include "sales/belege_ui.h"
#include "sales/sales_ui.h"
#include "staff/staff_ui.h"

namespace {
// Splits one start into laps: main performs the steps in sequence, and messen prints the wall
// time, processor time and page faults since the last reset before it starts the next lap.
// Whatever runs between two calls of messen is charged to the label of the later one, so a step
// added in between needs a call of its own to show up separately. The order is part of the result,
// because a later step finds what earlier ones have already loaded.
class TSchritte
{
public:
    TSchritte() { neu(); }
    void messen(const char* name)
    {
        // std::clock counts the processor time of the whole process, so with two threads busy for
        // 10 ms this line can show 10 ms Uhr beside 20 ms CPU.
        std::printf("%-40s %8.1f ms Uhr %8.1f ms CPU %6ld Seitenfehler\n", name, double(m_uhr.nsecsElapsed()) / 1e6,
                    double(std::clock() - m_cpu) * 1000.0 / CLOCKS_PER_SEC, seitenfehler() - m_fehler);
        std::fflush(stdout);
        // Reset only after printing and flushing, so the cost of the output falls into no lap.
        neu();
    }

private:
    // page faults of the whole process: on a virtual machine each costs microseconds
    static long seitenfehler()
    {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return r.ru_minflt + r.ru_majflt;
    }
    void neu()
    {
        m_uhr.restart();
        m_cpu = std::clock();
        m_fehler = seitenfehler();
    }
    QElapsedTimer m_uhr;
    std::clock_t m_cpu = 0;
    long m_fehler = 0;
};
}

int main(int argc, char** argv)
{
    // Created first, so the lap "QApplication" also holds the work of the lines above the
    // application object.
    TSchritte s;
    sitzungsbus_vorbereiten();
    TStartvorlauf vorlauf;
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ORVANTIX"));
    QApplication::setApplicationName(QStringLiteral("Cuebrix"));
    // QApplication takes ownership of the style and deletes it.
    QApplication::setStyle(new TProgrammstil);
    s.messen("QApplication");
    TStilleDialoge still;
    dialoge_setzen(&still);
    TProgrammstart start(programmordner());
    if (!start.vor_den_fenstern()) {
        // A start can fail without abbruch() being set; "?" is printed then.
        std::fprintf(stderr, "%s\n", start.abbruch() ? qPrintable(start.abbruch()->ergebnis.datum(0)) : "?");
        return 1;
    }
    s.messen("Instanz, Datenbank (vor_den_fenstern)");
    vorlauf.abwarten();
    s.messen("Vorlauf abgewartet");
    {
        // what any window with text pays once: the fonts of the system
        QFont f(QStringLiteral("DejaVu Sans"));
        // The width is thrown away; asking for it makes Qt load the font here and not in the
        // painting lap.
        QFontMetrics(f).horizontalAdvance(QStringLiteral("Cuebrix"));
    }
    s.messen("Schriften geladen");
    {
        QPixmap p(849, 84);
        // Declared after the pixmap, so the painter is destroyed first and ends its painting while
        // the pixmap still exists.
        QPainter maler(&p);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.drawText(QRect(0, 0, 400, 60), QStringLiteral("CUEBRIX"));
    }
    s.messen("erstes Malen in ein Bild");
    // On the heap, so that its destruction can be timed as a lap of its own.
    auto* frm_main = new Tfrm_main;
    frm_main->programmstart_setzen(&start);
    s.messen("Tfrm_main");
    Tfrm_intro frm_intro;
    frm_intro.sprache_waehlen();
    frm_intro.zeigen();
    // There is no app.exec() here; pending show and paint events are handled only in calls like
    // this one.
    QApplication::processEvents();
    s.messen("frm_intro gezeigt");
    core_fenster_anmelden();
    s.messen("core_fenster_anmelden");
    articles_fenster_anmelden();
    s.messen("articles_fenster_anmelden");
    pricing_fenster_anmelden();
    s.messen("pricing_fenster_anmelden");
    lights_fenster_anmelden();
    s.messen("lights_fenster_anmelden");
    floor_fenster_anmelden();
    s.messen("floor_fenster_anmelden");
    spieler_fenster_anmelden();
    s.messen("spieler_fenster_anmelden");
    members_fenster_anmelden();
    s.messen("members_fenster_anmelden");
    staff_fenster_anmelden();
    s.messen("staff_fenster_anmelden");
    sales_fenster_anmelden();
    s.messen("sales_fenster_anmelden");
    barverkauf_anmelden();
    belege_anmelden();
    s.messen("barverkauf, belege");
    accounting_fenster_anmelden();
    s.messen("accounting_fenster_anmelden");
    frm_main->befehle_freigeben();
    frm_intro.hide();
    s.messen("befehle_freigeben");
    frm_main->show();
    QApplication::processEvents();
    // the first show runs the steps the first picture needs, then paints
    s.messen("frm_main gezeigt, erste Schritte");
    QApplication::processEvents();
    // after the first paint: damaged-pages check, housekeeping, light
    s.messen("nach dem ersten Bild");
    // Deleted by hand while start, whose address it was given, and the application still exist.
    delete frm_main;
    s.messen("Ende (Aufräumen abwarten)");
    return 0;
}
