// Builds a language XML table from lists of "id<TAB>text" lines.
// A text's id is its position in the table, so unused ids become empty strings.
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <cstdio>

static QString unescape(const QString &in)
{
    QString out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c != QLatin1Char('\\') || i + 1 == in.size()) {
            out += c;
            continue;
        }
        const QChar n = in.at(++i);
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else
            out += n;
    }
    return out;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: zqlanggen out.xml in.tsv...\n");
        return 2;
    }
    QMap<int, QString> texts;
    QMap<int, QString> origin;
    bool ok = true;
    for (int a = 2; a < args.size(); ++a) {
        QFile in(args.at(a));
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "zqlanggen: cannot read %s\n", qPrintable(args.at(a)));
            return 1;
        }
        QTextStream ts(&in);
        ts.setCodec("UTF-8");
        int lineNo = 0;
        while (!ts.atEnd()) {
            const QString line = ts.readLine();
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const int tab = line.indexOf(QLatin1Char('\t'));
            bool isNumber = false;
            const int id = tab > 0 ? line.left(tab).toInt(&isNumber) : -1;
            if (!isNumber || id < 0) {
                std::fprintf(stderr, "%s:%d: expected id<TAB>text\n", qPrintable(args.at(a)), lineNo);
                ok = false;
                continue;
            }
            const QString text = unescape(line.mid(tab + 1));
            const QString where = QStringLiteral("%1:%2").arg(args.at(a)).arg(lineNo);
            if (texts.contains(id) && texts.value(id) != text) {
                std::fprintf(stderr, "%s: text %d differs from %s\n", qPrintable(where), id,
                             qPrintable(origin.value(id)));
                ok = false;
                continue;
            }
            texts.insert(id, text);
            origin.insert(id, where);
        }
    }
    if (!ok)
        return 1;

    QSaveFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "zqlanggen: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("resources"));
    const int last = texts.isEmpty() ? -1 : texts.lastKey();
    for (int id = 0; id <= last; ++id) {
        xml.writeComment(QString::number(id));
        xml.writeTextElement(QStringLiteral("string"), texts.value(id));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out.commit() ? 0 : 1;
}
