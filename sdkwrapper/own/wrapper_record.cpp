#include "wrapper_record.h"

#include "wrapper_bytes.h"
#include "wrapper_json.h"
#include "wrapper_time.h"

#include <algorithm>
#include <iterator>

namespace wrapper_record {
namespace {

constexpr int kChannels = 256;
constexpr size_t kMaxChannelDigits = 3;

ZQNET_TIME timeAt(const wrapper_bytes &b, size_t at)
{
    ZQNET_TIME t{};
    t.year = b.u16(at);
    t.month = b.u8(at + 2);
    t.day = b.u8(at + 3);
    t.hour = b.u8(at + 4);
    t.minute = b.u8(at + 5);
    t.second = b.u8(at + 6);
    return t;
}

}  // namespace

size_t format_size(int format)
{
    switch (format) {
    case format_3: return 56;
    case format_4: return 76;
    case format_5: return 84;
    default: return 0;
    }
}

int union_flag_of(int format) { return format_size(format) ? format - 2 : 0; }

int format_of_union_flag(int unionFlag) { return unionFlag >= 1 && unionFlag <= 3 ? unionFlag + 2 : 0; }

void put_u32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

size_t stride_of(const uint8_t *data, size_t length, int count)
{
    if (!data || count <= 0 || count > kMaxBatchRecords)
        return 0;
    const size_t stride = wrapper_bytes(data, length).u32(0);
    if (stride < kMinStride || stride > kMaxStride || stride * size_t(count) > length)
        return 0;
    return stride;
}

size_t batch_length(const void *records, int count)
{
    const auto *data = static_cast<const uint8_t *>(records);
    const size_t stride = stride_of(data, kMaxStride * size_t(std::max(count, 0)), count);
    return stride * size_t(stride ? count : 0);
}

std::vector<int> month_days(const uint8_t *data, size_t length, int count, int lastDay)
{
    std::vector<int> days;
    const size_t stride = stride_of(data, length, count);
    if (!stride || stride <= kMonthDayAt)
        return days;
    for (int i = 0; i < count; ++i) {
        const int day = data[size_t(i) * stride + kMonthDayAt];
        if (day >= 1 && day <= lastDay)
            days.push_back(day);
    }
    return days;
}

Json::Value record_json(int format, const uint8_t *record, uint32_t index, const std::string &text, uint64_t rsp)
{
    const wrapper_bytes b(record, format_size(format));
    Json::Value v;
    v["index"] = index;
    v["time"] = wrapper_time::text_of(timeAt(b, kBeginAt)) + " - " + wrapper_time::text_of(timeAt(b, kEndAt));
    v["size"] = b.u32(kSizeAt);
    v["type"] = b.u32(kTypeAt);
    const size_t typesAt = format == format_3 ? kFormat3NewTypesAt : kNewTypesAt;
    int shown = kNewTypes;
    if (format == format_5) {
        // Only up to the last type that is set, and at least one.
        while (shown > 1 && b.u32(typesAt + size_t(shown - 1) * 4) == 0)
            --shown;
    }
    Json::Value types(Json::arrayValue);
    for (int i = 0; i < shown; ++i)
        types.append(b.u32(typesAt + size_t(i) * 4));
    v["New type"] = types;
    if (format != format_3) {
        v["record id"] = b.s32(kRecordIdAt);
        v["disk event id"] = b.s32(kDiskEventIdAt);
        v["dst flag"] = int(b.s8(kDstFlagAt));
        v["new str record type"] = b.text(kTypeNameAt, kTypeNameWidth);
        v["lock"] = b.u8(kLockAt) != 0;
    }
    if (format == format_5) {
        Json::Value parsed;
        if (!text.empty() && wrapper_json::parse(text, parsed)) {
            const Json::Value &arr = wrapper_json::member(parsed, "record_type_arr");
            if (arr.isArray()) {
                Json::Value copy(Json::arrayValue);
                for (const Json::Value &e : arr)
                    copy.append(e);
                v["record type arr"] = copy;
            }
        }
    }
    v["union flag"] = union_flag_of(format);
    v["rsp"] = Json::UInt64(rsp);
    return v;
}

bool channel_mask(const std::string &text, int limit, uint32_t (&mask)[8])
{
    std::fill(std::begin(mask), std::end(mask), 0u);
    if (text.empty() || text == "all") {
        std::fill(std::begin(mask), std::end(mask), ~0u);
        return true;
    }
    limit = std::min(limit, kChannels);
    size_t pos = 0;
    for (;;) {
        const size_t end = std::min(text.find(' ', pos), text.size());
        const size_t digits = end - pos;
        if (digits == 0 || digits > kMaxChannelDigits)
            return false;
        int channel = 0;
        for (size_t i = pos; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            channel = channel * 10 + (text[i] - '0');
        }
        if (channel >= limit)
            return false;
        mask[channel / 32] |= 1u << (channel % 32);
        if (end == text.size())
            return true;
        pos = end + 1;
    }
}

}  // namespace wrapper_record
