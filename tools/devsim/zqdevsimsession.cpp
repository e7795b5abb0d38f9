#include "zqdevsimsession.h"

#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"
#include "zqdevsimrecordings.h"
#include "zqmediagen.h"

#include <openssl/evp.h>
#include <poll.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int64_t kGeneralParamMessage = 502;
constexpr size_t kMostNameBytes = 64;

constexpr int kHelloTimeoutMs = 10000;
constexpr uint32_t kFirmwareMagic = 0x5746515A;  // a firmware file starts with "ZQFW"
constexpr const char kBroken[] = "\x01\x02not a frame of the protocol\x03";

std::string randomHex(size_t n)
{
    std::vector<uint8_t> bytes(n);
    RAND_bytes(bytes.data(), int(n));
    return zqnp::toHex(bytes.data(), n);
}

std::string text(const Json::Value &v, const char *key)
{
    return v.isObject() && v[key].isString() ? v[key].asString() : std::string();
}

int64_t integer(const Json::Value &v, const char *key, int64_t fallback = 0)
{
    return v.isObject() && v[key].isIntegral() ? v[key].asInt64() : fallback;
}

std::vector<uint8_t> unbase64(const std::string &s)
{
    std::vector<uint8_t> out(s.size() / 4 * 3 + 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char *>(s.data()), int(s.size()));
    // The decoder counts the padding as bytes.
    for (size_t i = s.size(); n > 0 && i > 0 && s[i - 1] == '='; --i)
        --n;
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

// Seconds between key frames of fast and reverse record streams, by stream mode.
int fastStep(int mode)
{
    switch (mode) {
    case 1:
    case 20:
        return 1;
    case 2:
    case 21:
        return 2;
    case 4:
    case 22:
        return 4;
    case 5:
    case 23:
        return 8;
    default:
        return 0;
    }
}

}  // namespace

zqdevsimsession::zqdevsimsession(zqdevsimdevice &device, int fd) : m_device(device), m_link(fd) {}

void zqdevsimsession::run()
{
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    if (m_link.read(h, payload, kHelloTimeoutMs) != zqdevsimlink::Read::Frame || h.command != zqnp::CmdHello)
        return;
    Json::Value hello;
    if (!zqdevsimjson::parse(std::string(reinterpret_cast<const char *>(payload), h.payloadLength), hello) ||
        !hello.isObject())
        return;
    if (text(hello, "purpose") == "attach")
        runAttached(hello);
    else
        runControl(hello);
}

bool zqdevsimsession::answer(const zqnp::FrameHeader &request, int32_t status, const void *payload, size_t length,
                             bool json)
{
    const int slow = m_device.slowMs();
    if (slow > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(slow));
    if (m_device.malformed())
        return m_link.sendRaw(kBroken, sizeof kBroken);
    return m_link.send(request.command, uint16_t(zqnp::FlagAnswer | (json ? zqnp::FlagJson : 0)), request.requestId,
                       status, payload, length);
}

// ---- Control connection -------------------------------------------------------------------------------------

void zqdevsimsession::runControl(const Json::Value &hello)
{
    const std::string user = text(hello, "user");
    const std::string cnonce = text(hello, "cnonce");
    zqdevsimdevice::loginCheck check = m_device.beginLogin(user);
    if (check.refusal != 0) {
        m_link.sendJson(zqnp::CmdChallenge, 1, check.refusal, "{}");
        return;
    }
    const std::string nonce = randomHex(zqnp::kNonceBytes);
    Json::Value challenge;
    challenge["nonce"] = nonce;
    challenge["salt"] = check.salt;
    challenge["iterations"] = check.iterations;
    if (m_device.malformed()) {
        m_link.sendRaw(kBroken, sizeof kBroken);
        return;
    }
    if (!m_link.sendJson(zqnp::CmdChallenge, 1, 0, zqdevsimjson::write(challenge)))
        return;

    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    if (m_link.read(h, payload, kHelloTimeoutMs) != zqdevsimlink::Read::Frame || h.command != zqnp::CmdLogin)
        return;
    Json::Value login;
    zqdevsimjson::parse(std::string(reinterpret_cast<const char *>(payload), h.payloadLength), login);
    const bool proofOk = !check.key.empty() &&
                         zqnp::sameProof(text(login, "proof"), zqnp::loginProof(check.key, nonce, cnonce, user));
    const int result = m_device.finishLogin(user, proofOk);
    if (result != 0) {
        m_link.sendJson(zqnp::CmdLogin, 2, result, "{}");
        return;
    }
    m_session = m_device.openSession(zqnp::sessionKey(check.key, nonce, cnonce), &m_link);
    Json::Value accepted;
    accepted["session"] = m_session;
    accepted["proof"] = zqnp::deviceProof(check.key, nonce, cnonce);
    if (m_link.sendJson(zqnp::CmdLogin, 2, 0, zqdevsimjson::write(accepted))) {
        m_device.addLog("login user=" + user);
        for (;;) {
            if (m_link.read(h, payload, -1) != zqdevsimlink::Read::Frame)
                break;
            answerControl(h, payload);
        }
    }
    m_device.closeSession(m_session);
}

void zqdevsimsession::answerControl(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    const std::string body(reinterpret_cast<const char *>(payload), h.payloadLength);
    Json::Value request;
    if (h.flags & zqnp::FlagJson)
        zqdevsimjson::parse(body, request);
    switch (h.command) {
    case zqnp::CmdKeepAlive:
        m_link.send(zqnp::CmdKeepAlive, zqnp::FlagAnswer, h.requestId, 0, nullptr, 0);
        break;
    case zqnp::CmdDeviceInfo: {
        Json::Value v;
        v["info"] = m_device.deviceInfo();
        const std::string json = zqdevsimjson::write(v);
        answer(h, 0, json.data(), json.size(), true);
        break;
    }
    case zqnp::CmdSimpleCmd:
        simpleCommand(request);
        break;
    case zqnp::CmdTemporaryParam: {
        m_device.addLog("temporary param message=" + std::to_string(integer(request, "message")));
        const std::string a = m_device.paramAnswer(body);
        answer(h, 0, a.data(), a.size(), true);
        break;
    }
    case zqnp::CmdQueryParam:
    case zqnp::CmdSetParam: {
        const std::string data = text(request, "data");
        m_device.addLog(std::string(h.command == zqnp::CmdSetParam ? "set" : "query") +
                        " param message=" + std::to_string(integer(request, "message")) + " data=" + data);
        const std::string a = m_device.paramAnswer(data);
        // The general parameters (502) carry the device's name, as the JSON API's general page does; a refused
        // set changes nothing.
        if (h.command == zqnp::CmdSetParam && integer(request, "message") == kGeneralParamMessage &&
            a.find("\"success\"") != std::string::npos) {
            Json::Value general;
            zqdevsimjson::parse(data, general);
            const Json::Value &name = general.isObject() ? general["DeviceName"] : Json::Value::nullSingleton();
            if (!name.isString() || name.asString().empty() || name.asString().size() > kMostNameBytes) {
                const std::string refused = "{\"result\":\"param_error\"}";
                answer(h, 0, refused.data(), refused.size(), false);
                break;
            }
            m_device.setName(name.asString());
            m_device.addLog("device name " + name.asString());
        }
        answer(h, 0, a.data(), a.size(), false);
        break;
    }
    case zqnp::CmdPtz: {
        if (h.payloadLength < 4 + 44) {
            answer(h, zqnp::StatusBadRequest, nullptr, 0, false);
            break;
        }
        const int operation = int32_t(zqnp::getU32(payload));
        int32_t values[11];
        for (int i = 0; i < 11; ++i)
            values[i] = int32_t(zqnp::getU32(payload + 4 + 4 * i));
        std::string line = "ptz op=" + std::to_string(operation) + " ch=" + std::to_string(values[0]) +
                           " values=" + std::to_string(values[1]) + "," + std::to_string(values[2]) + "," +
                           std::to_string(values[3]) + "," + std::to_string(values[4]);
        m_device.addLog(line);
        // The whole record too, for the commands that pack single bytes into it.
        m_device.addLog("ptz record=" + zqnp::toHex(payload + 4, 44));
        const bool known = values[0] >= 0 && values[0] < m_device.config().channels;
        const bool refused = !known || m_device.ptzRefused(operation);
        answer(h, refused ? zqnp::StatusRefused : zqnp::StatusOk, nullptr, 0, false);
        break;
    }
    case zqnp::CmdCapture: {
        const int channel = int(integer(request, "channel", -1));
        m_device.addLog("capture ch=" + std::to_string(channel));
        if (channel < 0 || channel >= m_device.config().channels) {
            answer(h, zqnp::StatusBadRequest, nullptr, 0, false);
            break;
        }
        const std::vector<uint8_t> jpeg = m_device.snapshot(channel);
        answer(h, jpeg.empty() ? zqnp::StatusFailed : zqnp::StatusOk, jpeg.data(), jpeg.size(), false);
        break;
    }
    default:
        if (h.requestId)
            answer(h, zqnp::StatusNotSupported, nullptr, 0, false);
    }
}

void zqdevsimsession::simpleCommand(const Json::Value &request)
{
    const int main = int(integer(request, "main"));
    const int sub = int(integer(request, "sub"));
    const std::vector<uint8_t> data = unbase64(text(request, "data"));
    m_device.addLog("simple main=" + std::to_string(main) + " sub=" + std::to_string(sub) +
                    " bytes=" + std::to_string(data.size()));
    if (main != 890)
        return;
    std::vector<uint8_t> payload;
    if (sub == zqnp::MsgRemoteCHStatusReq)
        payload = m_device.channelStatusRecords();
    else if (sub == zqnp::MsgAlarmStatus)
        payload.assign(616, 0);
    m_link.send(zqnp::CmdMessage, 0, 0, sub, payload.data(), payload.size());
}

// ---- Attached connections -----------------------------------------------------------------------------------

bool zqdevsimsession::openAnswer(int32_t status, const std::string &json)
{
    return m_link.sendJson(m_openCommand, 0, status, json);
}

void zqdevsimsession::runAttached(const Json::Value &hello)
{
    const std::string session = text(hello, "session");
    std::vector<uint8_t> key;
    if (!m_device.sessionKey(session, key)) {
        m_link.sendJson(zqnp::CmdChallenge, 1, zqnp::StatusUnauthenticated, "{}");
        return;
    }
    const std::string nonce = randomHex(zqnp::kNonceBytes);
    Json::Value challenge;
    challenge["nonce"] = nonce;
    if (!m_link.sendJson(zqnp::CmdChallenge, 1, 0, zqdevsimjson::write(challenge)))
        return;
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    if (m_link.read(h, payload, kHelloTimeoutMs) != zqdevsimlink::Read::Frame || h.command != zqnp::CmdAttach)
        return;
    Json::Value attach;
    zqdevsimjson::parse(std::string(reinterpret_cast<const char *>(payload), h.payloadLength), attach);
    if (!zqnp::sameProof(text(attach, "proof"), zqnp::attachProof(key, nonce, text(hello, "cnonce"), session))) {
        m_link.sendJson(zqnp::CmdAttach, 2, zqnp::StatusUnauthenticated, "{}");
        return;
    }
    if (!m_link.sendJson(zqnp::CmdAttach, 2, 0, "{}"))
        return;
    m_session = session;
    m_device.attach(session, &m_link);

    if (m_link.read(h, payload, kHelloTimeoutMs) == zqdevsimlink::Read::Frame) {
        m_openCommand = h.command;
        Json::Value request;
        zqdevsimjson::parse(std::string(reinterpret_cast<const char *>(payload), h.payloadLength), request);
        const bool stream = h.command == zqnp::CmdOpenPreview || h.command == zqnp::CmdOpenPlayback;
        const int refusal = m_device.streamRefusal(stream ? int(integer(request, "channel", -1)) : -1);
        if (refusal != 0 && h.command != zqnp::CmdOpenAlarmReport && h.command != zqnp::CmdOpenAlarmParam) {
            m_link.sendJson(h.command, h.requestId, refusal, "{}");
        } else if (stream && !m_device.takeStreamSlot()) {
            m_link.sendJson(h.command, h.requestId, zqnp::StatusMaxStreams, "{}");
        } else {
            switch (h.command) {
            case zqnp::CmdOpenPreview:
                runPreview(request);
                break;
            case zqnp::CmdOpenPlayback:
                runPlayback(request);
                break;
            case zqnp::CmdOpenSearchDay:
                runSearchDay(request);
                break;
            case zqnp::CmdOpenSearchMonth:
                runSearchMonth(request);
                break;
            case zqnp::CmdOpenDownload:
                runDownload(request);
                break;
            case zqnp::CmdOpenTalk:
                runTalk(request);
                break;
            case zqnp::CmdOpenUpgrade:
                runUpgrade(request);
                break;
            case zqnp::CmdOpenAlarmReport:
                runReports();
                break;
            case zqnp::CmdOpenAlarmParam:
                runParameters();
                break;
            default:
                m_link.sendJson(h.command, h.requestId, zqnp::StatusNotSupported, "{}");
            }
            if (stream)
                m_device.releaseStreamSlot();
        }
    }
    m_device.detach(session, &m_link);
}

bool zqdevsimsession::clientGone()
{
    // The client sends nothing on a stream; anything readable is its end.
    pollfd p{m_link.fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

void zqdevsimsession::runPreview(const Json::Value &request)
{
    const int channel = int(integer(request, "channel"));
    const int stream = int(integer(request, "stream"));
    if (channel < 0 || channel >= m_device.config().channels) {
        openAnswer(zqnp::StatusBadRequest);
        return;
    }
    const std::shared_ptr<const zqmedialoop> loop = m_device.loop(channel, stream, false);
    if (!loop || loop->packets.empty()) {
        openAnswer(zqnp::StatusFailed);
        return;
    }
    if (!openAnswer(zqnp::StatusOk))
        return;
    const zqdevsimdeviceconfig &config = m_device.config();
    const int fps = loop->spec.fps;
    const bool paced = config.livePacing;
    const auto start = std::chrono::steady_clock::now();
    const uint64_t wallStart = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    zqmedia::FrameHeader m = mediaHeader(*loop, channel);
    for (uint64_t i = 0;; ++i) {
        if (paced) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / uint64_t(fps)));
            if (clientGone())
                return;
        } else if ((i & 63) == 0 && clientGone()) {
            return;
        }
        const zqmediapacket &p = loop->packets[i % loop->packets.size()];
        m.kind = p.key ? zqmedia::FrameKey : zqmedia::FrameDelta;
        m.sequence = uint32_t(i);
        m.time = int64_t(wallStart + i * 1000000 / uint64_t(fps));
        if (!m_link.sendMedia(m, p.data.data(), p.data.size()))
            return;
    }
}

zqmedia::FrameHeader zqdevsimsession::mediaHeader(const zqmedialoop &loop, int channel)
{
    zqmedia::FrameHeader m;
    m.codec = loop.spec.codec == zqmediaspec::H265 ? zqmedia::CodecH265 : zqmedia::CodecH264;
    m.width = uint16_t(loop.spec.width);
    m.height = uint16_t(loop.spec.height);
    m.channel = uint16_t(channel);
    m.fps = uint8_t(loop.spec.fps);
    return m;
}

bool zqdevsimsession::sendRecordFrame(const zqmedialoop &loop, size_t index, int64_t timeUs, int channel,
                                      uint32_t sequence)
{
    const zqmediapacket &p = loop.packets[index % loop.packets.size()];
    zqmedia::FrameHeader m = mediaHeader(loop, channel);
    m.kind = p.key ? zqmedia::FrameKey : zqmedia::FrameDelta;
    m.sequence = sequence;
    m.time = timeUs;
    return m_link.sendMedia(m, p.data.data(), p.data.size());
}

void zqdevsimsession::runPlayback(const Json::Value &request)
{
    const int channel = int(integer(request, "channel"));
    const int stream = int(integer(request, "stream"));
    const int mode = int(integer(request, "mode"));
    int64_t begin = 0, end = 0, rangeBegin = 0;
    if (channel < 0 || channel >= m_device.config().channels ||
        !zqdevsimrecordings::parseTime(text(request, "begin"), begin) ||
        !zqdevsimrecordings::parseTime(text(request, "end"), end) || end <= begin) {
        openAnswer(zqnp::StatusBadRequest);
        return;
    }
    if (!zqdevsimrecordings::parseTime(text(request, "range begin"), rangeBegin))
        rangeBegin = m_device.recordings().first();
    const uint32_t types = uint32_t(integer(request, "record type"));
    const bool reverse = mode >= 20 && mode <= 23;
    if (reverse && !(m_device.config().controlBit2 & 2)) {
        openAnswer(zqnp::StatusNotSupported);
        return;
    }
    const std::vector<zqdevsimrecord> records =
        reverse ? m_device.recordings().find(channel, rangeBegin, begin + 1, types)
                : m_device.recordings().find(channel, begin, end, types);
    if (records.empty()) {
        openAnswer(zqnp::StatusNoData);
        return;
    }
    const std::shared_ptr<const zqmedialoop> loop = m_device.loop(channel, stream, true);
    if (!loop || loop->packets.empty()) {
        openAnswer(zqnp::StatusFailed);
        return;
    }
    if (!openAnswer(zqnp::StatusOk))
        return;
    m_device.addLog("playback ch=" + std::to_string(channel) + " mode=" + std::to_string(mode) + " begin=" +
                    text(request, "begin"));
    const int fps = loop->spec.fps;
    const int step = fastStep(mode);
    uint32_t sequence = 0;
    bool ok = true;
    if (reverse) {
        // Key frames backwards from the asked time to the first recording.
        for (auto r = records.rbegin(); ok && r != records.rend(); ++r) {
            for (int64_t t = std::min(begin, r->end - 1); ok && t >= r->begin; t -= step) {
                const size_t index = size_t((t - r->begin) * fps);
                ok = sendRecordFrame(*loop, index - index % size_t(fps), t * 1000000, channel, sequence++);
            }
        }
    } else {
        for (const zqdevsimrecord &r : records) {
            const int64_t from = std::max(begin, r.begin);
            const int64_t to = std::min(end, r.end);
            if (step > 0) {
                for (int64_t t = from; ok && t < to; t += step)
                    ok = sendRecordFrame(*loop, size_t((t - r.begin) * fps), t * 1000000, channel, sequence++);
            } else {
                // From the key frame at or before the asked time, every frame.
                const size_t first = size_t(from - r.begin) * size_t(fps);
                const size_t last = size_t(to - r.begin) * size_t(fps);
                for (size_t i = first; ok && i < last; ++i)
                    ok = sendRecordFrame(*loop, i, (r.begin * 1000000) + int64_t(i) * 1000000 / fps, channel,
                                         sequence++);
            }
            if ((sequence & 255) == 0 && clientGone())
                return;
        }
    }
    if (!ok)
        return;
    if (step > 0)
        m_link.send(zqnp::CmdStreamStatus, 0, 0, zqnp::EventRecordIFrameEnd, nullptr, 0);
    m_link.send(zqnp::CmdStreamEnd, 0, 0, 0, nullptr, 0);
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    // Waits for the client to close, so that it reads everything first.
    m_link.read(h, payload, 30000);
}

void zqdevsimsession::runSearchDay(const Json::Value &request)
{
    const int channel = int(integer(request, "channel"));
    int64_t begin = 0, end = 0;
    if (channel < 0 || channel >= m_device.config().channels ||
        !zqdevsimrecordings::parseTime(text(request, "begin"), begin) ||
        !zqdevsimrecordings::parseTime(text(request, "end"), end)) {
        openAnswer(zqnp::StatusBadRequest);
        return;
    }
    const int slow = m_device.slowMs();
    if (slow > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(slow));
    // An end time of 23:59:59 means the whole last second.
    const std::vector<zqdevsimrecord> records =
        m_device.recordings().find(channel, begin, end + 1, uint32_t(integer(request, "record type")));
    if (!openAnswer(zqnp::StatusOk))
        return;
    m_device.addLog("search day ch=" + std::to_string(channel) + " " + text(request, "begin"));
    const size_t count = size_t(std::max<int64_t>(0, integer(request, "count")));
    const size_t batchSize = count > 0 ? count : std::max<size_t>(1, records.size());
    size_t at = 0;
    do {
        Json::Value batch;
        batch["records"] = Json::arrayValue;
        for (size_t i = at; i < std::min(records.size(), at + batchSize); ++i) {
            const zqdevsimrecord &r = records[i];
            Json::Value v;
            v["begin"] = zqdevsimrecordings::timeText(r.begin);
            v["end"] = zqdevsimrecordings::timeText(r.end);
            v["type"] = r.type;
            v["size"] = Json::UInt64(uint64_t(r.end - r.begin) * 64);
            Json::Value types(Json::arrayValue);
            types.append(r.type);
            v["new types"] = types;
            v["record id"] = r.id;
            v["disk event id"] = 1;
            v["dst"] = 0;
            v["type name"] = r.typeName;
            v["lock"] = false;
            Json::Value arr(Json::arrayValue);
            arr.append(r.typeName);
            v["record type arr"] = arr;
            batch["records"].append(v);
        }
        const std::string json = zqdevsimjson::write(batch);
        if (!m_link.send(zqnp::CmdRecords, zqnp::FlagJson, 0, 0, json.data(), json.size()))
            return;
        at += batchSize;
    } while (at < records.size());
    m_link.send(zqnp::CmdStreamEnd, 0, 0, 0, nullptr, 0);
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    m_link.read(h, payload, 30000);
}

void zqdevsimsession::runSearchMonth(const Json::Value &request)
{
    int64_t begin = 0;
    if (!zqdevsimrecordings::parseTime(text(request, "begin"), begin)) {
        openAnswer(zqnp::StatusBadRequest);
        return;
    }
    const time_t value = time_t(begin);
    tm parts{};
    gmtime_r(&value, &parts);
    const std::vector<uint32_t> days =
        m_device.recordings().monthDays(parts.tm_year + 1900, parts.tm_mon + 1, uint32_t(integer(request, "record type")));
    if (!openAnswer(zqnp::StatusOk))
        return;
    Json::Value batch;
    batch["days"] = Json::arrayValue;
    for (size_t d = 1; d < days.size(); ++d)
        if (days[d]) {
            Json::Value v;
            v["day"] = Json::UInt64(d);
            v["types"] = days[d];
            batch["days"].append(v);
        }
    const std::string json = zqdevsimjson::write(batch);
    m_link.send(zqnp::CmdRecords, zqnp::FlagJson, 0, 0, json.data(), json.size());
    m_link.send(zqnp::CmdStreamEnd, 0, 0, 0, nullptr, 0);
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    m_link.read(h, payload, 30000);
}

void zqdevsimsession::runDownload(const Json::Value &request)
{
    const int channel = int(integer(request, "channel"));
    const int stream = int(integer(request, "stream"));
    int64_t begin = 0, end = 0;
    if (channel < 0 || channel >= m_device.config().channels ||
        !zqdevsimrecordings::parseTime(text(request, "begin"), begin) ||
        !zqdevsimrecordings::parseTime(text(request, "end"), end) || end <= begin) {
        openAnswer(zqnp::StatusBadRequest);
        return;
    }
    std::vector<zqdevsimrecord> records = m_device.recordings().find(channel, begin, end, 0);
    if (text(request, "by") == "file") {
        const uint32_t id = uint32_t(integer(request, "record id"));
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&](const zqdevsimrecord &r) { return r.id != id || r.begin != begin; }),
                      records.end());
        if (records.empty()) {
            openAnswer(zqnp::StatusNoFile);
            return;
        }
    } else if (records.empty()) {
        openAnswer(zqnp::StatusNoData);
        return;
    }
    const std::shared_ptr<const zqmedialoop> loop = m_device.loop(channel, stream, true);
    if (!loop || loop->packets.empty()) {
        openAnswer(zqnp::StatusFailed);
        return;
    }
    // Frames of the range: (loop index, time), sent as they are; the client writes the file.
    const int fps = loop->spec.fps;
    std::vector<std::pair<size_t, int64_t>> frames;
    for (const zqdevsimrecord &r : records) {
        const size_t first = size_t(std::max(begin, r.begin) - r.begin) * size_t(fps);
        const size_t last = size_t(std::min(end, r.end) - r.begin) * size_t(fps);
        for (size_t i = first; i < last; ++i)
            frames.emplace_back(i, r.begin * 1000000 + int64_t(i) * 1000000 / fps);
    }
    uint64_t total = 0;
    for (const auto &f : frames)
        total += zqmedia::kHeaderSize + loop->packets[f.first % loop->packets.size()].data.size();
    Json::Value opened;
    opened["size"] = Json::UInt64(total);
    if (!openAnswer(zqnp::StatusOk, zqdevsimjson::write(opened)))
        return;
    const Json::Value &types = request["record type arr"];
    m_device.addLog("download ch=" + std::to_string(channel) + " by=" + text(request, "by") + " " +
                    text(request, "begin") + " - " + text(request, "end") +
                    (types.isNull() ? std::string() : " types=" + zqdevsimjson::write(types)));
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!sendRecordFrame(*loop, frames[i].first, frames[i].second, channel, uint32_t(i)))
            return;
    }
    m_link.send(zqnp::CmdStreamEnd, 0, 0, 0, nullptr, 0);
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    m_link.read(h, payload, 30000);
}

void zqdevsimsession::runTalk(const Json::Value &request)
{
    if (!openAnswer(zqnp::StatusOk))
        return;
    auto flag = [&](const char *key) {
        return std::string(request.isObject() && request[key].isBool() && request[key].asBool() ? "1" : "0");
    };
    m_device.addLog("talk ch=" + std::to_string(integer(request, "channel")) + " two way=" + flag("two way") +
                    " full duplex=" + flag("full duplex") + " analogue=" + flag("analogue") + " speaker=" +
                    flag("speaker"));
    // The device says in what form its sound comes, as a text for the client to show.
    Json::Value format;
    format["talk format"]["audio format"] = "g711a";
    format["talk format"]["sample rate"] = 8000;
    const std::string said = zqdevsimjson::write(format);
    if (!m_link.send(zqnp::CmdText, zqnp::FlagJson, 0, 0, said.data(), said.size()))
        return;
    // A scripted status word, as a device tells a client that its talk cannot go on.
    const std::string word = m_device.talkStatus();
    if (!word.empty()) {
        Json::Value status;
        status["status"] = word;
        const std::string told = zqdevsimjson::write(status);
        if (!m_link.send(zqnp::CmdText, zqnp::FlagJson, 0, 0, told.data(), told.size()))
            return;
    }
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    // The device plays back what it hears.
    while (m_link.read(h, payload, -1) == zqdevsimlink::Read::Frame)
        if (h.command == zqnp::CmdMedia && !m_link.send(zqnp::CmdMedia, 0, 0, 0, payload, h.payloadLength))
            break;
}

void zqdevsimsession::runUpgrade(const Json::Value &request)
{
    const int type = int(integer(request, "type"));
    const uint64_t size = uint64_t(std::max<int64_t>(0, integer(request, "size")));
    if (!openAnswer(zqnp::StatusOk))
        return;
    m_device.addLog("upgrade type=" + std::to_string(type) + " name=" + text(request, "name") +
                    " size=" + std::to_string(size));
    auto progress = [&](int code, int percent, int channel = -1, int state = -1) {
        // A slow device takes its time over every step of an upgrade.
        const int slow = m_device.slowMs();
        if (slow > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(slow));
        Json::Value v;
        v["code"] = code;
        v["percent"] = percent;
        if (channel >= 0) {
            v["channel"] = channel;
            v["state"] = state;
        }
        const std::string json = zqdevsimjson::write(v);
        return m_link.send(zqnp::CmdProgress, zqnp::FlagJson, 0, 0, json.data(), json.size());
    };
    uint64_t received = 0;
    int lastPercent = -1;
    uint32_t magic = 0;
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    for (;;) {
        if (m_link.read(h, payload, 30000) != zqdevsimlink::Read::Frame)
            return;
        if (h.command != zqnp::CmdData)
            continue;
        if (h.payloadLength == 0)
            break;
        if (received < 4)
            for (uint32_t i = 0; i < h.payloadLength && received + i < 4; ++i)
                magic |= uint32_t(payload[i]) << (8 * (received + i));
        received += h.payloadLength;
        const int percent = size ? int(std::min<uint64_t>(100, received * 100 / size)) : 0;
        if (percent / 10 != lastPercent / 10 && !progress(394, percent))
            return;
        lastPercent = percent;
    }
    const int injected = m_device.upgradeResult();
    if (injected != 0) {
        progress(injected, 0);
    } else if (received < 4 || magic != kFirmwareMagic) {
        progress(393, 0);
    } else {
        if (type == 4 || type == 5) {
            const Json::Value &channels = request["channels"];
            for (const Json::Value &ch : channels) {
                if (!ch.isInt())
                    continue;
                progress(402, 50, ch.asInt(), 0);
                progress(402, 100, ch.asInt(), 1);
            }
        }
        for (int percent = 0; percent <= 100; percent += 50)
            progress(764, percent);
        progress(391, 100);
    }
    m_link.read(h, payload, 30000);
}

void zqdevsimsession::runReports()
{
    if (!m_device.addReportLink(&m_link, [this] { return openAnswer(zqnp::StatusOk); }))
        return;
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    while (m_link.read(h, payload, -1) == zqdevsimlink::Read::Frame) {
    }
    m_device.removeReportLink(&m_link);
}

void zqdevsimsession::runParameters()
{
    if (!openAnswer(zqnp::StatusOk))
        return;
    zqnp::FrameHeader h;
    const uint8_t *payload = nullptr;
    while (m_link.read(h, payload, -1) == zqdevsimlink::Read::Frame) {
        if (h.command != zqnp::CmdParamJson)
            continue;
        const std::string request(reinterpret_cast<const char *>(payload), h.payloadLength);
        m_device.addLog("ai param " + request);
        const std::string a = m_device.paramAnswer(request);
        if (!m_link.send(zqnp::CmdParamJson, zqnp::FlagJson, 0, 0, a.data(), a.size()))
            break;
    }
}
