// The yardstick of the start-up benchmark: a bare Qt Widgets main window of
// the program's size and nothing else, started and shown the same way.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Leeres Fenster"));
    fenster.resize(849, 644);
    fenster.show();
    return app.exec();
}
