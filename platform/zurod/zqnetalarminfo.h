#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

#include <atomic>

// The AI report subscription of a device, or its AI parameter channel (JSON both ways).
class zqnetalarminfo : public zqnetstream
{
public:
    enum Kind { Reports, Parameters };

    zqnetalarminfo(std::shared_ptr<zqnetconnection> connection, Kind kind, const ZQNET_ALARM_INFO_REQUEST &request);

    bool sendJson(const void *data, int length);

protected:
    uint16_t openCommand() const override;
    std::string openRequest() override { return "{}"; }
    void onOpened(const std::string &answer) override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    void onEnded(End how) override;

private:
    void status(int code);

    Kind m_kind;
    void *m_dataCallback;
    ZQNetAlarmStatusCallback m_statusCallback;
    void *m_user;
    std::atomic<bool> m_open{false};
};
