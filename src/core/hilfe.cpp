/*
 * Opens the help file from the program folder in the system's viewer; when the file is absent or
 * the viewer cannot be started, one message in the user's language names the full path.
 */
#include "core/hilfe.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/programmordner.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void hilfe_zeigen(int)
{
    const QString datei = programmpfad(QStringLiteral("Cuebrix.chm"));
    if (QFileInfo::exists(datei) && QDesktopServices::openUrl(QUrl::fromLocalFile(datei)))
        return;
    dialoge().meldung(dt_en(sprache_lesen(), QStringLiteral("Die Hilfedatei fehlt oder kann nicht angezeigt werden:"),
                            QStringLiteral("The help file is missing or cannot be shown:"))
                      + QStringLiteral("\n") + QDir::toNativeSeparators(datei));
}
