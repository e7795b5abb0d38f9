#include "local_playback.h"

#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_play_mode.h"
#include "wrapper_time.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

struct open_failure
{
    int open;
    int result;
    const char *word;
};

constexpr open_failure kOpenFailures[] = {
    {ZQPLAY_OPEN_NOT_FOUND, base_instance::result_file_not_found, "zq_file_not_found"},
    {ZQPLAY_OPEN_ACCESS, base_instance::result_file_access_error, "zq_file_access_error"},
    {ZQPLAY_OPEN_PASSWORD, base_instance::result_need_password, "zq_need_input_password"},
    {ZQPLAY_OPEN_OTHER_MAKER, base_instance::result_other_maker_mp4, "zq_hk_mp4_file"},
    {ZQPLAY_OPEN_UNKNOWN_CONTAINER, base_instance::result_unknown_mp4, "zq_unknown_mp4_file"},
    {ZQPLAY_OPEN_DECODE, base_instance::result_decode_failed, "zq_decode_failed"},
    {ZQPLAY_OPEN_CRC, base_instance::result_crc_failed, "zq_frame_check_crc_failed"},
};

const char *messageText(int code)
{
    switch (code) {
    case ZQPLAY_MSG_NEED_DATA: return "net file not enough";
    case ZQPLAY_MSG_DECODE_FAILED: return "decode failed";
    case ZQPLAY_MSG_CRC_FAILED: return "check crc failed";
    case ZQPLAY_MSG_NEED_PASSWORD: return "need password";
    case ZQPLAY_MSG_FRAME_ARRIVED: return "network frame arrieved";
    default: return nullptr;
    }
}

// A path or password that does not fit its field would open another file, or fail to open this one: refused.
bool fill(ZQPlayFileEntry &entry, const std::string &path, const std::string &password, int64_t index)
{
    if (path.size() >= sizeof entry.path || password.size() >= sizeof entry.password)
        return false;
    std::memcpy(entry.path, path.c_str(), path.size() + 1);
    std::memcpy(entry.password, password.c_str(), password.size() + 1);
    entry.comvIndex = int(index);
    return true;
}

bool fitsInt(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// "year-month-day hour:minute:second" as microseconds; false for anything that is not a real time.
bool microsecondsOf(const std::string &text, long long &out)
{
    ZQNET_TIME t;
    if (!wrapper_time::parse_time_record(text, t))
        return false;
    out = static_cast<long long>(wrapper_time::microseconds_of(t));
    return true;
}

}  // namespace

local_playback::local_playback() : wrapper_play_session(nullptr, kind_local_playback, "local_playback") {}

local_playback::~local_playback() { local_playback::stop(); }

void *local_playback::create(const sdkwrapper_local_playback_request *request, int *result)
{
    if (!request) {
        if (result)
            *result = SDKWRAPPER_FAILED;
        return nullptr;
    }
    auto *session = new local_playback;
    const int started = session->start(*request);
    if (result)
        *result = started;
    return finish_make(session, started);
}

int local_playback::start(const sdkwrapper_local_playback_request &request)
{
    begin_start();
    Json::Value root;
    bool ok = wrapper_json::parseObject(request.json, root);
    wrapper_json::reader r(root);
    const bool syncPlay = r.boolean("sync play");
    const uint64_t strategy = r.unsignedInteger("strategy");
    const std::string fileName = r.text("file name"), password = r.text("password");
    const int64_t index = r.integer("comv_index");
    const bool noAutoNext = r.boolean("disable_auto_goto_next_file");
    const Json::Value &list = ok ? root["file list"] : Json::Value::null;
    ok = ok && (list.isNull() || list.isArray());
    if (!read_common(r) || !ok || !r.ok() || strategy > std::numeric_limits<uint32_t>::max() || !fitsInt(index)) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_syncPlay = syncPlay;
    m_strategy = unsigned(strategy);
    void *player = make_player(ZQPLAY_KIND_FILE, playerMessageCallback, request.window, request.statusCallback, nullptr,
                               request.drawCallback, request.zoomCallback, request.playerCallbacks, request.user);
    if (!player) {
        log_result("start", false);
        return SDKWRAPPER_FAILED;
    }

    std::vector<ZQPlayFileEntry> entries;
    if (!fileName.empty()) {
        entries.resize(1);
        std::memset(entries.data(), 0, sizeof(ZQPlayFileEntry));
        if (!fill(entries[0], fileName, password, index)) {
            log_result("start", false);
            return SDKWRAPPER_FAILED;
        }
    } else if (list.empty()) {
        device_log("[:] call <local_playback start> result:\"file list\" is empty\n");
        return SDKWRAPPER_FAILED;
    } else if (list.size() > kMaxFiles) {
        log_result("start", false);
        return SDKWRAPPER_FAILED;
    } else {
        entries.resize(list.size());
        std::memset(entries.data(), 0, entries.size() * sizeof(ZQPlayFileEntry));
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            if (!list[i].isObject()) {
                log_error("start", "zq_parse_json_error");
                return SDKWRAPPER_BAD_JSON;
            }
            wrapper_json::reader file(list[i]);
            const std::string path = file.text("path");
            const int64_t fileIndex = file.integer("comv_index");
            entries[i].beginTime = file.unsignedInteger("begin time");
            entries[i].endTime = file.unsignedInteger("end time");
            if (!file.ok() || !fitsInt(fileIndex)) {
                log_error("start", "zq_parse_json_error");
                return SDKWRAPPER_BAD_JSON;
            }
            if (!fill(entries[i], path, password, fileIndex)) {
                log_result("start", false);
                return SDKWRAPPER_FAILED;
            }
        }
    }
    ZQPlayFileList open;
    std::memset(&open, 0, sizeof open);
    open.entries = entries.data();
    open.count = int(entries.size());
    open.disableAutoNext = noAutoNext ? 1 : 0;
    const int opened = ZQPlayNewOpenPlayFileListExV1(player, &open);
    for (ZQPlayFileEntry &e : entries)
        std::memset(e.password, 0, sizeof e.password);
    if (opened != 0) {
        const char *word = "zq_unknown_error";
        int result = result_unknown_error;
        for (const open_failure &f : kOpenFailures) {
            if (f.open == opened) {
                word = f.word;
                result = f.result;
            }
        }
        log_error("start", word);
        return result;
    }
    // Before the player starts: its first messages may come at once.
    m_running = true;
    if (!syncPlay)
        ZQPlayStartPlay(player);
    log_result("start", true);
    return SDKWRAPPER_OK;
}

int local_playback::stop()
{
    if (!m_running.load() && !m_playHandle.load())
        return SDKWRAPPER_OK;
    m_running = false;
    quiesce_reports();
    release_player();
    m_syncPlay = false;
    m_frames.clear();
    m_cachedDecodedFrame = 0;
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

int local_playback::seek_by_time(const char *text)
{
    void *player = m_playHandle.load();
    long long time = 0;
    if (!player || !text || !microsecondsOf(text, time))
        return SDKWRAPPER_FAILED;
    return ZQPlaySetCurPlayedTimeEX(player, time) == 0 ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int local_playback::seek(const char *json)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        log_error("seek", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    wrapper_json::reader r(root);
    const std::string time = r.text("time");
    const bool hasIndex = r.has("index");
    const uint64_t index = r.unsignedInteger("index");
    if (!r.ok() || index > uint64_t(std::numeric_limits<int>::max()))
        return SDKWRAPPER_BAD_JSON;
    ZQPlaySeekRecord record;
    std::memset(&record, 0, sizeof record);
    record.index = hasIndex ? int(index) : -1;
    void *player = m_playHandle.load();
    if (!player || !microsecondsOf(time, record.time))
        return SDKWRAPPER_FAILED;
    return ZQPlaySetCurPlayedTimeV1(player, &record) == 0 ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int local_playback::set_play_mode(const char *json)
{
    return wrapper_play_mode::apply(m_playHandle.load(), json, [this](void *player, int mode) {
        return ZQPlaySetPlayModeEx(player, mode, int(m_strategy));
    });
}

int local_playback::seek_by_key_frame(int fileIndex, int keyFrameIndex, int reserved)
{
    void *player = m_playHandle.load();
    if (!player)
        return SDKWRAPPER_FAILED;
    return ZQPlaySeekByKeyFrameIndex(player, fileIndex, keyFrameIndex, reserved) == 0 ? SDKWRAPPER_OK
                                                                                       : SDKWRAPPER_FAILED;
}

void local_playback::playerMessageCallback(int code, void *user, long long, long long)
{
    auto *self = static_cast<local_playback *>(user);
    const char *text = messageText(code);
    self->report_word(text ? text : player_message_text(code, true));
}

void *own_start_local_playback(const sdkwrapper_local_playback_request *request, int *result)
{
    return local_playback::create(request, result);
}
