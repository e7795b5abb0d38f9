#pragma once
// Called by wrapper_device: message routing, login result handler, information fetch, logout and record search.

#include "sdkwrapper.h"
#include "wrapper_devinfo.h"
#include "wrapper_log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// What the parsers use of the device object on one call.
struct wrapper_chstatus_device
{
    uint8_t *device_info = nullptr;    // the 1232-byte block; the HTTP device information writes into it
    int32_t *channel_count = nullptr;  // likewise
    // When given, taken around every use of the two above; the caller must not hold it during the call.
    std::mutex *info_lock = nullptr;
    bool callbacks_active = false;
    sdkwrapper_json_message_callback json_callback = nullptr;  // as registered at login
    void *user = nullptr;
    std::string log_address;  // the "ip or id" shown in device log entries
    wrapper_log_fn log;       // none: the device log
};

// The per-channel tables of one device and the parsers of its channel status and HTTP-protocol messages.
// Any thread: a lock of its own guards the tables, and callbacks and log entries are made outside it.
class wrapper_chstatus
{
public:
    static constexpr int kMaxChannels = wrapper_devinfo::kMaxChannels;
    static constexpr size_t kRecordSize = 312;
    static constexpr size_t kLinkIdLength = 15;

    enum message : uint16_t {
        MsgVLossAlarm = 189,
        MsgDevStatReport = 190,
        MsgRemoteCHStatusReq = 611,
        MsgHttpDeviceInfo = 65500,
        MsgHttpChannelInfo = 65501,
        MsgHttpAlarmInfo = 65502,
    };

    // Flags of `channel_abilities`, in the order of the device's "ability" texts.
    enum ability : uint8_t {
        Mainstream = 0x01,
        Substream = 0x02,
        Mobilestream = 0x04,
        TalkHalf = 0x08,
        TalkFull = 0x10,
        Ptz = 0x20,
        NewPtz = 0x40,
        Fisheye = 0x80,
    };

    // Device flags of an HTTP-protocol device.
    struct http_flags
    {
        bool talk_half = false;
        bool talk_full = false;
        bool new_record_detail = false;    // "support_playback_new_rec_detail"
        bool new_record_download = false;  // "support_playback_new_rec_file_download"
        bool ai_picture_report = false;
    };

    using record = std::array<uint8_t, kRecordSize>;

    // The channel status parser for 189, 190 and 611; other numbers do nothing.
    void on_channel_status_message(const wrapper_chstatus_device &device, uint16_t number, const char *data,
                                   size_t length);
    // Its first half: the intermediate JSON of a message (null when it yields nothing). 611 replaces the
    // stored records here.
    Json::Value parse_channel_status(const wrapper_chstatus_device &device, uint16_t number, const char *data,
                                     size_t length);
    // Its second half: updates the tables from the intermediate JSON and reports.
    void apply_channel_status(const wrapper_chstatus_device &device, uint16_t number, const Json::Value &value);
    // The connection value of a channel for a status code.
    int32_t channel_online_value(const wrapper_chstatus_device &device, int channel, int status) const;

    // The HTTP message parser for 65500, 65501 and 65502 (the text is exactly `length` bytes); other numbers do
    // nothing.
    void on_http_device_message(const wrapper_chstatus_device &device, uint16_t number, const char *text,
                                size_t length);

    // Reports `channel_online` as "ZQSDKChannelStatusEx" when the callback is set, with its log entry.
    void report_online(const wrapper_chstatus_device &device) const;

    // Zeroes the tables, the flags and the records (login and information fetch).
    void reset();
    // Logout.
    void free_records();

    int32_t online(int channel) const;
    void set_online(int channel, int32_t value);
    int32_t video_loss(int channel) const;
    std::string link_id(int channel) const;
    int32_t link_code(int channel) const;
    uint8_t abilities(int channel) const;
    http_flags flags() const;
    size_t record_count() const;
    record stored_record(size_t index) const;

    // The code of a "connect_status" text; -1 for a text not in the table.
    static int32_t connect_status_code(const std::string &text);

private:
    struct facts
    {
        int device_class = 0;
        int analog_channels = 0;
        bool get_alarm_chns = false;
        int channel_count = 0;
    };
    enum class outcome { none, report, bad_channel };

    static facts read_facts(const wrapper_chstatus_device &device);
    int32_t value_locked(const facts &f, int channel, int status) const;
    outcome apply_locked(const facts &f, uint16_t number, const Json::Value &value);
    Json::Value parse_records(const wrapper_chstatus_device &device, const facts &f, const char *data,
                              size_t length);
    void http_device_info(const wrapper_chstatus_device &device, const Json::Value &data);
    void http_channel_info(const wrapper_chstatus_device &device, const Json::Value &data);
    std::vector<int32_t> online_values(int count) const;

    mutable std::mutex m_lock;
    std::array<int32_t, kMaxChannels> m_online{};
    std::array<int32_t, kMaxChannels> m_video_loss{};
    std::array<std::array<char, kLinkIdLength + 1>, kMaxChannels> m_link_id{};
    std::array<int32_t, kMaxChannels> m_link_code{};
    std::array<uint8_t, kMaxChannels> m_abilities{};
    http_flags m_flags;
    std::vector<record> m_records;
};
