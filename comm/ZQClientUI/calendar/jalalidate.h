#pragma once

#include <QString>

class QDate;

// A date of the Persian (Jalali) calendar. Stored as given: no check that the day exists.
class JalaliDate
{
public:
    JalaliDate() = default;
    JalaliDate(int year, int month, int day)
        : m_year(year), m_month(month), m_day(day)
    {
    }

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    void setYear(int year) { m_year = year; }

    QDate toGregorian() const;
    // 0 for a month outside 1..12.
    int daysInMonth() const;
    // 0 Saturday .. 6 Friday; -1 when the Gregorian date cannot be represented.
    int dayOfWeek() const;
    // n months later (n may be negative); the day is clamped to the length of the target month.
    JalaliDate addMonths(int n) const;

    bool operator==(const JalaliDate &o) const { return m_year == o.m_year && m_month == o.m_month && m_day == o.m_day; }
    bool operator!=(const JalaliDate &o) const { return !(*this == o); }

private:
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
};

// Eight leap years in every 33: year mod 33 in {1, 5, 9, 13, 17, 22, 26, 30}.
bool isJalaliLeapYear(int year);

// Exact conversions by day counting. Divisions are floor divisions, so the counting also holds before
// 1600 and the two directions stay inverse of each other for every date.
void gregorianToJalaliYmd(int gy, int gm, int gd, int &jy, int &jm, int &jd);
void jalaliToGregorianYmd(int jy, int jm, int jd, int &gy, int &gm, int &gd);
JalaliDate gregorianToJalali(const QDate &date);
QDate jalaliToGregorian(int year, int month, int day);

// Day number (1..31) of the n-th given weekday (1 Saturday .. 7 Friday) of a Persian month, or -1.
int jalaliNthWeekday(int year, int month, int weekday, int n);

// A text formatted from a Gregorian date with the format, with its year, month and day fields rewritten
// in the Persian calendar. A text that does not parse with the format is returned unchanged.
QString formatCalendarDateTime(const QString &text, const QString &format);
// The reverse for the fields "yyyy", "MM" and "dd"; empty when the format lacks one of them.
QString persianTextToGregorian(const QString &text, const QString &format);
