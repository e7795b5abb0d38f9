#pragma once

#include "base_instance.h"
#include "wrapper_frame_queue.h"
#include "zqplay.h"

#include <atomic>
#include <string>

// The live video of one channel: a network stream fed into a player instance drawing into the caller's window.
class preview : public base_instance
{
public:
    explicit preview(wrapper_device *device);
    ~preview() override;

    // The session maker of sdkwrapper_start_preview.
    static void *create(const sdkwrapper_preview_request *request);

    int start(const sdkwrapper_preview_request &request);
    int stop() override;
    void *pop_cached_frame() override { return m_frames.pop(); }
    int switch_stream(const char *json) override;

private:
    static int frameCallback(const unsigned char *frame, unsigned int length, void *user, void *extra);
    static int streamStatusCallback(int code, void *user);
    static int textCallback(const char *text, void *user);
    static void playerMessageCallback(int code, void *user, long long value1, long long value2);
    static void playerTextCallback(const char *text, void *user);
    static void playerTextPassThrough(const char *text, void *user);
    static void zoomCallback(const ZQPlayZoomInfo *zoom, void *user);

    ZQNET_HANDLE m_connection = 0;
    ZQNET_PREVIEW_REQUEST m_request{};
    std::string m_requestText;
    std::atomic<ZQNET_HANDLE> m_stream{0};
    sdkwrapper_status_callback m_statusCallback = nullptr;
    sdkwrapper_status_callback m_zoomCallback = nullptr;
    sdkwrapper_frame_filter m_frameFilter = nullptr;
    void *m_user = nullptr;
    unsigned m_channel = 0;
    wrapper_frame_queue m_frames;
    int m_cachedDecodedFrame = 0;
    bool m_disableHardwareDecode = false;
};

// "stream type" to the network library's stream code; unknown texts are the main stream.
int preview_stream_code(const std::string &streamType);
