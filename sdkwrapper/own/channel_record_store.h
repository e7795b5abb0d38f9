#pragma once
// Used by record_store_set: what a search by day keeps of one channel's results.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The latest result batch of one channel of a search, with an index for every record that the same record gets
// again within the search. Any thread: its own lock guards it while a batch is stored.
class channel_record_store
{
public:
    static constexpr size_t kDeviceTextSize = 64;
    static constexpr uint32_t kIndexSeed = 0x6D464E54;

    // One stored record: its bytes brought to its format's size, its own JSON text (format 5) and its index.
    struct entry
    {
        uint32_t index = 0;
        std::vector<uint8_t> record;
        std::string text;
    };

    channel_record_store(int channel, uint32_t value, const std::string &deviceText);

    // Replaces the latest batch: count records of the size the first gives, within length bytes; texts[i] is the
    // i-th record's own text. False, with nothing kept, for a format it does not know or a batch it cannot read.
    bool store(int format, const uint8_t *data, size_t length, int count, const std::vector<std::string> &texts,
               int streamKind, std::vector<entry> &out);
    void clear();
    int count() const;
    int stream_kind() const;
    // The first record of the latest batch with this index.
    bool find(int format, uint32_t index, entry &out) const;

    // MurmurHash3, x86 32-bit.
    static uint32_t hash(const uint8_t *data, size_t length, uint32_t seed);

private:
    struct batch
    {
        std::vector<uint8_t> records;
        std::map<uint32_t, size_t> byIndex;
    };
    void clear_locked();

    mutable std::mutex m_lock;
    const int m_channel;
    const uint32_t m_value;
    const std::string m_deviceText;
    int m_count = 0;
    int m_streamKind = 0;
    std::array<batch, 3> m_batches;  // formats 3, 4 and 5
    std::vector<std::string> m_texts;
};
