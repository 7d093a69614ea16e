// cuebrix_relaisboard: a stand-in for the hall's relay board. Point the
// light-control window's "IP:" field at 127.0.0.1, start this program and
// switch a light: each command and the 24 relays appear on the terminal.
//
//   cuebrix_relaisboard [--port N]      (default 17123)
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include "relaisboard.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream aus(stdout);
    quint16 port = 17123;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--port") && i + 1 < args.size()) {
            bool ok = false;
            const uint p = args[++i].toUInt(&ok);
            if (!ok || p > 65535) {
                QTextStream(stderr) << "not a port: " << args[i] << "\n";
                return 2;
            }
            port = quint16(p);
        } else {
            QTextStream(stderr) << "usage: cuebrix_relaisboard [--port N]\n";
            return 2;
        }
    }

    TRelaisboard board;
    if (!board.starten(port)) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << port << ": " << board.fehlertext() << "\n";
        return 1;
    }
    aus << "relay board listening on 127.0.0.1:" << board.port() << "\n"
        << "relays   1       9       17     24\n"
        << "         " << board.zustandszeile() << "\n";
    aus.flush();
    QObject::connect(&board, &TRelaisboard::befehl_erhalten, &board, [&](const QByteArray& text, bool erkannt) {
        aus << QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) << " " << board.zustandszeile() << "  "
            << text << (erkannt ? "" : "  (no such relay on this board: ignored)") << "\n";
        aus.flush();
    });
    return app.exec();
}
