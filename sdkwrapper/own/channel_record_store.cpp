#include "channel_record_store.h"

#include "wrapper_record.h"

#include <algorithm>
#include <cstring>

namespace {

// The key of a record: its bytes, then the device text, the channel and the value of the store.
constexpr size_t kKeyTail = channel_record_store::kDeviceTextSize + 8;

uint32_t rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

}  // namespace

channel_record_store::channel_record_store(int channel, uint32_t value, const std::string &deviceText)
    : m_channel(channel), m_value(value), m_deviceText(deviceText.substr(0, kDeviceTextSize))
{
}

bool channel_record_store::store(int format, const uint8_t *data, size_t length, int count,
                                 const std::vector<std::string> &texts, int streamKind, std::vector<entry> &out)
{
    out.clear();
    std::lock_guard<std::mutex> guard(m_lock);
    clear_locked();
    const size_t size = wrapper_record::format_size(format);
    const size_t stride = wrapper_record::stride_of(data, length, count);
    if (!size || !stride)
        return false;
    batch &b = m_batches[size_t(format - wrapper_record::format_3)];
    b.records.assign(size * size_t(count), 0);
    std::vector<uint8_t> key(size + kKeyTail, 0);
    std::memcpy(key.data() + size, m_deviceText.data(), m_deviceText.size());
    wrapper_record::put_u32(key.data() + size + kDeviceTextSize, uint32_t(m_channel));
    wrapper_record::put_u32(key.data() + size + kDeviceTextSize + 4, m_value);
    for (size_t i = 0; i < size_t(count); ++i) {
        uint8_t *record = b.records.data() + i * size;
        std::memcpy(record, data + i * stride, std::min(stride, size));
        wrapper_record::put_u32(record, uint32_t(size));
        if (format == wrapper_record::format_5) {
            // Addresses are not kept: the text is, and the index must not change with where it lies.
            std::memset(record + wrapper_record::kTextAt, 0, size - wrapper_record::kTextAt);
            m_texts.push_back(i < texts.size() ? texts[i] : std::string());
        }
        std::memcpy(key.data(), record, size);
        entry e;
        e.index = hash(key.data(), key.size(), kIndexSeed);
        e.record.assign(record, record + size);
        if (format == wrapper_record::format_5)
            e.text = m_texts.back();
        b.byIndex.emplace(e.index, i);
        out.push_back(std::move(e));
    }
    m_count = count;
    m_streamKind = streamKind;
    return true;
}

void channel_record_store::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    clear_locked();
}

void channel_record_store::clear_locked()
{
    for (batch &b : m_batches) {
        b.records.clear();
        b.byIndex.clear();
    }
    m_texts.clear();
    m_count = 0;
}

int channel_record_store::count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

int channel_record_store::stream_kind() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_streamKind;
}

bool channel_record_store::find(int format, uint32_t index, entry &out) const
{
    const size_t size = wrapper_record::format_size(format);
    if (!size)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    const batch &b = m_batches[size_t(format - wrapper_record::format_3)];
    const auto it = b.byIndex.find(index);
    if (it == b.byIndex.end())
        return false;
    out.index = index;
    out.record.assign(b.records.begin() + long(it->second * size), b.records.begin() + long((it->second + 1) * size));
    out.text = format == wrapper_record::format_5 ? m_texts[it->second] : std::string();
    return true;
}

uint32_t channel_record_store::hash(const uint8_t *data, size_t length, uint32_t seed)
{
    constexpr uint32_t c1 = 0xcc9e2d51, c2 = 0x1b873593;
    uint32_t h = seed;
    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k = uint32_t(data[i * 4]) | uint32_t(data[i * 4 + 1]) << 8 | uint32_t(data[i * 4 + 2]) << 16 |
                     uint32_t(data[i * 4 + 3]) << 24;
        k = rotl(k * c1, 15) * c2;
        h = rotl(h ^ k, 13) * 5 + 0xe6546b64;
    }
    const uint8_t *tail = data + blocks * 4;
    uint32_t k = 0;
    switch (length & 3) {
    case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1:
        k ^= tail[0];
        h ^= rotl(k * c1, 15) * c2;
    }
    h ^= uint32_t(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}
