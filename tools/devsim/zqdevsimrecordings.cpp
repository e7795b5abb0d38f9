#include "zqdevsimrecordings.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
constexpr int64_t kDay = 86400;
}

zqdevsimrecordings::zqdevsimrecordings(const zqdevsimdeviceconfig &config, int64_t now)
    : m_first(now / kDay * kDay - int64_t(config.recordDays - 1) * kDay),
      m_last(now),
      m_fileSeconds(config.recordFileMinutes * 60),
      m_events(config.events)
{
    std::sort(m_events.begin(), m_events.end(),
              [](const zqdevsimevent &a, const zqdevsimevent &b) { return a.startSecond < b.startSecond; });
}

uint32_t zqdevsimrecordings::typeBit(const std::string &name)
{
    if (name == "md")
        return 2;
    if (name == "io")
        return 4;
    return 1;
}

std::string zqdevsimrecordings::timeText(int64_t t)
{
    const time_t value = time_t(t);
    tm parts{};
    gmtime_r(&value, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

bool zqdevsimrecordings::parseTime(const std::string &text, int64_t &t)
{
    int y, mo, d, h, mi, s;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 || y < 1970 || mo < 1 ||
        mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    tm parts{};
    parts.tm_year = y - 1900;
    parts.tm_mon = mo - 1;
    parts.tm_mday = d;
    parts.tm_hour = h;
    parts.tm_min = mi;
    parts.tm_sec = s;
    t = int64_t(timegm(&parts));
    return true;
}

std::vector<zqdevsimrecord> zqdevsimrecordings::day(int64_t dayStart) const
{
    std::vector<zqdevsimrecord> out;
    const int64_t dayIndex = dayStart / kDay;
    uint32_t n = 0;
    auto add = [&](int64_t b, int64_t e, const std::string &type) {
        b = std::max(b, m_first);
        e = std::min(e, m_last);
        if (e <= b)
            return;
        zqdevsimrecord r;
        r.begin = b;
        r.end = e;
        r.typeName = type;
        r.type = typeBit(type);
        r.id = uint32_t(dayIndex % 100000) * 1000 + n++;
        out.push_back(r);
    };
    int64_t at = dayStart;
    auto normalUntil = [&](int64_t until) {
        while (at < until) {
            // Normal files end on the file grid, so that their times are easy to predict.
            const int64_t grid = (at - dayStart) / m_fileSeconds * m_fileSeconds + m_fileSeconds + dayStart;
            const int64_t e = std::min(grid, until);
            add(at, e, "nor");
            at = e;
        }
    };
    for (const zqdevsimevent &ev : m_events) {
        const int64_t b = dayStart + ev.startSecond;
        if (b < at)
            continue;
        normalUntil(b);
        add(b, b + ev.seconds, ev.type);
        at = b + ev.seconds;
    }
    normalUntil(dayStart + kDay);
    return out;
}

std::vector<zqdevsimrecord> zqdevsimrecordings::find(int channel, int64_t begin, int64_t end, uint32_t typeMask) const
{
    (void)channel;  // every channel records the same way
    std::vector<zqdevsimrecord> out;
    begin = std::max(begin, m_first);
    end = std::min(end, m_last);
    if (end <= begin)
        return out;
    const bool all = typeMask == 0 || typeMask == 0xFFFFFFFFu;
    for (int64_t d = begin / kDay * kDay; d < end; d += kDay)
        for (const zqdevsimrecord &r : day(d))
            if (r.end > begin && r.begin < end && (all || (r.type & typeMask)))
                out.push_back(r);
    return out;
}

std::vector<uint32_t> zqdevsimrecordings::monthDays(int year, int month, uint32_t typeMask) const
{
    std::vector<uint32_t> days(32, 0);
    int64_t first;
    if (!parseTime(std::to_string(year) + "-" + std::to_string(month) + "-1 0:0:0", first))
        return days;
    for (int d = 1; d <= 31; ++d) {
        const int64_t start = first + int64_t(d - 1) * kDay;
        const time_t value = time_t(start);
        tm parts{};
        gmtime_r(&value, &parts);
        if (parts.tm_mon + 1 != month)
            break;
        for (const zqdevsimrecord &r : find(0, start, start + kDay, typeMask))
            days[size_t(d)] |= r.type;
    }
    return days;
}
