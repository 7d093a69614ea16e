// Writes the English lists of every window into a language file: the base
// of "cx_english.ini" and of the files translators start from.
//   cuebrix_sprachvorlage <file.ini>
#include <QApplication>
#include <QFile>
#include <QTextStream>

#include "alle_sprachfenster.h"
#include "core/uebersetzung.h"
#include "testhilfe/testhilfe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: cuebrix_sprachvorlage <file.ini>\n";
        return 2;
    }
    const QString ziel = QString::fromLocal8Bit(argv[1]);
    QFile::remove(ziel);
    TTestumgebung umgebung;
    TAlleSprachfenster alle;
    for (TSprachfenster* f : alle.fenster()) {
        const TFenstertexte& t = f->texte();
        for (const QString& liste : t.gespeicherte_listen) {
            // captions keep their access keys
            const QStringList zeilen = englische_zeilen(t, liste);
            if (!sprachdatei_liste_schreiben(ziel, t.klasse, liste, zeilen)) {
                QTextStream(stderr) << "cannot write " << ziel << "\n";
                return 1;
            }
        }
    }
    return 0;
}
