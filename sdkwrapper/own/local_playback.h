#pragma once

#include "wrapper_play_session.h"

#include <atomic>

// Record files on the PC (one file or a list) played by a player instance drawing into the caller's window. Started
// with "sync play" it waits, unstarted, for a synchronous playback to take it. Operations come from the caller's
// threads, the player's messages from its threads.
class local_playback : public wrapper_play_session
{
public:
    // Most files one start takes: the player gets a record of 1376 bytes for each.
    static constexpr unsigned kMaxFiles = 4096;

    local_playback();
    ~local_playback() override;

    // The session maker of sdkwrapper_start_local_playback: the start's result goes to result in every case.
    static void *create(const sdkwrapper_local_playback_request *request, int *result);

    int start(const sdkwrapper_local_playback_request &request);
    int stop() override;
    // A plain time text "year-month-day hour:minute:second" (UTC).
    int seek_by_time(const char *text) override;
    int seek(const char *json) override;
    int set_play_mode(const char *json) override;
    int seek_by_key_frame(int fileIndex, int keyFrameIndex, int reserved) override;
    bool in_sync() const override { return m_syncPlay.load(); }
    void leave_sync() override { m_syncPlay = false; }

    static void playerMessageCallback(int code, void *user, long long value1, long long value2);

private:
    std::atomic<bool> m_syncPlay{false};
    unsigned m_strategy = 0;
};

void *own_start_local_playback(const sdkwrapper_local_playback_request *request, int *result);
