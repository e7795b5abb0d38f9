#pragma once

#include "wrapper_play_session.h"

#include <atomic>
#include <mutex>
#include <string>

// A recording of one channel played back from a device: a record stream fed into a player instance drawing into
// the caller's window, with speed, direction, jumps and stream switches.
class remote_playback : public wrapper_play_session
{
public:
    explicit remote_playback(wrapper_device *device);
    ~remote_playback() override;

    // The session maker of sdkwrapper_start_remote_playback.
    static void *create(const sdkwrapper_playback_request *request);

    int start(const sdkwrapper_playback_request &request);
    int stop() override;
    int switch_stream(const char *json) override;
    int seek_by_time(const char *json) override;
    int seek(const char *json) override;
    int set_play_mode(const char *json) override;
    int restart_record_stream() override;
    int stop_record_stream() override;
    bool in_sync() const override { return m_syncPlay.load(); }
    void leave_sync() override { m_syncPlay = false; }
    void detach_from_device() override;
    int mark_stopped() override;
    int request_record_data(int value1, int value2, int value3) override;

    // Callbacks of the libraries.
    static int frameCallback(const unsigned char *frame, unsigned int length, void *user, void *extra);
    static int streamStatusCallback(int code, void *user);
    static void playerMessageCallback(int code, void *user, long long value1, long long value2);

    // Speed rules: the player's speed for a mode (turning the player's direction as needed), the device's stream
    // mode for a mode, and whether a change of mode needs a new stream. p is the device's playback type.
    int player_speed(int mode);
    int record_stream_mode(int mode, int p) const;
    bool needs_stream_restart(int newMode, int currentMode, int p) const;

private:
    Json::Value status_of(const char *word) const override;
    // The stream goes and the player waits for the next one.
    void drop_stream(void *player);
    int playback_type(bool harlin) const;
    // Opens the stream again with a copy of the request that carries the restart flag at the given offset.
    int reopen(uint8_t ZQNET_RECORD_PLAY_REQUEST::*flag);

    ZQNET_RECORD_PLAY_REQUEST m_request{};
    std::string m_requestText;
    std::string m_recordTypeList;
    int m_currentMode = ZQPLAY_MODE_NORMAL;
    int m_currentStreamMode = 0;
    std::atomic<bool> m_syncPlay{false};
    unsigned m_strategy = 0;
    std::mutex m_playerLock;
    bool m_reverse = false;
    // The player asked to end: no frame goes to it any more, and the caller's stop releases it.
    std::atomic<bool> m_playerEnded{false};
};
