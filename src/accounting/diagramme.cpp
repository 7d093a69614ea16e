/*
 * Finds the chart module's file, opens it on first use, calls its exported maker function and
 * hands out that same object from then on.
 */
#include "accounting/diagramme.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/spaetbibliothek.h"

namespace {
constexpr const char* modulname = "libcuebrix_diagramme.so";
}

const TDiagrammbauer& diagrammbauer()
{
    // Runs once even if several threads call at the same time; if it throws, the next call tries
    // again.
    static const TDiagrammbauer* bauer = [] {
        // next to the program; tests and tools find it where the build put it
        QString datei = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(modulname);
#ifdef CUEBRIX_MODULORDNER
        if (!QFileInfo::exists(datei))
            datei = QStringLiteral(CUEBRIX_MODULORDNER "/") + QLatin1String(modulname);
#endif
        using TBauerholen = const TDiagrammbauer* (*)();
        // Kept in a variable because constData() points into it during the call below.
        const QByteArray pfad = datei.toLocal8Bit();
        return reinterpret_cast<TBauerholen>(spaete_funktion(pfad.constData(), "cuebrix_diagrammbauer"))();
    }();
    return *bauer;
}
