#pragma once
// Called by search_record, download_record and channel_record_store: the records a search of recordings gets
// from the network library, read within the bytes they span.

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wrapper_record {

// Result record formats of a search by day; results and downloads name them by their "union flag" 1, 2 and 3.
enum format { format_3 = 3, format_4 = 4, format_5 = 5 };

// 56, 76 or 84 bytes; 0 for a number that names no format.
size_t format_size(int format);
int union_flag_of(int format);
int format_of_union_flag(int unionFlag);

// Fields of a day result record.
constexpr size_t kBeginAt = 4;
constexpr size_t kEndAt = 12;
constexpr size_t kTypeAt = 20;
constexpr size_t kSizeAt = 24;
constexpr size_t kFormat3NewTypesAt = 28;
constexpr size_t kRecordIdAt = 28;
constexpr size_t kDiskEventIdAt = 32;
constexpr size_t kDstFlagAt = 38;
constexpr size_t kNewTypesAt = 48;
constexpr size_t kTypeNameAt = 64;
constexpr size_t kTypeNameWidth = 8;
constexpr size_t kLockAt = 72;
// Format 5: the address of the record's JSON text, valid only while the library's callback runs.
constexpr size_t kTextAt = 76;
constexpr int kNewTypes = 4;
// A record of a month search: its day of the month.
constexpr size_t kMonthDayAt = 7;

// A batch is not read when it has more records than any device keeps for a day, or records of a size no format
// comes near: the library hands over no length, only the count and the first record's size.
constexpr int kMaxBatchRecords = 65536;
constexpr size_t kMinStride = 4;
constexpr size_t kMaxStride = 1024;

// Little-endian write into a record being built.
void put_u32(uint8_t *at, uint32_t value);

// The size of the batch's records, read from its first: 0 when the batch is not to be read.
size_t stride_of(const uint8_t *data, size_t length, int count);
// The bytes a batch of the library spans: count records of the size its first gives; 0 when it is not to be read.
size_t batch_length(const void *records, int count);

// The days of a month batch that lie in 1 to lastDay, in order; a record too short for its day gives none.
std::vector<int> month_days(const uint8_t *data, size_t length, int count, int lastDay);

// The JSON of one record of a day search, from its bytes brought to the format's size; text is the record's own
// JSON text (format 5), rsp the handle of its copy.
Json::Value record_json(int format, const uint8_t *record, uint32_t index, const std::string &text, uint64_t rsp);

// The channel mask of a month search: "" and "all" name every channel, otherwise decimal channel numbers below
// limit separated by single blanks. False for anything else.
bool channel_mask(const std::string &text, int limit, uint32_t (&mask)[8]);

}  // namespace wrapper_record
