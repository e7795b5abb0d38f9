#pragma once

#include "base_instance.h"
#include "wrapper_frame_queue.h"
#include "zqplay.h"

#include <atomic>
#include <mutex>
#include <string>

// A recording of one channel played back from a device: a record stream fed into a player instance drawing into
// the caller's window, with speed, direction, jumps and stream switches.
class remote_playback : public base_instance
{
public:
    explicit remote_playback(wrapper_device *device);
    ~remote_playback() override;

    // The session maker of sdkwrapper_start_remote_playback.
    static void *create(const sdkwrapper_playback_request *request);

    int start(const sdkwrapper_playback_request &request);
    int stop() override;
    void *pop_cached_frame() override { return m_frames.pop(); }
    int switch_stream(const char *json) override;
    int seek_by_time(const char *json) override;
    int seek(const char *json) override;
    int set_play_mode(const char *json) override;
    int restart_record_stream() override;
    int stop_record_stream() override;
    bool in_sync() const override { return m_syncPlay.load(); }
    void detach_from_device() override;
    int mark_stopped() override;
    int request_record_data(int value1, int value2, int value3) override;

    // Callbacks of the libraries.
    static int frameCallback(const unsigned char *frame, unsigned int length, void *user, void *extra);
    static int streamStatusCallback(int code, void *user);
    static int textCallback(const char *text, void *user);
    static void playerMessageCallback(int code, void *user, long long value1, long long value2);
    static void playerTextCallback(const char *text, void *user);
    static void playerTextPassThrough(const char *text, void *user);
    static void zoomCallback(const ZQPlayZoomInfo *zoom, void *user);

    // Speed rules: the player's speed for a mode (turning the player's direction as needed), the device's stream
    // mode for a mode, and whether a change of mode needs a new stream. p is the device's playback type.
    int player_speed(int mode);
    int record_stream_mode(int mode, int p) const;
    bool needs_stream_restart(int newMode, int currentMode, int p) const;

private:
    void report(const char *text);
    int playback_type(bool harlin) const;
    // Opens the stream again with a copy of the request that carries the restart flag at the given offset.
    int reopen(uint8_t ZQNET_RECORD_PLAY_REQUEST::*flag);
    void stop_stream_locked();

    ZQNET_HANDLE m_connection = 0;
    ZQNET_RECORD_PLAY_REQUEST m_request{};
    std::string m_requestText;
    std::string m_recordTypeList;
    int m_currentMode = ZQPLAY_MODE_NORMAL;
    int m_currentStreamMode = 0;
    wrapper_frame_queue m_frames;
    std::atomic<ZQNET_HANDLE> m_stream{0};
    unsigned m_channel = 0;
    sdkwrapper_status_callback m_statusCallback = nullptr;
    sdkwrapper_status_callback m_zoomCallback = nullptr;
    sdkwrapper_frame_filter m_frameFilter = nullptr;
    void *m_user = nullptr;
    std::atomic<bool> m_syncPlay{false};
    unsigned m_strategy = 0;
    std::mutex m_playerLock;
    bool m_reverse = false;
    int m_cachedDecodedFrame = 0;
    bool m_disableHardwareDecode = false;
    // The player asked to end: no frame goes to it any more, and the caller's stop releases it.
    std::atomic<bool> m_playerEnded{false};
};
