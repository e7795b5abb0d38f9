#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

#include <json/json.h>

#include <memory>

namespace zqmedia {
class RecordWriter;
}  // namespace zqmedia

// Copies one recording of the device into a record file the player opens, by the file a search found or by a
// time range. The file name's extension picks the format as in the player's own recording: ".mp4", ".avi", else
// ZQMRFile (encrypted with the recording's password when one is given). A size limit cuts the recording into
// parts at key frames, so that every part plays alone.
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
    bool closePart();
    bool writeFrame(const uint8_t *frame, size_t length);

    Json::Value m_open;
    std::string m_fileName;
    std::string m_password;
    ZQNetDownloadStatusCallback m_statusCallback;
    ZQNetDownloadTextCallback m_textCallback;
    ZQNetDataCallback m_dataCallback;
    void *m_user;
    uint64_t m_maxPartBytes = 0;  // 0: no limit
    bool m_paused = false;  // guarded by m_lock
    // The rest belongs to the session's thread.
    std::unique_ptr<zqmedia::RecordWriter> m_writer;
    int m_part = -1;
    uint64_t m_partFrames = 0;
    uint64_t m_total = 0;
    uint64_t m_received = 0;
    unsigned m_percent = 0;
    bool m_finished = false;
};
