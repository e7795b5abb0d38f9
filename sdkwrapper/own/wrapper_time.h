#pragma once

#include "zqnet.h"

#include <cstdint>
#include <string>

// Times of the own back end: texts "year-month-day hour:minute:second" and the network library's 8-byte
// record, both UTC; the player's times are 64-bit microseconds since 1970.
namespace wrapper_time {

// Length of "yyyy-MM-dd hh:mm:ss" with its terminating NUL.
constexpr int kTextSize = 20;

// Refuses anything but a real calendar time written as digits with exactly these separators.
bool parse_time_record(const std::string &text, ZQNET_TIME &out);
// Microseconds since 1970 of a time record, read as UTC.
uint64_t microseconds_of(const ZQNET_TIME &t);
// Rounded to the nearest second, halves upwards.
ZQNET_TIME time_record_of(uint64_t microseconds);
std::string text_of(uint64_t microseconds);
std::string text_of(const ZQNET_TIME &t);

// Days of a month of the Gregorian calendar; 0 for a month outside 1 to 12.
int days_in_month(int year, int month);
// A month written "year-month" (nothing else): its first second and its last.
bool parse_month(const std::string &text, ZQNET_TIME &first, ZQNET_TIME &last);

}  // namespace wrapper_time
