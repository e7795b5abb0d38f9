#pragma once

#include "zqdevsimlink.h"

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

class zqdevsimdevice;
struct zqdevsimrecord;
struct zqmedialoop;

// One connection to a device's media port, on the thread the server gave it: a login and the control
// requests that follow, or a further connection of a session that carries one stream, search, download,
// talk, upgrade or report subscription.
class zqdevsimsession
{
public:
    zqdevsimsession(zqdevsimdevice &device, int fd);
    void run();

private:
    void runControl(const Json::Value &hello);
    void runAttached(const Json::Value &hello);
    void answerControl(const zqnp::FrameHeader &header, const uint8_t *payload);
    bool answer(const zqnp::FrameHeader &request, int32_t status, const void *payload, size_t length, bool json);
    void simpleCommand(const Json::Value &request);

    void runPreview(const Json::Value &request);
    void runPlayback(const Json::Value &request);
    void runSearchDay(const Json::Value &request);
    void runSearchMonth(const Json::Value &request);
    void runDownload(const Json::Value &request);
    void runTalk(const Json::Value &request);
    void runUpgrade(const Json::Value &request);
    void runReports();
    void runParameters();

    bool clientGone();
    static zqmedia::FrameHeader mediaHeader(const zqmedialoop &loop, int channel);
    bool sendRecordFrame(const zqmedialoop &loop, size_t index, int64_t timeUs, int channel, uint32_t sequence);
    bool openAnswer(int32_t status, const std::string &json = "{}");

    zqdevsimdevice &m_device;
    zqdevsimlink m_link;
    std::string m_session;
    uint16_t m_openCommand = 0;
};
