#include "zqnetdownload.h"

#include "zqmediafile.h"
#include "zqnetutil.h"

#include <cstring>

namespace {
// Download status codes.
constexpr int kClosed = 290;
constexpr int kDone = 291;
constexpr int kNoFile = 292;
constexpr int kStorageError = 294;
constexpr int kPercent = 295;
constexpr int kDevicePlayback = 306;
constexpr int kHddFormat = 307;
constexpr int kNoBandwidth = 308;
constexpr int kNoAuthority = 310;
constexpr int kModifyHdd = 311;
constexpr uint64_t kMegabyte = 1024 * 1024;

// A search record of the given union flag, as the search handed it out.
bool readRecord(const void *record, int unionFlag, Json::Value &out)
{
    if (!record || unionFlag < 1 || unionFlag > 3)
        return false;
    const auto *base = static_cast<const uint8_t *>(record);
    ZQNET_TIME begin, end;
    std::memcpy(&begin, base + 4, sizeof begin);
    std::memcpy(&end, base + 12, sizeof end);
    out["begin"] = zqnetutil::timeText(begin);
    out["end"] = zqnetutil::timeText(end);
    out["record type"] = zqnp::getU32(base + 20);
    out["size"] = zqnp::getU32(base + 24);
    out["record id"] = unionFlag == 1 ? Json::Int64(zqnp::getU32(base + offsetof(ZQNET_RECORD_V3, recordId)))
                                      : Json::Int64(int32_t(zqnp::getU32(base + offsetof(ZQNET_RECORD_V4, recordId))));
    return true;
}

// The record types the download is for, as a list the device reads.
void addTypeList(const char *text, Json::Value &out)
{
    Json::Value list;
    if (zqnetutil::parseJson(zqnetutil::copyText(text), list))
        out["record type arr"] = list;
}
}  // namespace

zqnetdownload::zqnetdownload(std::shared_ptr<zqnetconnection> connection, const ZQNET_DOWNLOAD_FILE_REQUEST &r)
    : zqnetstream(std::move(connection), "download", false),
      m_fileName(zqnetutil::copyText(r.fileName)),
      m_password(zqnetutil::copyText(r.password)),
      m_statusCallback(r.statusCallback),
      m_textCallback(r.textCallback),
      m_dataCallback(r.dataCallback),
      m_user(r.userValue)
{
    readRecord(r.record, r.unionFlag, m_open);
    m_maxPartBytes = r.maxSingleFileSize > 0 ? uint64_t(r.maxSingleFileSize) * kMegabyte : 0;
    m_open["by"] = "file";
    addTypeList(r.recordTypeList, m_open);
    m_open["channel"] = r.channel;
    m_open["stream"] = r.streamKind;
    m_open["request"] = zqnetutil::copyText(r.requestText);
}

zqnetdownload::zqnetdownload(std::shared_ptr<zqnetconnection> connection, const ZQNET_DOWNLOAD_TIME_REQUEST &r)
    : zqnetstream(std::move(connection), "download", false),
      m_fileName(zqnetutil::fieldText(r.fileName, sizeof r.fileName)),
      m_password(zqnetutil::copyText(r.password)),
      m_statusCallback(r.statusCallback),
      m_textCallback(r.textCallback),
      m_dataCallback(r.dataCallback),
      m_user(r.userValue)
{
    m_open["by"] = "time";
    addTypeList(r.recordTypeList, m_open);
    m_open["channel"] = r.channel;
    m_open["record type"] = r.recordType;
    m_open["stream"] = r.streamKind;
    m_open["begin"] = zqnetutil::timeText(r.beginTime);
    m_open["end"] = zqnetutil::timeText(r.endTime);
    m_open["size"] = Json::Int64(r.totalSize);
    m_maxPartBytes = r.maxSingleFileSize > 0 ? uint64_t(r.maxSingleFileSize) * kMegabyte : 0;
    m_open["request"] = zqnetutil::copyText(r.requestText);
}

zqnetdownload::~zqnetdownload()
{
    closePart();
}

std::string zqnetdownload::openRequest()
{
    Json::Value v = m_open;
    // The recording's own password opens encrypted recordings on the device.
    if (!m_password.empty())
        v["password"] = m_password;
    return zqnetutil::toJson(v);
}

void zqnetdownload::pause(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_paused = paused;
    }
    m_wake.notify_all();
}

void zqnetdownload::status(int code, unsigned percent)
{
    if (m_statusCallback)
        deliver([&] { m_statusCallback(code, percent, nullptr, m_user); });
}

bool zqnetdownload::openPart(int index)
{
    m_part = index;
    m_partFrames = 0;
    if (m_fileName.empty())
        return true;
    m_writer = zqmedia::createRecordWriter(zqmedia::recordPartPath(m_fileName, index), m_password);
    return m_writer != nullptr;
}

// The index and tail of a ZQMRFile, the trailer of MP4 and AVI, are written here.
bool zqnetdownload::closePart()
{
    if (!m_writer)
        return true;
    const bool ok = m_writer->close();
    m_writer.reset();
    return ok;
}

bool zqnetdownload::writeFrame(const uint8_t *data, size_t length)
{
    zqmedia::Frame frame;
    const uint8_t *payload = nullptr;
    // What no player could decode would only damage the file.
    if (!m_writer || !zqmedia::readFrame(data, length, &frame.header, &payload) || !zqmedia::isDecodable(frame.header))
        return true;
    frame.payload.assign(payload, payload + frame.header.payloadLength);
    if (m_maxPartBytes > 0 && frame.header.isKey() && m_partFrames > 0 &&
        m_writer->size() + frame.payload.size() > m_maxPartBytes) {
        if (!closePart() || !openPart(m_part + 1))
            return false;
    }
    if (!m_writer->write(frame))
        return false;
    ++m_partFrames;
    return true;
}

void zqnetdownload::onOpened(const std::string &answer)
{
    Json::Value v;
    if (zqnetutil::parseJson(answer, v))
        m_total = zqnetutil::jsonUInt64(v, "size");
    if (!openPart(0)) {
        status(kStorageError, 0);
        m_finished = true;
    } else {
        status(kPercent, 0);
    }
}

void zqnetdownload::onRefused(int s)
{
    switch (s) {
    case zqnp::StatusNoFile:
    case zqnp::StatusNoData:
        status(kNoFile, 0);
        break;
    case zqnp::StatusStorageError:
        status(kStorageError, 0);
        break;
    case zqnp::StatusNoAuthority:
        status(kNoAuthority, 0);
        break;
    case zqnp::StatusHddFormatting:
        status(kHddFormat, 0);
        break;
    case zqnp::StatusHddModified:
        status(kModifyHdd, 0);
        break;
    case zqnp::StatusNoBandwidth:
        status(kNoBandwidth, 0);
        break;
    case zqnp::StatusDevicePlayback:
        status(kDevicePlayback, 0);
        break;
    default:
        status(kClosed, 0);
    }
}

bool zqnetdownload::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (m_finished)
        return false;
    if (!waitUntil([&] { return !m_paused; }))
        return false;
    if (h.command == zqnp::CmdText) {
        if (m_textCallback) {
            const std::string text(reinterpret_cast<const char *>(payload), h.payloadLength);
            deliver([&] { m_textCallback(text.c_str(), m_user, nullptr, nullptr); });
        }
        return true;
    }
    if (h.command != zqnp::CmdMedia)
        return true;
    if (!writeFrame(payload, h.payloadLength)) {
        status(kStorageError, m_percent);
        m_finished = true;
        return false;
    }
    if (m_dataCallback)
        deliver([&] { m_dataCallback(payload, h.payloadLength, m_user, nullptr); });
    m_received += h.payloadLength;
    if (m_total > 0) {
        const unsigned percent = unsigned(std::min<uint64_t>(99, m_received * 100 / m_total));
        if (percent > m_percent) {
            m_percent = percent;
            status(kPercent, percent);
        }
    }
    return true;
}

void zqnetdownload::onEnded(End how)
{
    const bool closed = closePart();
    if (m_finished)
        return;
    m_finished = true;
    if (!closed)
        status(kStorageError, m_percent);
    else if (how == End::Device && (m_total == 0 || m_received >= m_total))
        status(kDone, 100);
    else
        status(kClosed, m_percent);
}
