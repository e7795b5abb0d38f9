#include "record_store_set.h"

#include "channel_record_store.h"

record_store_set::record_store_set(const std::string &deviceText, uint32_t value)
    : m_deviceText(deviceText), m_value(value)
{
}

record_store_set::~record_store_set() = default;

channel_record_store *record_store_set::store(int64_t channel)
{
    if (channel < 0 || channel >= kChannels)
        return nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    std::unique_ptr<channel_record_store> &slot = m_stores[size_t(channel)];
    if (!slot)
        slot = std::make_unique<channel_record_store>(int(channel), m_value, m_deviceText);
    return slot.get();
}
