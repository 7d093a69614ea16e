#pragma once
// Sends a report (core/bericht.h) to the screen preview or to a printer
// chosen by name, with paper, bin, margins and copies. PDF files need no
// printer: bericht_als_pdf in core/bericht.h.
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class TBericht;

// The names that stand for "no particular choice" in kept print settings.
inline const QString drucker_standard = QStringLiteral("Default");
inline const QString papier_eigen = QStringLiteral("Custom");
inline const QString schacht_standard = QStringLiteral("Default");

struct TDruckauftrag
{
    QString drucker;                     // empty or "Default": the system's default printer
    QString papier;                      // empty or "Custom": the paper the report was laid out for
    QString schacht;                     // empty or "Default": the printer picks the bin
    std::optional<QMarginsF> raender_mm; // none: the report's own margins
    int kopien = 1;
};

// Installed printers, by name.
QStringList drucker_namen();
// "Custom", then the paper names of that printer.
QStringList papier_namen(const QString& drucker);
// "Default", then the bins a print job can ask for.
QStringList schacht_namen();

// A paper by name (as a printer lists it, or a standard name such as "A4"),
// looked up first among what the printer offers.
std::optional<QPageSize> papier_finden(const QString& name, const QList<QPageSize>& angebot = {});
std::optional<QPrinter::PaperSource> schacht_finden(const QString& name);

// Chooses the printer by name; false (and fehler) when no such printer is installed.
bool drucker_waehlen(QPrinter& drucker, const QString& name, QString* fehler = nullptr);
// Page layout, bin and copies of an order for a report, on a printer already chosen.
void drucker_einrichten(QPrinter& drucker, const TBericht& bericht, const TDruckauftrag& auftrag);

// Prints without a dialog; the number of pages, 0 on failure (fehler says why).
int bericht_drucken(TBericht& bericht, const TDruckauftrag& auftrag, QString* fehler = nullptr);
// The print dialog first; 0 when the user cancels.
int bericht_drucken_mit_dialog(TBericht& bericht, QWidget* eltern, const TDruckauftrag& auftrag = {});
// The screen preview (modal); printing from it goes to the order's printer.
void bericht_vorschau(TBericht& bericht, QWidget* eltern, const TDruckauftrag& auftrag = {}, bool maximiert = false);
