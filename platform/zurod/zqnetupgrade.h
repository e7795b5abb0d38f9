#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

#include <cstdio>
#include <vector>

// Sends a firmware file to the device (or through it to its IP cameras) and reports the device's progress.
class zqnetupgrade : public zqnetstream
{
public:
    zqnetupgrade(std::shared_ptr<zqnetconnection> connection, const ZQNET_UPGRADE_REQUEST &request);
    ~zqnetupgrade() override;

protected:
    uint16_t openCommand() const override { return zqnp::CmdOpenUpgrade; }
    std::string openRequest() override;
    void onOpening() override;
    void onOpened(const std::string &answer) override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    bool onTurn() override;
    int readTimeoutMs() const override { return m_file ? 0 : 1000; }
    void onEnded(End how) override;

private:
    void status(int code, intptr_t detail);

    std::string m_fileName;
    int m_fileType;
    int m_sleep;
    std::vector<int> m_channels;
    ZQNetUpgradeCallback m_callback;
    void *m_user;
    FILE *m_file = nullptr;
    uint64_t m_size = 0;
    bool m_readError = false;
    bool m_finished = false;
};
