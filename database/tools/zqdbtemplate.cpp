// Writes the template databases beside the program at build time: <program dir>/sqldatabase/{base,Alarm,Local}.db
// and <program dir>/base.db, the fallback when a backup cannot be merged.
#include "zqschema.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zqdbtemplate <program dir>\n");
        return 2;
    }
    const QDir program(QString::fromLocal8Bit(argv[1]));
    if (!program.mkpath(QStringLiteral("sqldatabase"))) {
        std::fprintf(stderr, "zqdbtemplate: cannot create the sqldatabase folder\n");
        return 1;
    }
    const struct
    {
        const char *connection;
        const char *file;
    } outputs[] = {{"base", "sqldatabase/base.db"},
                   {"Alarm", "sqldatabase/Alarm.db"},
                   {"Local", "sqldatabase/Local.db"},
                   {"base", "base.db"}};
    for (const auto &out : outputs) {
        QString error;
        if (!zqSchema::writeTemplate(QString::fromLatin1(out.connection), program.filePath(QLatin1String(out.file)),
                                     &error)) {
            std::fprintf(stderr, "zqdbtemplate: %s: %s\n", out.file, qPrintable(error));
            return 1;
        }
    }
    return 0;
}
