#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

// A recorded stream of one channel between two times, held while the receiver answers "full".
class zqnetrecordplay : public zqnetstream
{
public:
    zqnetrecordplay(std::shared_ptr<zqnetconnection> connection, const ZQNET_RECORD_PLAY_REQUEST &request);

    // Lets a held stream go on.
    void requestData();

protected:
    uint16_t openCommand() const override { return zqnp::CmdOpenPlayback; }
    std::string openRequest() override;
    void onOpening() override;
    void onOpened(const std::string &answer) override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    void onEnded(End how) override;

private:
    void status(int code);

    ZQNET_RECORD_PLAY_REQUEST m_request;
    std::string m_recordTypeList;
    std::string m_requestText;
    uint64_t m_releases = 0;  // guarded by m_lock
    bool m_firstFrame = true;
};
