// Pictures of the article and stock windows with a sample hall, for docs/
// and for comparing the screens before and after a change:
//   QT_QPA_PLATFORM=offscreen articles_bildschirmfotos <folder>
// writes frm_artikeldaten.png (German) and inventar_fenster.png (English).
#include <QApplication>
#include <QDir>

#include "articles/frm_artikeldaten.h"
#include "articles/frm_inventar.h"
#include "core/dienste.h"
#include "core/datum.h"
#include "testhilfe/testhilfe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current directory. Nothing here creates the
    // folder, so it must exist.
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    testregistry_umlenken();
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Bild, Anzeige) VALUES "
          "(0, 'Alkoholfreie Getränke', 0, 0), (10, 'Bier', 1, 0), (20, 'Kaffee & Tee', 2, 0), "
          "(30, 'Snacks', 3, 0), (40, 'Eis', 4, 1), (50, 'Billardzubehör', 15, 2)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, Einheit, MWST, "
          "Anzeige, Rabattfaehig) VALUES (10, 'Pils', 10, 3.2, '0,3 l', 'A', 0, 1), (20, 'Pils', 10, 4.6, '0,5 l', 'A', 0, 1), "
          "(30, 'Weizen', 10, 4.8, '0,5 l', 'A', 0, 0), (40, 'Radler', 10, 3.9, '0,5 l', 'A', 0, 1), "
          "(50, 'Alkoholfreies Bier', 10, 3.6, '0,33 l', 'A', 0, 0), (60, 'Cola', 0, 2.8, '0,33 l', 'A', 0, 0)");
    // Fixed formulas instead of random values keep the pictures comparable between runs. Numbers
    // run from 2000 to 2029, dates are a week apart, every third row belongs to the kitchen, and
    // the stock wraps at 17: i = 5 gives 15, i = 6 gives 18 % 17 = 1.
    for (int i = 0; i < 30; ++i)
        u.sql(QStringLiteral("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Datum, Lagerbestand, Wert, "
                             "Lagerverwalten) VALUES (%1, 'Artikel %1', '%2', %3, %4, %5, 0)")
                  .arg(2000 + i)
                  .arg(i % 3 == 0 ? QStringLiteral("Küche") : QStringLiteral("Lager"))
                  .arg(zu_tageszahl(QDate(2025, 12, 9).addDays(7 * i)))
                  .arg((3 * i) % 17)
                  .arg(2.5 * i));
    {
        // the shared words of the buttons come from the article window's language
        sprache_schreiben(1);
        Tfrm_artikeldaten woerter;
        woerter.sprache_anwenden(1);
        Tfrm_inventar f;
        f.show();
        // Showing a window only queues part of its work; the pending layout and paint events have
        // to run before the picture is taken.
        app.processEvents();
        f.grab().save(ziel + QStringLiteral("/inventar_fenster.png"));
        f.close();
    }
    {
        // The language is written before the window is constructed, and the scope above has
        // already destroyed the English windows, so the two pictures do not share a window.
        sprache_schreiben(0);
        Tfrm_artikeldaten f;
        f.sprache_anwenden(0);
        f.show();
        f.gehe_zu(1);
        app.processEvents();
        f.grab().save(ziel + QStringLiteral("/frm_artikeldaten.png"));
        f.close();
    }
    return 0;
}
