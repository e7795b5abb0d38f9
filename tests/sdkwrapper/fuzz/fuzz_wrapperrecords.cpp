// libFuzzer target over what a record search reads of the network library's records: the result batches of a search
// by day (stored, indexed and written as JSON), the day records of a search by month, and the texts of a month search
// (its month and its channel list).
//
// Input: byte 0 the reader (0 day batch, 1 month batch, 2 texts), byte 1 the format (day), the last day of the month
// (month) or the channel limit (texts), bytes 2 and 3 the record count (little-endian); the rest is what the reader
// reads. A day batch of format 5 takes the rest also as the records' own JSON text.

#include "channel_record_store.h"
#include "wrapper_record.h"
#include "wrapper_time.h"
#include "zqfuzzseeds.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeader = 4;

// Seeds the corpus folder with one input of each kind when it is empty.
void writeSeeds(const std::string &folder)
{
    std::vector<uint8_t> day = {0, 5, 2, 0};
    for (int r = 0; r < 2; ++r) {
        std::vector<uint8_t> record(84, 0);
        wrapper_record::put_u32(record.data(), 84);
        record[wrapper_record::kBeginAt] = 0xE8;
        record[wrapper_record::kBeginAt + 1] = 0x07;
        record[wrapper_record::kBeginAt + 2] = 3;
        record[wrapper_record::kBeginAt + 3] = 5;
        wrapper_record::put_u32(record.data() + wrapper_record::kTypeAt, 2);
        wrapper_record::put_u32(record.data() + wrapper_record::kNewTypesAt + 4, 7);
        std::memcpy(record.data() + wrapper_record::kTypeNameAt, "md", 2);
        day.insert(day.end(), record.begin(), record.end());
    }
    zqFuzzWriteFile(folder + "/day", day);
    std::vector<uint8_t> month = {1, 31, 3, 0};
    for (uint8_t d : {1, 15, 31}) {
        std::vector<uint8_t> record(12, 0);
        wrapper_record::put_u32(record.data(), 12);
        record[wrapper_record::kMonthDayAt] = d;
        month.insert(month.end(), record.begin(), record.end());
    }
    zqFuzzWriteFile(folder + "/month", month);
    for (const char *text : {"0 3 17", "2024-02", "2024-02-29 23:59:59"}) {
        std::vector<uint8_t> in = {2, 255, 0, 0};
        in.insert(in.end(), text, text + std::strlen(text));
        zqFuzzWriteFile(folder + "/text-" + std::to_string(std::strlen(text)), in);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zqFuzzSeed(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < kHeader)
        return 0;
    // Exactly the input's bytes on the heap, so that a read past them is caught.
    const std::vector<uint8_t> body(data + kHeader, data + size);
    const int count = int(data[2]) | int(data[3]) << 8;
    switch (data[0] % 3) {
    case 0: {
        const int format = wrapper_record::format_3 + data[1] % 3;
        const std::string text(body.begin(), body.end());
        channel_record_store store(data[1], 0, "fuzz");
        std::vector<channel_record_store::entry> entries;
        store.store(format, body.data(), body.size(), count, std::vector<std::string>(size_t(count % 4), text), 0,
                    entries);
        for (const channel_record_store::entry &e : entries) {
            wrapper_record::record_json(format, e.record.data(), e.index, e.text, 1);
            channel_record_store::entry found;
            store.find(format, e.index, found);
        }
        break;
    }
    case 1:
        wrapper_record::month_days(body.data(), body.size(), count, data[1]);
        break;
    default: {
        const std::string text(body.begin(), body.end());
        uint32_t mask[8];
        wrapper_record::channel_mask(text, data[1] + 1, mask);
        ZQNET_TIME first, last;
        wrapper_time::parse_month(text, first, last);
        wrapper_time::parse_time_record(text, first);
        break;
    }
    }
    return 0;
}
