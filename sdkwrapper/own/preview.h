#pragma once

#include "wrapper_play_session.h"

#include <string>

// The live video of one channel: a network stream fed into a player instance drawing into the caller's window.
class preview : public wrapper_play_session
{
public:
    explicit preview(wrapper_device *device);
    ~preview() override;

    // The session maker of sdkwrapper_start_preview.
    static void *create(const sdkwrapper_preview_request *request);

    int start(const sdkwrapper_preview_request &request);
    int stop() override;
    int switch_stream(const char *json) override;

    static int frameCallback(const unsigned char *frame, unsigned int length, void *user, void *extra);
    static int streamStatusCallback(int code, void *user);
    static void playerMessageCallback(int code, void *user, long long value1, long long value2);

private:
    ZQNET_PREVIEW_REQUEST m_request{};
    std::string m_requestText;
};

// "stream type" to the network library's stream code; unknown texts are the main stream.
int preview_stream_code(const std::string &streamType);
