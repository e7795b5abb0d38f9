#pragma once
// Used by search_record: the result stores of one search, one per channel.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class channel_record_store;

// One result store per channel 0 to 255, made on first use, each with the set's device text and value in the keys
// of its records. Any thread.
class record_store_set
{
public:
    static constexpr int kChannels = 256;

    explicit record_store_set(const std::string &deviceText = std::string(), uint32_t value = 0);
    ~record_store_set();

    // Null for a channel outside 0 to 255.
    channel_record_store *store(int64_t channel);

private:
    std::mutex m_lock;
    std::array<std::unique_ptr<channel_record_store>, kChannels> m_stores;
    const std::string m_deviceText;
    const uint32_t m_value;
};
