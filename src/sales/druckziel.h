#pragma once
// Where raw receipt bytes go: a CUPS queue printed raw (lp -d <queue> -o raw),
// a network receipt printer ("socket://host:port", usually port 9100) or a
// device file ("/dev/usb/lp0"). Every way gives up after a few seconds so the
// counter never hangs on a missing printer.
#include <QByteArray>
#include <QString>

struct TDruckziel
{
    enum class Art { warteschlange, netz, geraet };
    Art art = Art::warteschlange;
    QString name;   // queue (empty: the system default) or device file
    QString host;
    quint16 port = 9100;
};

// "Default" and empty: the default queue.
TDruckziel druckziel_aus_namen(const QString& drucker);

// Whether a printer name can take receipts: a queue, "socket://host:port", or
// a path to a character device or a local socket (or one that does not exist
// yet: an unplugged USB printer). An ordinary file, a folder or a pipe is
// refused (a receipt would overwrite the file). Empty when fine, else why not.
QString druckername_pruefen(const QString& drucker);

// Sends the bytes; false with a message for the staff in fehler. A path must
// name a character device or a local socket; anything else is refused unwritten.
// zeitlimit_ms bounds each wait (connecting, writing, the lp run).
bool roh_senden(const TDruckziel& ziel, const QByteArray& daten, QString* fehler = nullptr, int zeitlimit_ms = 3000);

// The program that queues print jobs; tests may point it elsewhere.
void lp_programm_setzen(const QString& programm);
