#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

#include <json/json.h>

#include <cstdio>

// Copies one recording of the device into a file, by the file a search found or by a time range.
class zqnetdownload : public zqnetstream
{
public:
    zqnetdownload(std::shared_ptr<zqnetconnection> connection, const ZQNET_DOWNLOAD_FILE_REQUEST &request);
    zqnetdownload(std::shared_ptr<zqnetconnection> connection, const ZQNET_DOWNLOAD_TIME_REQUEST &request);
    ~zqnetdownload() override;

    void pause(bool paused);

protected:
    uint16_t openCommand() const override { return zqnp::CmdOpenDownload; }
    std::string openRequest() override;
    void onOpened(const std::string &answer) override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    void onEnded(End how) override;

private:
    void status(int code, unsigned percent);
    bool openPart(int index);
    std::string partName(int index) const;

    Json::Value m_open;
    std::string m_fileName;
    std::string m_password;
    ZQNetDownloadStatusCallback m_statusCallback;
    ZQNetDownloadTextCallback m_textCallback;
    ZQNetDataCallback m_dataCallback;
    void *m_user;
    bool m_paused = false;  // guarded by m_lock
    FILE *m_file = nullptr;
    int m_part = -1;
    uint64_t m_total = 0;
    uint64_t m_received = 0;
    unsigned m_percent = 0;
    bool m_finished = false;
};
