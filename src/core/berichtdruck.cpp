/*
 * Turns the names in a print order into Qt printer settings and sends a report to paper or to the
 * preview. The three entry points take the same path: drucker_waehlen picks the printer,
 * drucker_einrichten applies paper, margins, bin and copies, and bericht_ausgeben draws. The
 * printer has to be chosen first, because the paper names are looked up among its sizes. Direct
 * printing stops when the printer is not found, while the dialog and the preview carry on.
 */
#include "core/berichtdruck.h"
#include "core/bericht.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>

namespace {
// Blank text and the given keyword, in any case and with spaces around it, both count as no choice
// made.
bool ohne_wahl(const QString& name, const QString& wort)
{
    return name.trimmed().isEmpty() || name.trimmed().compare(wort, Qt::CaseInsensitive) == 0;
}

// The table of these pairs feeds both schacht_namen and schacht_finden, so a bin offered in the
// list can also be found again by its name.
struct TSchacht
{
    const char* name;
    QPrinter::PaperSource quelle;
};

// The bins a print job can ask for by name through the print system.
const TSchacht schaechte[] = {
    {"Upper", QPrinter::Upper},
    {"Lower", QPrinter::Lower},
    {"Middle", QPrinter::Middle},
    {"Manual", QPrinter::Manual},
    {"Envelope", QPrinter::Envelope},
    {"EnvelopeManual", QPrinter::EnvelopeManual},
    {"Tractor", QPrinter::Tractor},
    {"SmallFormat", QPrinter::SmallFormat},
    {"LargeFormat", QPrinter::LargeFormat},
    {"LargeCapacity", QPrinter::LargeCapacity},
    {"Cassette", QPrinter::Cassette},
    {"FormSource", QPrinter::FormSource},
    {"OnlyOne", QPrinter::OnlyOne},
};
}

QStringList drucker_namen()
{
    return QPrinterInfo::availablePrinterNames();
}

QStringList papier_namen(const QString& drucker)
{
    // papier_eigen comes first and stands for the report's own paper. An unknown printer has no
    // page sizes, so the list then holds this entry alone.
    QStringList namen{papier_eigen};
    const QPrinterInfo info = ohne_wahl(drucker, drucker_standard) ? QPrinterInfo::defaultPrinter()
                                                                    : QPrinterInfo::printerInfo(drucker);
    for (const QPageSize& s : info.supportedPageSizes())
        if (!namen.contains(s.name()))
            namen << s.name();
    return namen;
}

QStringList schacht_namen()
{
    QStringList namen{schacht_standard};
    for (const TSchacht& s : schaechte)
        namen << QString::fromLatin1(s.name);
    return namen;
}

// Searches the printer's own sizes before the standard ones of Qt, so a size defined by the driver
// wins when names collide. Both the display name and the key are compared, ignoring case; nullopt
// means an empty or unknown name.
std::optional<QPageSize> papier_finden(const QString& name, const QList<QPageSize>& angebot)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    const auto passt = [&n](const QPageSize& s) {
        return s.name().compare(n, Qt::CaseInsensitive) == 0 || s.key().compare(n, Qt::CaseInsensitive) == 0;
    };
    for (const QPageSize& s : angebot)
        if (passt(s))
            return s;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize s{QPageSize::PageSizeId(id)};
        // Custom is skipped because it has no dimensions of its own.
        if (s.id() != QPageSize::Custom && passt(s))
            return s;
    }
    return std::nullopt;
}

// Three results: Auto when no bin is chosen or "Auto" is asked for, the bin for a known name, and
// nullopt for an unknown one. On nullopt drucker_einrichten leaves the paper source untouched.
std::optional<QPrinter::PaperSource> schacht_finden(const QString& name)
{
    if (ohne_wahl(name, schacht_standard) || name.trimmed().compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0)
        return QPrinter::Auto;
    for (const TSchacht& s : schaechte)
        if (name.trimmed().compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return s.quelle;
    return std::nullopt;
}

bool drucker_waehlen(QPrinter& drucker, const QString& name, QString* fehler)
{
    const QPrinterInfo info =
        ohne_wahl(name, drucker_standard) ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    // Null when the named printer does not exist or no default printer is set up. The printer
    // object is then left unchanged, and the message tells the two cases apart.
    if (info.isNull()) {
        if (fehler)
            *fehler = ohne_wahl(name, drucker_standard) ? QStringLiteral("No printer installed")
                                                         : QStringLiteral("Printer \"%1\" not found").arg(name);
        return false;
    }
    drucker.setPrinterName(info.printerName());
    return true;
}

void drucker_einrichten(QPrinter& drucker, const TBericht& bericht, const TDruckauftrag& auftrag)
{
    QPageLayout layout = bericht.seitenlayout();
    // Comes first so that the margins read and set below are millimetres, whatever unit the
    // report's layout uses.
    layout.setUnits(QPageLayout::Millimeter);
    if (!ohne_wahl(auftrag.papier, papier_eigen)) {
        // Asks the printer already set in drucker, which is why drucker_waehlen has to run before
        // this.
        const QPrinterInfo info(drucker);
        // An unknown paper name keeps the report's own paper.
        if (const auto papier = papier_finden(auftrag.papier, info.supportedPageSizes()))
            layout.setPageSize(*papier, layout.margins());
    }
    if (auftrag.raender_mm) {
        // The second argument of setPageSize above makes the report's margins the minimum of the
        // new paper. Without this reset, an order for 5 mm on a report with 15 mm would be refused
        // by setMargins.
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(*auftrag.raender_mm);
    }
    if (!drucker.setPageLayout(layout)) {
        // The printer may not reach that close to the edge; keep its minimum then.
        drucker.setPageSize(layout.pageSize());
        // Size, orientation and margins are set one by one, so margins the printer refuses do not
        // cost the paper or the orientation.
        drucker.setPageOrientation(layout.orientation());
        drucker.setPageMargins(layout.margins(), QPageLayout::Millimeter);
    }
    if (const auto schacht = schacht_finden(auftrag.schacht))
        drucker.setPaperSource(*schacht);
    // A count of 0 or less still prints one copy.
    drucker.setCopyCount(qMax(1, auftrag.kopien));
    drucker.setDocName(bericht.titel());
}

int bericht_drucken(TBericht& bericht, const TDruckauftrag& auftrag, QString* fehler)
{
    QPrinter drucker(QPrinter::HighResolution);
    // fehler has already been filled by drucker_waehlen here; the message further down covers a
    // printer that exists but cannot be painted on.
    if (!drucker_waehlen(drucker, auftrag.drucker, fehler))
        return 0;
    drucker_einrichten(drucker, bericht, auftrag);
    const int seiten = bericht_ausgeben(bericht, drucker);
    if (seiten == 0 && fehler)
        *fehler = QStringLiteral("Printer \"%1\" cannot print").arg(drucker.printerName());
    return seiten;
}

int bericht_drucken_mit_dialog(TBericht& bericht, QWidget* eltern, const TDruckauftrag& auftrag)
{
    QPrinter drucker(QPrinter::HighResolution);
    // The result is ignored on purpose of the dialog below: when the name is not found, the user
    // can still pick another printer there.
    drucker_waehlen(drucker, auftrag.drucker);
    drucker_einrichten(drucker, bericht, auftrag);
    // The dialog works on the same printer object, so what the user changes in it applies to the
    // output. A result of 0 can mean cancelled as well as not printable.
    QPrintDialog dialog(&drucker, eltern);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return bericht_ausgeben(bericht, drucker);
}

void bericht_vorschau(TBericht& bericht, QWidget* eltern, const TDruckauftrag& auftrag, bool maximiert)
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker_waehlen(drucker, auftrag.drucker); // the preview works without a printer too
    drucker_einrichten(drucker, bericht, auftrag);
    QPrintPreviewDialog vorschau(&drucker, eltern);
    vorschau.setWindowTitle(bericht.titel());
    // The preview asks for the pages again whenever its settings change, so zeichnen has to give
    // the same result when run repeatedly. Capturing the report by reference works because exec()
    // below blocks until the window closes.
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau,
                     [&bericht](QPrinter* p) { bericht_ausgeben(bericht, *p); });
    // Adds the flag to the current state instead of replacing the other flags.
    if (maximiert)
        vorschau.setWindowState(vorschau.windowState() | Qt::WindowMaximized);
    vorschau.exec();
}
