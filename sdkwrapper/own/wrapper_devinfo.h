#pragma once
// Called by wrapper_device (device information text, getters, information fetch), by the other readers in own/
// and by the sessions and operations that depend on what the device is.

#include "wrapper_bytes.h"

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>

// A read-only view of the 1232-byte device information block of a connection.
class wrapper_devinfo
{
public:
    static constexpr size_t kSize = 1232;
    static constexpr int kMaxChannels = 256;
    // Fields that others write or read on their own.
    static constexpr size_t kDevTypeAt = 0;
    static constexpr size_t kChannelCountAt = 166;  // 255 stands for 256
    static constexpr size_t kAnalogChannelsAt = 245;
    static constexpr size_t kPreviewNumAt = 430;
    static constexpr size_t kPtzVersionAt = 452;

    explicit wrapper_devinfo(const void *block, size_t size = kSize) : m_bytes(block, size) {}

    uint64_t device_type() const { return m_bytes.u64(kDevTypeAt); }
    // Bits 40 to 43 of the device type.
    int device_class() const { return int((device_type() >> 40) & 0xF); }
    int channel_count() const;
    int analog_channels() const { return m_bytes.u8(kAnalogChannelsAt); }
    int preview_num() const { return m_bytes.u8(kPreviewNumAt); }
    bool get_alarm_chns() const { return m_bytes.bits(247, 2, 1) != 0; }
    // Byte 230 bit 6: the device takes the automatic sub commands 612 and 613.
    bool intelligent_analysis() const { return m_bytes.bits(230, 6, 1) != 0; }
    // Bit 7 of byte 500: search by day asks for the new record detail.
    bool new_record_detail() const { return m_bytes.bits(500, 7, 1) != 0; }
    // "ControlBit2"; its bit 1 says the device plays records backwards.
    uint32_t control_bit2() const { return m_bytes.u32(500); }
    // "PlaybackType": how the device streams records at other speeds.
    int playback_type() const { return m_bytes.u8(282); }
    // "PTZVersion": 0 for the first command set, any other value for the second.
    int ptz_version() const { return m_bytes.u8(kPtzVersionAt); }

    // The device information record. `channel_count` is the count the device object keeps; `last_status` the
    // last connection status JSON, whose "info" adds the keys of an HTTP-API device.
    Json::Value record(int channel_count, const Json::Value &last_status) const;
    std::string record_text(int channel_count, const Json::Value &last_status) const;

private:
    wrapper_bytes m_bytes;
};
