// Pictures of the article and stock windows with a small sample hall, for
// docs/ and for comparing the screens before and after a change:
//   QT_QPA_PLATFORM=offscreen articles_bildschirmfotos <folder>
#include <QApplication>
#include <QDir>
#include <QTableView>

#include "articles/frm_artikeldaten.h"
#include "articles/frm_inventar.h"
#include "testhilfe/testhilfe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    testregistry_umlenken();
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Bild, Anzeige) VALUES "
          "(10, 'Bier', 1, 0), (20, 'Snacks', 3, 2), (30, 'Alkoholfrei', 0, 0)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, Einheit, MWST, "
          "Anzeige, Rabattfaehig) VALUES (10, 'Pils', 10, 3.2, '0,3 l', 'A', 0, 1), (20, 'Chips', 20, 1.5, '', 'B', 2, 0), "
          "(35, 'Weizen', 10, 3.8, '0,5 l', 'A', 1, 0), (40, 'Radler', 10, 3.4, '0,5 l', 'A', 0, 1)");
    u.sql("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Datum, Lagerbestand, Wert, Lagerverwalten, Beschreibung) "
          "VALUES (20, 'Chips', 'Snacks', 46000, 40, 1.2, 1, 'Karton'), (5, 'Queue', 'Zubehör', 46001, 4, 89, 0, ''), "
          "(7, 'Kreide', 'Zubehör', 0, 100, 0.5, 0, 'blau')");
    {
        Tfrm_artikeldaten f;
        f.show();
        app.processEvents();
        f.grab().save(ziel + QStringLiteral("/frm_artikeldaten.png"));
        f.close();
    }
    {
        Tfrm_inventar f;
        f.show();
        app.processEvents();
        f.grab().save(ziel + QStringLiteral("/frm_inventar.png"));
        f.close();
    }
    return 0;
}
