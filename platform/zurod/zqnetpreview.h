#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

// A live stream of one channel.
class zqnetpreview : public zqnetstream
{
public:
    zqnetpreview(std::shared_ptr<zqnetconnection> connection, const ZQNET_PREVIEW_REQUEST &request);

protected:
    uint16_t openCommand() const override { return zqnp::CmdOpenPreview; }
    std::string openRequest() override;
    void onOpening() override;
    void onOpened(const std::string &answer) override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    void onEnded(End how) override;

private:
    void status(int code);

    uint32_t m_channel;
    int m_streamCode;
    bool m_autoConnect;
    std::string m_requestText;
    ZQNetFrameCallback m_frameCallback;
    ZQNetStreamStatusCallback m_statusCallback;
    ZQNetTextCallback m_textCallback;
    void *m_user;
    bool m_firstFrame = true;
};
