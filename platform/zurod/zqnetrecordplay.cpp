#include "zqnetrecordplay.h"

#include "zqnetutil.h"

namespace {
// Stream status codes of recorded streams.
constexpr int kClosed = 300;
constexpr int kNoData = 301;
constexpr int kStartOpen = 303;
constexpr int kOpened = 304;
constexpr int kOpenFailed = 305;
constexpr int kDevicePlayback = 306;
constexpr int kHddFormat = 307;
constexpr int kNoBandwidth = 308;
constexpr int kIFrameEnd = 309;
constexpr int kNoAuthority = 310;
constexpr int kModifyHdd = 311;
constexpr int kFrameArrived = 324;
constexpr int kMaxPlayback = 325;
}  // namespace

zqnetrecordplay::zqnetrecordplay(std::shared_ptr<zqnetconnection> connection, const ZQNET_RECORD_PLAY_REQUEST &r)
    : zqnetstream(std::move(connection), "play", false),
      m_request(r),
      m_recordTypeList(zqnetutil::copyText(r.recordTypeList)),
      m_requestText(zqnetutil::copyText(r.requestText))
{
    // The copies replace the caller's texts, which need not outlive the start call.
    m_request.recordTypeList = nullptr;
    m_request.requestText = nullptr;
}

std::string zqnetrecordplay::openRequest()
{
    const ZQNET_RECORD_PLAY_REQUEST &r = m_request;
    Json::Value v;
    v["channel"] = r.channel;
    v["record type"] = r.recordType;
    v["begin"] = zqnetutil::timeText(r.beginTime);
    v["end"] = zqnetutil::timeText(r.endTime);
    // Reverse streams run from the asked time back to where the playback began.
    v["range begin"] = zqnetutil::timeText(r.startBegin.year ? r.startBegin : r.beginTime);
    v["stream"] = r.streamCode;
    v["mode"] = r.streamMode;
    v["mode restart"] = r.modeRestart != 0;
    v["jump restart"] = r.jumpRestart != 0;
    Json::Value ex(Json::arrayValue);
    // The request is packed: its words are read by value, never bound to references.
    for (int i = 0; i < 4; ++i)
        ex.append(Json::UInt(r.recordTypeEx[i]));
    v["record type ex"] = ex;
    v["dst"] = r.dstFlag;
    Json::Value list;
    if (!m_recordTypeList.empty() && zqnetutil::parseJson(m_recordTypeList, list))
        v["record type arr"] = list;
    v["request"] = m_requestText;
    return zqnetutil::toJson(v);
}

void zqnetrecordplay::requestData()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_releases;
    }
    m_wake.notify_all();
}

void zqnetrecordplay::status(int code)
{
    if (m_request.statusCallback)
        deliver([&] { m_request.statusCallback(code, m_request.userValue); });
}

void zqnetrecordplay::onOpening()
{
    status(kStartOpen);
}

void zqnetrecordplay::onOpened(const std::string &)
{
    status(kOpened);
}

void zqnetrecordplay::onRefused(int s)
{
    switch (s) {
    case zqnp::StatusNoData:
        status(kNoData);
        break;
    case zqnp::StatusMaxStreams:
        status(kMaxPlayback);
        break;
    case zqnp::StatusNoAuthority:
        status(kNoAuthority);
        break;
    case zqnp::StatusHddFormatting:
        status(kHddFormat);
        break;
    case zqnp::StatusHddModified:
        status(kModifyHdd);
        break;
    case zqnp::StatusNoBandwidth:
        status(kNoBandwidth);
        break;
    case zqnp::StatusDevicePlayback:
        status(kDevicePlayback);
        break;
    default:
        status(kOpenFailed);
    }
}

bool zqnetrecordplay::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (h.command == zqnp::CmdText) {
        if (m_request.textCallback) {
            const std::string text(reinterpret_cast<const char *>(payload), h.payloadLength);
            deliver([&] { m_request.textCallback(text.c_str(), m_request.userValue); });
        }
        return true;
    }
    if (h.command == zqnp::CmdStreamStatus) {
        if (h.status == zqnp::EventRecordIFrameEnd)
            status(kIFrameEnd);
        else if (h.status == zqnp::EventNoData)
            status(kNoData);
        else if (h.status == zqnp::EventHddFormat)
            status(kHddFormat);
        else if (h.status == zqnp::EventModifyHdd)
            status(kModifyHdd);
        return true;
    }
    if (h.command != zqnp::CmdMedia || !m_request.frameCallback)
        return true;
    if (m_firstFrame) {
        m_firstFrame = false;
        status(kFrameArrived);
    }
    // The frame stays in the read buffer while the stream is held: nothing more is read until it is taken.
    for (;;) {
        uint64_t releases;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            releases = m_releases;
        }
        int taken = 1;
        if (!deliver([&] { taken = m_request.frameCallback(payload, h.payloadLength, m_request.userValue, nullptr); }))
            return false;
        if (taken != 0)
            return true;
        if (!waitUntil([&] { return m_releases != releases; }))
            return false;
    }
}

void zqnetrecordplay::onEnded(End)
{
    status(kClosed);
}
