#pragma once

#include "wrapper_face_session.h"

// The face parameter channel of an AI device: JSON texts sent to the device, its answers handed on unchanged.
class human_face_remote_param : public wrapper_face_session
{
public:
    // Longest text sent at once; the client takes no longer JSON texts either.
    static constexpr int kMaxSend = 4 * 1024 * 1024;

    explicit human_face_remote_param(wrapper_device *device);
    ~human_face_remote_param() override;

    int start(const sdkwrapper_face_request &request);
    int stop() override;
    // 0 when the text went out; -1 for a closed channel, no data, or a text the library did not send.
    int send_data(const void *data, int length) override;

    static int answerCallback(const unsigned char *data, unsigned int length, void *user);
};
