#include "zqnettalk.h"

#include "zqnetutil.h"

namespace {
constexpr int kTalkClosed = 350;
constexpr int kTalkFailed = 351;
}  // namespace

zqnettalk::zqnettalk(std::shared_ptr<zqnetconnection> connection, const ZQNET_TALK_REQUEST &r)
    : zqnetstream(std::move(connection), "talk", false), m_request(r), m_requestText(zqnetutil::copyText(r.requestText))
{
    m_request.requestText = nullptr;
}

std::string zqnettalk::openRequest()
{
    Json::Value v;
    v["channel"] = m_request.channel;
    v["two way"] = m_request.twoWay != 0;
    v["full duplex"] = m_request.fullDuplex != 0;
    v["analogue"] = m_request.analogue != 0;
    v["speaker"] = m_request.speaker != 0;
    v["request"] = m_requestText;
    return zqnetutil::toJson(v);
}

bool zqnettalk::sendAudio(const void *data, unsigned length)
{
    if (!m_open || !data || length == 0)
        return false;
    zqmedia::FrameHeader m;
    const uint8_t *payload = nullptr;
    if (zqmedia::readFrame(static_cast<const uint8_t *>(data), length, &m, &payload))
        return send(zqnp::CmdMedia, 0, data, length, false);
    // Bare audio from the caller travels in a media frame of its own.
    m = zqmedia::FrameHeader();
    m.codec = zqmedia::CodecNone;
    m.kind = zqmedia::FrameAudio;
    m.sequence = m_sequence++;
    m.time = int64_t(zqnetutil::nowUs());
    m.channel = uint16_t(m_request.channel);
    const std::vector<uint8_t> frame = zqmedia::encodeFrame(m, data, length);
    return !frame.empty() && send(zqnp::CmdMedia, 0, frame.data(), frame.size(), false);
}

void zqnettalk::onOpened(const std::string &)
{
    m_open = true;
}

void zqnettalk::onRefused(int)
{
    if (m_request.statusCallback)
        deliver([&] { m_request.statusCallback(kTalkFailed, m_request.userValue); });
}

bool zqnettalk::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (h.command == zqnp::CmdMedia && m_request.audioCallback)
        deliver([&] { m_request.audioCallback(payload, h.payloadLength, m_request.userValue, nullptr); });
    else if (h.command == zqnp::CmdText && m_request.textCallback) {
        const std::string text(reinterpret_cast<const char *>(payload), h.payloadLength);
        deliver([&] { m_request.textCallback(text.c_str(), m_request.userValue); });
    }
    return true;
}

void zqnettalk::onEnded(End)
{
    m_open = false;
    if (m_request.statusCallback)
        deliver([&] { m_request.statusCallback(kTalkClosed, m_request.userValue); });
}
