#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

#include <atomic>

// Two-way audio with a device channel.
class zqnettalk : public zqnetstream
{
public:
    zqnettalk(std::shared_ptr<zqnetconnection> connection, const ZQNET_TALK_REQUEST &request);

    bool sendAudio(const void *data, unsigned length);

protected:
    uint16_t openCommand() const override { return zqnp::CmdOpenTalk; }
    std::string openRequest() override;
    void onOpened(const std::string &answer) override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    void onEnded(End how) override;

private:
    ZQNET_TALK_REQUEST m_request;
    std::string m_requestText;
    std::atomic<bool> m_open{false};
    std::atomic<uint32_t> m_sequence{0};
};
