#include "jalalidate.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {

const int kJalaliMonthDays[12] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
const int kGregorianMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day 0 is 1 January 1600; 1 Farvardin 979 is day 79.
constexpr qint64 kJalaliEpochDay = 79;
constexpr int kJalaliEpochYear = 979;
constexpr qint64 kDaysIn33Years = 12053;
constexpr qint64 kDaysIn4Years = 1461;
constexpr qint64 kDaysIn400Years = 146097;
constexpr qint64 kDaysIn100Years = 36524;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

bool isGregorianLeap(qint64 year) { return (floorMod(year, 4) == 0 && floorMod(year, 100) != 0) || floorMod(year, 400) == 0; }

int letterCount(const QString &format, QChar letter) { return int(format.count(letter)); }

} // namespace

bool isJalaliLeapYear(int year)
{
    switch (floorMod(year, 33)) {
    case 1: case 5: case 9: case 13: case 17: case 22: case 26: case 30:
        return true;
    default:
        return false;
    }
}

void gregorianToJalaliYmd(int gy, int gm, int gd, int &jy, int &jm, int &jd)
{
    const qint64 g = qint64(gy) - 1600;
    qint64 days = 365 * g + floorDiv(g + 3, 4) - floorDiv(g + 99, 100) + floorDiv(g + 399, 400);
    for (int i = 0; i < 12 && i < qint64(gm) - 1; ++i)
        days += kGregorianMonthDays[i];
    if (gm > 2 && isGregorianLeap(gy))
        ++days;
    days += qint64(gd) - 1;

    qint64 j = days - kJalaliEpochDay;
    const qint64 cycles = floorDiv(j, kDaysIn33Years);
    j = floorMod(j, kDaysIn33Years);
    qint64 year = kJalaliEpochYear + 33 * cycles + 4 * (j / kDaysIn4Years);
    j %= kDaysIn4Years;
    if (j >= 366) {
        year += (j - 1) / 365;
        j = (j - 1) % 365;
    }
    int i = 0;
    while (i < 11 && j >= kJalaliMonthDays[i]) {
        j -= kJalaliMonthDays[i];
        ++i;
    }
    jy = int(year);
    jm = i + 1;
    jd = int(j) + 1;
}

void jalaliToGregorianYmd(int jy, int jm, int jd, int &gy, int &gm, int &gd)
{
    const qint64 y = qint64(jy) - kJalaliEpochYear;
    qint64 days = 365 * y + floorDiv(y, 33) * 8 + (floorMod(y, 33) + 3) / 4;
    for (int i = 0; i < 12 && i < qint64(jm) - 1; ++i)
        days += kJalaliMonthDays[i];
    days += qint64(jd) - 1;

    qint64 g = days + kJalaliEpochDay;
    qint64 year = 1600 + 400 * floorDiv(g, kDaysIn400Years);
    g = floorMod(g, kDaysIn400Years);
    bool leap = true;
    if (g >= kDaysIn100Years + 1) {
        --g;
        year += 100 * (g / kDaysIn100Years);
        g %= kDaysIn100Years;
        if (g >= 365)
            ++g;
        else
            leap = false;
    }
    year += 4 * (g / kDaysIn4Years);
    g %= kDaysIn4Years;
    if (g >= 366) {
        leap = false;
        --g;
        year += g / 365;
        g %= 365;
    }
    int i = 0;
    for (; i < 11; ++i) {
        const int length = kGregorianMonthDays[i] + (i == 1 && leap ? 1 : 0);
        if (g < length)
            break;
        g -= length;
    }
    gy = int(year);
    gm = i + 1;
    gd = int(g) + 1;
}

JalaliDate gregorianToJalali(const QDate &date)
{
    int y = 0, m = 0, d = 0;
    gregorianToJalaliYmd(date.year(), date.month(), date.day(), y, m, d);
    return JalaliDate(y, m, d);
}

QDate jalaliToGregorian(int year, int month, int day)
{
    int y = 0, m = 0, d = 0;
    jalaliToGregorianYmd(year, month, day, y, m, d);
    return QDate(y, m, d);
}

QDate JalaliDate::toGregorian() const { return jalaliToGregorian(m_year, m_month, m_day); }

int JalaliDate::daysInMonth() const
{
    if (m_month < 1 || m_month > 12)
        return 0;
    return kJalaliMonthDays[m_month - 1] + (m_month == 12 && isJalaliLeapYear(m_year) ? 1 : 0);
}

int JalaliDate::dayOfWeek() const
{
    const QDate g = toGregorian();
    if (!g.isValid())
        return -1;
    return (g.dayOfWeek() + 1) % 7;
}

JalaliDate JalaliDate::addMonths(int n) const
{
    // In 64 bits: a far-off record must not overflow on the way.
    qint64 q = n / 12;
    qint64 r = n % 12;
    if (m_month + r <= 0) {
        --q;
        r += 12;
    } else if (m_month + r > 12) {
        ++q;
        r -= 12;
    }
    const int year = int(m_year + q);
    const int month = int(m_month + r);
    int day = m_day;
    if (month >= 7 && month <= 11)
        day = qMin(day, 30);
    else if (month == 12)
        day = qMin(day, isJalaliLeapYear(year) ? 30 : 29);
    return JalaliDate(year, month, day);
}

int jalaliNthWeekday(int year, int month, int weekday, int n)
{
    // No month holds a sixth occurrence of a weekday.
    if (weekday < 1 || weekday > 7 || n < 1 || n > 5 || month < 1 || month > 12 || year <= 0)
        return -1;
    const JalaliDate first(year, month, 1);
    const int w1 = first.dayOfWeek();
    if (w1 < 0)
        return -1;
    const int day = weekday + 7 * (n + (weekday <= w1 ? 1 : 0)) - w1 - 7;
    if (day < 1 || day > first.daysInMonth())
        return -1;
    return day;
}

QString formatCalendarDateTime(const QString &text, const QString &format)
{
    QString result = text;
    QDateTime parsed = QDateTime::fromString(text, format);
    if (!parsed.isValid())
        return result;
    const int yearLetters = letterCount(format, QLatin1Char('y'));
    if (yearLetters == 2)
        parsed = parsed.addYears(100); // Qt reads a two-digit year as 19xx
    const QDate g = parsed.date();
    int jy = 0, jm = 0, jd = 0;
    gregorianToJalaliYmd(g.year(), g.month(), g.day(), jy, jm, jd);

    const int yearPos = int(format.indexOf(QLatin1String("yy")));
    if (yearPos >= 0) {
        QString year = QString::number(jy);
        if (yearLetters == 2)
            year = year.right(2);
        result.replace(yearPos, yearLetters, year);
    }
    int shift = 0;
    const int monthPos = int(format.indexOf(QLatin1Char('M')));
    if (monthPos >= 0) {
        const int k = letterCount(format, QLatin1Char('M'));
        const QString month = k == 2 ? QStringLiteral("%1").arg(jm, 2, 10, QLatin1Char('0')) : QString::number(jm);
        result.replace(monthPos, k == 1 && g.month() >= 10 ? 2 : k, month);
        shift = k == 1 && jm >= 10 ? 1 : 0;
    }
    const int dayPos = int(format.indexOf(QLatin1Char('d')));
    if (dayPos >= 0) {
        const int k = letterCount(format, QLatin1Char('d'));
        const QString day = k == 2 ? QStringLiteral("%1").arg(jd, 2, 10, QLatin1Char('0')) : QString::number(jd);
        result.replace(dayPos + shift, k == 1 && g.day() >= 10 ? 2 : k, day);
    }
    return result;
}

QString persianTextToGregorian(const QString &text, const QString &format)
{
    const int yearPos = int(format.indexOf(QLatin1String("yyyy")));
    const int monthPos = int(format.indexOf(QLatin1String("MM")));
    const int dayPos = int(format.indexOf(QLatin1String("dd")));
    if (yearPos < 0 || monthPos < 0 || dayPos < 0)
        return QString();
    int gy = 0, gm = 0, gd = 0;
    jalaliToGregorianYmd(text.mid(yearPos, 4).toInt(), text.mid(monthPos, 2).toInt(), text.mid(dayPos, 2).toInt(), gy,
                         gm, gd);
    struct Field
    {
        int pos;
        int length;
        QString value;
    };
    QList<Field> fields{{yearPos, 4, QString::number(gy)},
                        {monthPos, 2, QStringLiteral("%1").arg(gm, 2, 10, QLatin1Char('0'))},
                        {dayPos, 2, QStringLiteral("%1").arg(gd, 2, 10, QLatin1Char('0'))}};
    // From the right, so that a longer year cannot move the fields after it.
    std::sort(fields.begin(), fields.end(), [](const Field &a, const Field &b) { return a.pos > b.pos; });
    QString result = text;
    for (const Field &f : qAsConst(fields))
        result.replace(f.pos, f.length, f.value);
    return result;
}
