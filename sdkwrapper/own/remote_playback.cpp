#include "remote_playback.h"

#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_play_mode.h"
#include "wrapper_time.h"

#include <cstring>
#include <limits>

namespace {

// What the device information tells of playback: its playback type, and whether it plays backwards.
constexpr size_t kPlaybackTypeOffset = 282;
constexpr size_t kControlBit2Offset = 500;
constexpr uint32_t kReversePlayback = 0x02;
constexpr int kRecordTypeExCount = 4;

bool isReverse(int mode) { return mode >= 50 && mode <= 54; }
bool isPauseOrStep(int mode) { return mode == ZQPLAY_MODE_PAUSE || mode == ZQPLAY_MODE_SINGLE_FRAME; }

int streamCodeOf(const std::string &streamType)
{
    if (streamType == "sub stream")
        return 1;
    if (streamType == "mobile stream")
        return 2;
    if (streamType == "fourth stream")
        return 6;
    return 0;
}

const char *streamStatusText(int code)
{
    switch (code) {
    case 300: return "preivew closed";
    case 301: return "record no data";
    case 302: return "";
    case 303: return "start open stream";
    case 304: return "open stream success";
    case 305: return "open stream failed";
    case 306: return "device playback";
    case 307: return "hdd format";
    case 308: return "not enough bandwidth";
    case 309: return "record I frame end";
    case 310: return "no authority";
    case 311: return "modify hdd";
    case 323: return "preview active failed";
    case 324: return "network frame arrieved";
    case 325: return "max playback number";
    default: return "unknown error";
    }
}

// The player's message that its instance is to end.
constexpr int kPlayerEnds = 33;

uint32_t controlBit2Of(const std::array<uint8_t, ZQNET_DEVICE_INFO_SIZE> &info)
{
    return uint32_t(info[kControlBit2Offset]) | uint32_t(info[kControlBit2Offset + 1]) << 8 |
           uint32_t(info[kControlBit2Offset + 2]) << 16 | uint32_t(info[kControlBit2Offset + 3]) << 24;
}

}  // namespace

remote_playback::remote_playback(wrapper_device *device)
    : wrapper_play_session(device, kind_remote_playback, "remote_playback")
{
}

remote_playback::~remote_playback() { remote_playback::stop(); }

void *remote_playback::create(const sdkwrapper_playback_request *request)
{
    wrapper_device *device = request ? wrapper_device::of(request->device) : nullptr;
    if (!device)
        return nullptr;
    auto *session = new remote_playback(device);
    return finish_make(session, session->start(*request));
}

int remote_playback::start(const sdkwrapper_playback_request &request)
{
    begin_start();
    set_log_channel(-1);
    Json::Value root;
    bool ok = wrapper_json::parseObject(request.json, root);
    wrapper_json::reader r(root);
    const bool syncPlay = r.boolean("sync play");
    const uint64_t strategy = r.unsignedInteger("strategy");
    const uint64_t recordType = r.unsignedInteger("record type");
    const std::string begin = r.text("begin time"), end = r.text("end time");
    const int streamCode = streamCodeOf(r.text("stream type"));
    uint32_t recordTypeEx[kRecordTypeExCount] = {};
    const Json::Value &ex = root.isObject() ? root["record type ex"] : Json::Value::null;
    if (ex.isArray()) {
        for (Json::ArrayIndex i = 0; i < kRecordTypeExCount && i < ex.size(); ++i) {
            if (ex[i].isNull())
                continue;
            ok = ok && ex[i].isConvertibleTo(Json::uintValue);
            recordTypeEx[i] = ok ? ex[i].asUInt() : 0;
        }
    } else if (!ex.isNull()) {
        ok = false;
    }
    const uint32_t limit = std::numeric_limits<uint32_t>::max();
    if (!read_common(r) || !ok || strategy > limit || recordType > limit) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    if (!channel_known())
        return SDKWRAPPER_FAILED;
    m_syncPlay = syncPlay;
    m_strategy = unsigned(strategy);
    void *player = make_player(ZQPLAY_KIND_PLAYBACK, playerMessageCallback, request.window, request.statusCallback,
                               request.frameFilter, request.drawCallback, request.zoomCallback, request.playerCallbacks,
                               request.user);
    if (!player)
        return SDKWRAPPER_FAILED;
    m_playerEnded = false;
    if (!syncPlay)
        ZQPlayStartPlay(player);

    m_requestText = request.json;
    std::memset(&m_request, 0, sizeof m_request);
    m_request.requestText = m_requestText.c_str();
    if (!begin.empty() && !end.empty()) {
        ZQNET_TIME b, e;
        if (!wrapper_time::parse_time_record(begin, b) || !wrapper_time::parse_time_record(end, e))
            return SDKWRAPPER_FAILED;
        m_request.beginTime = b;
        m_request.endTime = e;
        m_request.startBegin = b;
        m_request.startEnd = e;
    }
    m_request.channel = m_channel;
    m_request.recordType = uint32_t(recordType);
    m_request.frameCallback = frameCallback;
    m_request.statusCallback = streamStatusCallback;
    m_request.userValue = this;
    m_request.textCallback = textCallback;
    m_request.streamCode = uint8_t(streamCode);
    std::memcpy(m_request.recordTypeEx, recordTypeEx, sizeof recordTypeEx);
    m_request.dstFlag = !r.has("dst flag") ? 0 : r.boolean("dst flag") ? 1 : 2;
    if (root["record type arr"].isArray()) {
        m_recordTypeList = wrapper_json::compact(root["record type arr"]);
        m_request.recordTypeList = m_recordTypeList.c_str();
    }
    m_running = true;
    if (syncPlay) {
        log_result("start", true);
        return SDKWRAPPER_OK;
    }
    const ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_connection, &m_request);
    m_stream = stream;
    m_currentStreamMode = m_request.streamMode;
    if (!stream)
        m_running = false;
    log_result("start", stream != 0);
    return stream ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int remote_playback::stop()
{
    m_running = false;
    quiesce_reports();
    stop_record_stream();
    // Not under the player lock: the release waits for the player's threads, which may be waiting for it.
    release_player();
    m_frames.clear();
    m_currentMode = ZQPLAY_MODE_NORMAL;
    m_currentStreamMode = 0;
    m_syncPlay = false;
    m_reverse = false;
    m_cachedDecodedFrame = 0;
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

void remote_playback::drop_stream(void *player)
{
    stop_record_stream();
    restart_player_input(player);
}

int remote_playback::stop_record_stream()
{
    std::lock_guard<std::mutex> guard(m_playerLock);
    ZQNET_HANDLE stream = m_stream.exchange(0);
    if (stream)
        ZQNetStopRecordPlay(&stream);
    return SDKWRAPPER_OK;
}

int remote_playback::restart_record_stream()
{
    const ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_connection, &m_request);
    m_stream = stream;
    m_currentStreamMode = m_request.streamMode;
    return stream ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

void remote_playback::detach_from_device()
{
    if (wrapper_device *d = device())
        d->detach_session(this);
}

int remote_playback::mark_stopped()
{
    m_running = false;
    quiesce_reports();
    return SDKWRAPPER_OK;
}

int remote_playback::request_record_data(int value1, int value2, int value3)
{
    const ZQNET_HANDLE stream = m_stream.load();
    if (!stream)
        return SDKWRAPPER_FAILED;
    ZQNetReqRecordData(stream, value1, value2, value3);
    return SDKWRAPPER_OK;
}

int remote_playback::playback_type(bool harlin) const
{
    if (harlin || m_strategy == 1)
        return 0;
    wrapper_device *d = device();
    return d ? int(d->device_info()[kPlaybackTypeOffset]) : 0;
}

int remote_playback::player_speed(int mode)
{
    void *player = m_playHandle.load();
    if (isPauseOrStep(mode))
        return mode;
    if (isReverse(mode)) {
        if (!m_reverse) {
            ZQPlaySetPlayModeEx(player, ZQPLAY_MODE_REVERSE, int(m_strategy));
            m_reverse = true;
        }
        static const int kReverseSpeeds[] = {ZQPLAY_MODE_NORMAL, ZQPLAY_MODE_FAST2, ZQPLAY_MODE_FAST4,
                                             ZQPLAY_MODE_FAST8, ZQPLAY_MODE_FAST16};
        return kReverseSpeeds[mode - 50];
    }
    if (m_reverse) {
        ZQPlaySetPlayModeEx(player, ZQPLAY_MODE_FORWARD, int(m_strategy));
        m_reverse = false;
    }
    return mode;
}

int remote_playback::record_stream_mode(int mode, int p) const
{
    if (isPauseOrStep(mode))
        return m_currentStreamMode;
    const bool strategy2 = m_strategy == 2;
    if (p == 1) {
        if (mode == 17)
            return strategy2 ? 0 : 1;
        if (mode == 18 || mode == 19)
            return 1;
    } else if (p == 2) {
        switch (mode) {
        case 17: return strategy2 ? 0 : 2;
        case 18: return strategy2 ? 1 : 4;
        case 19: return strategy2 ? 2 : 5;
        case 50:
        case 51: return 20;
        case 52: return 21;
        case 53: return 22;
        case 54: return 23;
        default: break;
        }
    }
    return 0;
}

bool remote_playback::needs_stream_restart(int newMode, int currentMode, int p) const
{
    if (newMode == currentMode || (isReverse(newMode) && isReverse(currentMode) && newMode <= 51 && currentMode <= 51))
        return false;
    const auto group = [&](int mode) {
        if (isReverse(mode))
            return 1;
        if (mode == 1 || (mode >= 4 && mode <= 7) || mode == 16)
            return 2;
        if (mode == 18 || mode == 19 || (mode == 17 && m_strategy != 2))
            return 3;
        return 0;
    };
    const int a = group(newMode), b = group(currentMode);
    if (p > 0 && a && b && a != b)
        return true;
    if (p == 2 && a == b && (a == 1 || a == 3))
        return true;
    return record_stream_mode(newMode, p) != record_stream_mode(currentMode, p);
}

int remote_playback::reopen(uint8_t ZQNET_RECORD_PLAY_REQUEST::*flag)
{
    ZQNET_RECORD_PLAY_REQUEST copy = m_request;
    copy.*flag = 1;
    const ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_connection, &copy);
    m_stream = stream;
    m_currentStreamMode = m_request.streamMode;
    return stream ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int remote_playback::set_play_mode(const char *json)
{
    void *player = m_playHandle.load();
    if (!player)
        return SDKWRAPPER_FAILED;
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return SDKWRAPPER_BAD_JSON;
    wrapper_json::reader r(root);
    const std::string operation = r.text("operation type");
    const bool harlin = r.boolean("isHarlin");
    if (!r.ok())
        return SDKWRAPPER_BAD_JSON;
    const int mode = wrapper_play_mode::of(operation, true);
    if (mode < 0)
        return SDKWRAPPER_FAILED;
    wrapper_device *d = device();
    if (isReverse(mode) && !(d && (controlBit2Of(d->device_info()) & kReversePlayback)))
        return result_no_reverse;
    const int p = playback_type(harlin);
    const bool restart = needs_stream_restart(mode, m_currentMode, p);
    const int strategy = harlin ? 1 : int(m_strategy);
    if (mode != ZQPLAY_MODE_PAUSE)
        m_currentMode = mode;
    if (!restart) {
        ZQPlaySetPlayModeEx(player, player_speed(mode), strategy);
        return SDKWRAPPER_OK;
    }
    drop_stream(player);
    const unsigned long long played = ZQPlayGetCurPlayedTime(player);
    ZQPlaySetPlayModeEx(player, player_speed(mode), strategy);
    if (played)
        m_request.beginTime = wrapper_time::time_record_of(played);
    m_request.streamMode = uint8_t(record_stream_mode(mode, p));
    return reopen(&ZQNET_RECORD_PLAY_REQUEST::modeRestart);
}

int remote_playback::seek_by_time(const char *json)
{
    void *player = m_playHandle.load();
    if (!m_stream.load() || !player)
        return SDKWRAPPER_FAILED;
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return SDKWRAPPER_BAD_JSON;
    wrapper_json::reader r(root);
    const std::string when = r.text("curDateTime");
    const bool harlin = r.boolean("isHarlin");
    if (!r.ok())
        return SDKWRAPPER_BAD_JSON;
    ZQNET_TIME t;
    if (!wrapper_time::parse_time_record(when, t))
        return SDKWRAPPER_FAILED;
    m_request.beginTime = t;
    m_request.endTime.hour = 23;
    m_request.endTime.minute = 59;
    m_request.endTime.second = 59;
    drop_stream(player);
    ZQPlayClearTime(player);
    m_request.streamMode = uint8_t(record_stream_mode(m_currentMode, playback_type(harlin)));
    return reopen(&ZQNET_RECORD_PLAY_REQUEST::jumpRestart);
}

int remote_playback::seek(const char *json)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        device_log("[:] call <remote_playback seek> error:zq_parse_json_error\n");
        return SDKWRAPPER_BAD_JSON;
    }
    const Json::Value &time = root["time"];
    const std::string text = time.isString() ? time.asString() : time.isNull() ? std::string() : wrapper_json::compact(time);
    return seek_by_time(text.c_str());
}

int remote_playback::switch_stream(const char *json)
{
    int code = 0;
    const int wanted = wanted_stream(json, streamCodeOf, m_request.streamCode, code);
    if (wanted != 1)
        return wanted;
    void *player = m_playHandle.load();
    m_request.streamCode = uint8_t(code);
    drop_stream(player);
    if (const unsigned long long played = ZQPlayGetCurPlayedTime(player))
        m_request.beginTime = wrapper_time::time_record_of(played);
    const ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_connection, &m_request);
    m_stream = stream;
    m_currentStreamMode = m_request.streamMode;
    return stream ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

Json::Value remote_playback::status_of(const char *word) const
{
    Json::Value status = wrapper_play_session::status_of(word);
    status["channel"] = m_channel;
    return status;
}

int remote_playback::frameCallback(const unsigned char *frame, unsigned int length, void *user, void *extra)
{
    auto *self = static_cast<remote_playback *>(user);
    if (!self || !self->m_running.load(std::memory_order_relaxed) || self->m_playerEnded.load(std::memory_order_relaxed))
        return 0;
    void *player = self->m_playHandle.load(std::memory_order_relaxed);
    if (!player)
        return 0;
    if (self->m_frameFilter) {
        const int answer = self->m_frameFilter(frame, length, self->m_user, extra);
        if (answer == 2)
            return 0;
        if (answer != 1)
            return 1;
    }
    return ZQPlayInputNetFrame(player, frame, int(length)) == ZQPLAY_E_OUTOFMEMORY ? 0 : 1;
}

int remote_playback::streamStatusCallback(int code, void *user)
{
    static_cast<remote_playback *>(user)->report_word(streamStatusText(code));
    return 0;
}

void remote_playback::playerMessageCallback(int code, void *user, long long, long long)
{
    auto *self = static_cast<remote_playback *>(user);
    if (code == ZQPLAY_MSG_NEED_DATA) {
        if (const ZQNET_HANDLE stream = self->m_stream.load())
            ZQNetReqRecordData(stream, 0, 0, 0);
        return;
    }
    if (code == kPlayerEnds) {
        // This runs on a player thread while the network may still feed frames: the frames stop here and the
        // stream ends, but the player itself is released by the caller's stop, on the caller's thread.
        self->m_playerEnded = true;
        self->stop_record_stream();
        return;
    }
    self->report_word(player_message_text(code, true));
}
