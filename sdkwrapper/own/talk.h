#pragma once

#include "handle_session.h"
#include "zqplay.h"

#include <json/json.h>

// Two-way audio with a device or one of its channels: the device's sound comes on the connection's talk channel
// and plays in a talk instance of the player; what the PC says is encoded by that instance and goes out on the
// talk channel; the instance reports the levels of both sides.
class talk : public handle_session
{
public:
    // Start results beyond the call surface's.
    static constexpr int kPlayerBusy = -20;

    explicit talk(wrapper_device *device);
    ~talk() override;

    int start(const char *json, sdkwrapper_status_callback callback, void *user);
    int stop() override;
    // PC sound for the device: 16-bit samples to encode (value 0), or data already in the talk format (value 1).
    int send_talk_data(const void *data, int length, int value) override;

private:
    static int receivedAudioCallback(const unsigned char *data, unsigned int length, void *user, void *extra);
    static int talkStatusCallback(int code, void *user);
    static int talkTextCallback(const char *text, void *user);
    static void capturedAudioCallback(int length, const void *data, void *user);
    static void levelCallback(int recordDb, int playDb, void *user);

    const ZQNET_HANDLE m_connection;
    sdkwrapper_status_callback m_statusCallback = nullptr;
    void *m_user = nullptr;
    std::atomic<bool> m_levelReports{false};
};

// What a talk request sets in the network library's talk block and in the player's talk record. False when a key
// holds a value that cannot be taken.
struct talk_setup
{
    ZQNET_TALK_REQUEST network;
    ZQPlayTalkInfo player;
    bool levelReports;
};
bool talk_setup_of(const Json::Value &request, talk_setup &out);

// The session maker of sdkwrapper_start_talk.
void *own_start_talk(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
