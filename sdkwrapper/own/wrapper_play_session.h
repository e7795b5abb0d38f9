#pragma once

#include "base_instance.h"
#include "wrapper_frame_queue.h"
#include "zqplay.h"

#include <atomic>
#include <string>

namespace wrapper_json {
class reader;
}

// What the sessions that play a device's stream into a window share: the stream and the player instance, the
// caller's callbacks, and the reports of the player's messages and texts.
class wrapper_play_session : public base_instance
{
public:
    void *pop_cached_frame() override { return m_frames.pop(); }

    static int textCallback(const char *text, void *user);
    static void playerTextCallback(const char *text, void *user);
    static void playerTextPassThrough(const char *text, void *user);
    static void zoomCallback(const ZQPlayZoomInfo *zoom, void *user);

protected:
    wrapper_play_session(wrapper_device *device, int kindCode, const char *className);

    // "channel", "cached decoded frame" and "disable hardware decode" of a start; false when one cannot be taken.
    bool read_common(wrapper_json::reader &r);
    // False, with the failed start logged, for a channel the device does not have.
    bool channel_known();
    // Takes the caller's callbacks and makes the player instance bound to the window with this session's own.
    void *make_player(int playerKind, ZQPlayMessageCallback messageCallback, void *window,
                      sdkwrapper_status_callback statusCallback,
                      sdkwrapper_frame_filter frameFilter, sdkwrapper_draw_callback drawCallback,
                      sdkwrapper_status_callback zoomCallback, const sdkwrapper_player_callbacks &playerCallbacks,
                      void *user);
    // Stops and destroys the player instance, if any.
    void release_player();
    // The player waits for a key frame and takes the time afresh: a new stream follows.
    static void restart_player_input(void *player);

    // The stream code a switch asks for. 1 when it differs from the current one and there are a stream and a player
    // to switch; otherwise the switch's answer: 0 the same stream, -1 nothing to switch, -3 bad JSON.
    int wanted_stream(const char *json, int (*codeOf)(const std::string &), int current, int &code) const;

    // A status word as this session reports it; an empty word is not reported.
    void report_word(const char *word);
    virtual Json::Value status_of(const char *word) const;
    // The player's message codes as status words (codes of record files only where files are played).
    static const char *player_message_text(int code, bool recordFiles);

    ZQNET_HANDLE m_connection = 0;
    std::atomic<ZQNET_HANDLE> m_stream{0};
    unsigned m_channel = 0;
    sdkwrapper_status_callback m_statusCallback = nullptr;
    sdkwrapper_status_callback m_zoomCallback = nullptr;
    sdkwrapper_frame_filter m_frameFilter = nullptr;
    void *m_user = nullptr;
    wrapper_frame_queue m_frames;
    int m_cachedDecodedFrame = 0;
    bool m_disableHardwareDecode = false;
};
