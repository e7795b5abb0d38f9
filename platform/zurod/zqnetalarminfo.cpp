#include "zqnetalarminfo.h"

namespace {
constexpr int kOpened = 1;
constexpr int kFailed = 2;
}  // namespace

zqnetalarminfo::zqnetalarminfo(std::shared_ptr<zqnetconnection> connection, Kind kind,
                               const ZQNET_ALARM_INFO_REQUEST &r)
    : zqnetstream(std::move(connection), kind == Reports ? "aireport" : "aiparam", true),
      m_kind(kind),
      m_dataCallback(r.dataCallback),
      m_statusCallback(r.statusCallback),
      m_user(r.userValue)
{
}

uint16_t zqnetalarminfo::openCommand() const
{
    return m_kind == Reports ? zqnp::CmdOpenAlarmReport : zqnp::CmdOpenAlarmParam;
}

void zqnetalarminfo::status(int code)
{
    if (m_statusCallback)
        deliver([&] { m_statusCallback(code, m_user); });
}

bool zqnetalarminfo::sendJson(const void *data, int length)
{
    if (m_kind != Parameters || !m_open || !data || length <= 0)
        return false;
    return send(zqnp::CmdParamJson, 0, data, size_t(length), true);
}

void zqnetalarminfo::onOpened(const std::string &)
{
    m_open = true;
    status(kOpened);
}

void zqnetalarminfo::onRefused(int)
{
    status(kFailed);
}

bool zqnetalarminfo::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (!m_dataCallback)
        return true;
    if (m_kind == Reports && h.command == zqnp::CmdReport && h.payloadLength >= 2) {
        auto callback = reinterpret_cast<ZQNetAlarmReportCallback>(m_dataCallback);
        deliver([&] { callback(payload + 2, h.payloadLength - 2, payload, m_user); });
    } else if (m_kind == Parameters && h.command == zqnp::CmdParamJson) {
        auto callback = reinterpret_cast<ZQNetAlarmParamCallback>(m_dataCallback);
        deliver([&] { callback(payload, h.payloadLength, m_user); });
    }
    return true;
}

void zqnetalarminfo::onEnded(End how)
{
    m_open = false;
    if (how != End::Refused)
        status(kFailed);
}
