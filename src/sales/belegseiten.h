#pragma once
// The standard layout of a receipt: its lines as a narrow page for ordinary
// printers, the screen preview and PDF files.
#include <QString>
#include <memory>

#include "sales/beleg.h"

class TBericht;
class QWidget;

std::unique_ptr<TBericht> beleg_bericht(const TBeleg& beleg, const TBelegeinstellungen& e);
// Prints on the printer of the settings (or shows the preview); false with fehler when nothing came out.
bool beleg_seiten_ausgeben(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau, QString* fehler,
                           QWidget* eltern = nullptr);
