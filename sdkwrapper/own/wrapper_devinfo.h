#pragma once
// Called by wrapper_device (device information text, getters, information fetch) and by the other readers in own/.

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Receives one device log entry, the text after the time stamp (the device object passes its device log).
using wrapper_log_fn = std::function<void(const std::string &entry)>;

// Little-endian reads of a record that came from the network library or a device. Every read is bounded by
// the size given: bytes past the end read as zero, as a record received shorter than its layout does.
class wrapper_bytes
{
public:
    wrapper_bytes(const void *data, size_t size);

    uint8_t u8(size_t at) const;
    int8_t s8(size_t at) const { return int8_t(u8(at)); }
    uint16_t u16(size_t at) const;
    uint32_t u32(size_t at) const;
    int32_t s32(size_t at) const { return int32_t(u32(at)); }
    uint64_t u64(size_t at) const;
    // Bits shift to shift + width - 1 of the byte at `at`.
    unsigned bits(size_t at, unsigned shift, unsigned width) const;
    // The text of a fixed field: up to its first NUL and never past the field's end, NUL or not.
    std::string text(size_t at, size_t width) const;
    // True when the first byte of the field is an ASCII letter or digit (bytes of 128 and more never are).
    bool starts_alnum(size_t at) const;

private:
    const uint8_t *m_data;
    size_t m_size;
};

// JSON inside the own back end: JsonCpp without exceptions escaping, and typed reads of untrusted members.
namespace wrapper_json {

// Longest JSON text taken from a device or a caller; the client copies no longer texts either.
constexpr size_t kMaxText = 4u * 1024 * 1024;

// Parses exactly `length` bytes; false for null, over-long or malformed texts.
bool parse(const char *text, size_t length, Json::Value &out);
inline bool parse(const std::string &text, Json::Value &out) { return parse(text.data(), text.size(), out); }
// The writer's default settings, as every report of the own back end.
std::string write(const Json::Value &value);

// The member, or a null value when `object` is no object or lacks it (JsonCpp throws on other types).
const Json::Value &member(const Json::Value &object, const char *key);
// A member that is a boolean, else the fallback.
bool boolean(const Json::Value &object, const char *key, bool fallback = false);
// A member that is a text, else the fallback.
std::string text(const Json::Value &object, const char *key, const std::string &fallback = std::string());

}  // namespace wrapper_json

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

    // The device information record. `channel_count` is the count the device object keeps; `last_status` the
    // last connection status JSON, whose "info" adds the keys of an HTTP-API device.
    Json::Value record(int channel_count, const Json::Value &last_status) const;
    std::string record_text(int channel_count, const Json::Value &last_status) const;

    // Copies a record text into the caller's buffer of sdkwrapper_get_device_info: 0, or -6 when the text is empty
    // or does not fit with its terminating NUL, and then the buffer is left as it was.
    static int copy_text(const std::string &text, char *buffer, int size);

private:
    wrapper_bytes m_bytes;
};
