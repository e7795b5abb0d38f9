#include "zqnetpreview.h"

#include "zqnetutil.h"

namespace {
// Stream status codes of live streams.
constexpr int kStartOpen = 201;
constexpr int kOpened = 202;
constexpr int kOpenFailed = 203;
constexpr int kClosed = 204;
constexpr int kMaxPreview = 208;
constexpr int kFrameArrived = 209;
constexpr int kDevicePlayback = 306;
constexpr int kNoBandwidth = 308;
constexpr int kNoAuthority = 309;
constexpr int k4kFrame = 326;
constexpr int k4kWidth = 3840;
}  // namespace

zqnetpreview::zqnetpreview(std::shared_ptr<zqnetconnection> connection, const ZQNET_PREVIEW_REQUEST &r)
    : zqnetstream(std::move(connection), "live", r.autoConnect != 0),
      m_channel(r.channel),
      m_streamCode(r.streamCode),
      m_autoConnect(r.autoConnect != 0),
      m_requestText(zqnetutil::copyText(r.requestText)),
      m_frameCallback(r.frameCallback),
      m_statusCallback(r.statusCallback),
      m_textCallback(r.textCallback),
      m_user(r.userValue)
{
}

std::string zqnetpreview::openRequest()
{
    Json::Value v;
    v["channel"] = m_channel;
    v["stream"] = m_streamCode;
    v["auto connect"] = m_autoConnect;
    v["request"] = m_requestText;
    return zqnetutil::toJson(v);
}

void zqnetpreview::status(int code)
{
    if (m_statusCallback)
        deliver([&] { m_statusCallback(code, m_user); });
}

void zqnetpreview::onOpening()
{
    m_firstFrame = true;
    status(kStartOpen);
}

void zqnetpreview::onOpened(const std::string &)
{
    status(kOpened);
}

void zqnetpreview::onRefused(int s)
{
    switch (s) {
    case zqnp::StatusMaxStreams:
        status(kMaxPreview);
        break;
    case zqnp::StatusNoAuthority:
        status(kNoAuthority);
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

bool zqnetpreview::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (h.command == zqnp::CmdMedia) {
        if (m_firstFrame) {
            m_firstFrame = false;
            status(kFrameArrived);
            zqmedia::FrameHeader m;
            const uint8_t *data = nullptr;
            if (zqmedia::readFrame(payload, h.payloadLength, &m, &data) && m.width >= k4kWidth)
                status(k4kFrame);
        }
        if (m_frameCallback)
            deliver([&] { m_frameCallback(payload, h.payloadLength, m_user, nullptr); });
    } else if (h.command == zqnp::CmdText && m_textCallback) {
        const std::string text(reinterpret_cast<const char *>(payload), h.payloadLength);
        deliver([&] { m_textCallback(text.c_str(), m_user); });
    }
    return true;
}

void zqnetpreview::onEnded(End)
{
    status(kClosed);
}
