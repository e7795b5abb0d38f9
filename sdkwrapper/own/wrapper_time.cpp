#include "wrapper_time.h"

#include <cstdio>
#include <ctime>

namespace wrapper_time {
namespace {

constexpr uint64_t kSecondUs = 1000000;
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

// Reads 1 to maxDigits digits at pos; false when there are none or more.
bool number(const std::string &text, size_t &pos, size_t maxDigits, int &out)
{
    size_t digits = 0;
    out = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (++digits > maxDigits)
            return false;
        out = out * 10 + (text[pos] - '0');
        ++pos;
    }
    return digits > 0;
}

bool separator(const std::string &text, size_t &pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

time_t utcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return timegm(&parts);
}

}  // namespace

bool parse_time_record(const std::string &text, ZQNET_TIME &out)
{
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!number(text, pos, 4, year) || !separator(text, pos, '-') || !number(text, pos, 2, month) ||
        !separator(text, pos, '-') || !number(text, pos, 2, day) || !separator(text, pos, ' ') ||
        !number(text, pos, 2, hour) || !separator(text, pos, ':') || !number(text, pos, 2, minute) ||
        !separator(text, pos, ':') || !number(text, pos, 2, second) || pos != text.size())
        return false;
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    // A day the month does not have comes back from the round trip as another date.
    const time_t t = utcSeconds(year, month, day, hour, minute, second);
    tm back{};
    if (!gmtime_r(&t, &back) || back.tm_mday != day || back.tm_mon != month - 1)
        return false;
    out = ZQNET_TIME{};
    out.year = uint16_t(year);
    out.month = uint8_t(month);
    out.day = uint8_t(day);
    out.hour = uint8_t(hour);
    out.minute = uint8_t(minute);
    out.second = uint8_t(second);
    return true;
}

uint64_t microseconds_of(const ZQNET_TIME &t)
{
    const time_t seconds = utcSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return seconds > 0 ? uint64_t(seconds) * kSecondUs : 0;
}

ZQNET_TIME time_record_of(uint64_t microseconds)
{
    const int64_t seconds = int64_t((microseconds + kSecondUs / 2) / kSecondUs);
    const time_t t = time_t(seconds);
    tm parts{};
    ZQNET_TIME out{};
    if (!gmtime_r(&t, &parts))
        return out;
    out.year = uint16_t(parts.tm_year + 1900);
    out.month = uint8_t(parts.tm_mon + 1);
    out.day = uint8_t(parts.tm_mday);
    out.hour = uint8_t(parts.tm_hour);
    out.minute = uint8_t(parts.tm_min);
    out.second = uint8_t(parts.tm_sec);
    return out;
}

std::string text_of(const ZQNET_TIME &t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(t.year), unsigned(t.month),
                  unsigned(t.day), unsigned(t.hour), unsigned(t.minute), unsigned(t.second));
    return text;
}

std::string text_of(uint64_t microseconds) { return text_of(time_record_of(microseconds)); }

int days_in_month(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool parse_month(const std::string &text, ZQNET_TIME &first, ZQNET_TIME &last)
{
    size_t pos = 0;
    int year, month;
    if (!number(text, pos, 4, year) || !separator(text, pos, '-') || !number(text, pos, 2, month) ||
        pos != text.size() || year < kFirstYear || year > kLastYear || month < 1 || month > 12)
        return false;
    first = ZQNET_TIME{};
    first.year = uint16_t(year);
    first.month = uint8_t(month);
    first.day = 1;
    last = first;
    last.day = uint8_t(days_in_month(year, month));
    last.hour = 23;
    last.minute = 59;
    last.second = 59;
    return true;
}

}  // namespace wrapper_time
