// Writes the database of a hall after five busy years into a program folder,
// for load tests and the benchmarks:
//   cuebrix_fuenfjahre <program folder> [--jetzt 2026-12-16T12:00] [--faktor 0.1]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "core/datenbank.h"
#include "fuenfjahre.h"

// Returns 0 on success, 1 on a database error and 2 on bad arguments. process() ends the program
// itself on --help or an unknown option, and showHelp() does not return, so the code after them
// runs with exactly one folder given.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Five years of a busy billiard hall as a Cuebrix database."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("ordner"), QStringLiteral("program folder (the database goes to Rudovavo/)"));
    p.addOption({QStringLiteral("jetzt"), QStringLiteral("the moment the hall has reached (default: today 12:00)"),
                 QStringLiteral("zeit")});
    p.addOption({QStringLiteral("faktor"), QStringLiteral("scales every row count (default 1)"), QStringLiteral("f")});
    p.process(app);
    if (p.positionalArguments().size() != 1)
        p.showHelp(2);

    QDateTime jetzt(QDate::currentDate(), QTime(12, 0));
    if (p.isSet(QStringLiteral("jetzt"))) {
        // A time without an offset is read as local time. Text that cannot be parsed gives an
        // invalid QDateTime, which is caught before the generator touches a file.
        jetzt = QDateTime::fromString(p.value(QStringLiteral("jetzt")), Qt::ISODate);
        if (!jetzt.isValid()) {
            std::fprintf(stderr, "--jetzt: not a date-time like 2026-12-16T12:00\n");
            return 2;
        }
    }
    TFuenfjahreGroessen g;
    if (p.isSet(QStringLiteral("faktor"))) {
        bool ok = false;
        const double f = p.value(QStringLiteral("faktor")).toDouble(&ok);
        if (!ok || !(f > 0) || f > 10) {
            std::fprintf(stderr, "--faktor: a number above 0 and at most 10\n");
            return 2;
        }
        // skaliert() returns a changed copy, so the factor takes effect through this assignment.
        g = g.skaliert(f);
    }
    try {
        const TFuenfjahreBericht b = fuenfjahre_erzeugen(p.positionalArguments().first(), jetzt, g);
        std::printf("%lld rows in %lld ms\n", static_cast<long long>(b.zeilen), static_cast<long long>(b.millisekunden));
    } catch (const TDatenbankfehler& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text()));
        return 1;
    }
    return 0;
}
