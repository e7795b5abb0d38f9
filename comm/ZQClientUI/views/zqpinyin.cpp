#include "zqpinyin.h"

#include <QRegExp>
#include <QTextCodec>

namespace {

struct Bound
{
    int below;
    char letter;
};

// GB2312 level-1 ideographs are ordered by pinyin; each letter ends below its bound.
const Bound kBounds[] = {{1601, '#'}, {1637, 'A'}, {1833, 'B'}, {2078, 'C'}, {2274, 'D'}, {2302, 'E'}, {2433, 'F'},
                         {2594, 'G'}, {2787, 'H'}, {3106, 'J'}, {3212, 'K'}, {3472, 'L'}, {3635, 'M'}, {3722, 'N'},
                         {3730, 'O'}, {3858, 'P'}, {4027, 'Q'}, {4086, 'R'}, {4390, 'S'}, {4558, 'T'}, {4684, 'W'},
                         {4925, 'X'}, {5249, 'Y'}, {5590, 'Z'}};

const QRegExp &cjkPattern()
{
    static const QRegExp pattern(QStringLiteral("[\\x4e00-\\x9fa5]+"), Qt::CaseSensitive, QRegExp::RegExp);
    return pattern;
}

QString sortKey(const QString &text)
{
    return text.contains(cjkPattern()) ? QString(pinyinInitial(text)) : text;
}

} // namespace

QChar pinyinInitial(const QString &text)
{
    static QTextCodec *gbk = QTextCodec::codecForName("GBK");
    if (text.isEmpty())
        return QLatin1Char('#');
    if (text.at(0).unicode() < 0x80)
        return text.at(0);
    if (!gbk)
        return QLatin1Char('#');
    const QByteArray bytes = gbk->fromUnicode(text.left(text.at(0).isHighSurrogate() ? 2 : 1));
    if (bytes.size() < 2)
        return QLatin1Char('#');
    const int b1 = quint8(bytes.at(0));
    const int b2 = quint8(bytes.at(1));
    // Outside the GB2312 rows (GBK extensions, symbols): no initial.
    if (b1 < 0xA1 || b2 < 0xA1)
        return QLatin1Char('#');
    const int code = (b1 - 160) * 100 + (b2 - 160);
    for (const Bound &b : kBounds) {
        if (code < b.below)
            return QLatin1Char(b.letter);
    }
    return QLatin1Char('#');
}

bool compareInitialText(const QString &left, const QString &right)
{
    return QString::compare(sortKey(left), sortKey(right), Qt::CaseInsensitive) < 0;
}
