#pragma once

#include "zqdevsimconfig.h"

#include <cstdint>
#include <string>
#include <vector>

// One recording file of a channel. Times are seconds since 1970 (the device keeps UTC).
struct zqdevsimrecord
{
    int64_t begin = 0;
    int64_t end = 0;
    uint32_t type = 1;
    std::string typeName = "nor";
    uint32_t id = 0;
};

// The synthetic recordings of a device: every channel records all the time from the first recorded day up
// to the moment the device started, in files of a fixed length, cut by the day's event recordings.
class zqdevsimrecordings
{
public:
    zqdevsimrecordings(const zqdevsimdeviceconfig &config, int64_t now);

    static uint32_t typeBit(const std::string &name);
    static std::string timeText(int64_t t);
    static bool parseTime(const std::string &text, int64_t &t);

    // Files overlapping [begin, end), in time order; a type mask of 0 or all ones takes every type.
    std::vector<zqdevsimrecord> find(int channel, int64_t begin, int64_t end, uint32_t typeMask) const;
    // Type masks of the days of a month that have recordings (index 1 to 31; 0 means none).
    std::vector<uint32_t> monthDays(int year, int month, uint32_t typeMask) const;
    int64_t first() const { return m_first; }
    int64_t last() const { return m_last; }

private:
    std::vector<zqdevsimrecord> day(int64_t dayStart) const;

    int64_t m_first;
    int64_t m_last;
    int m_fileSeconds;
    std::vector<zqdevsimevent> m_events;
};
