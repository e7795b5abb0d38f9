#include "download_record.h"

#include "wrapper_devinfo.h"
#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_record.h"
#include "wrapper_time.h"

#include <cstring>
#include <limits>

namespace {

// The longest file name a download takes: the field of the by-time request, less its terminating NUL.
constexpr size_t kMaxFileName = sizeof(ZQNET_DOWNLOAD_TIME_REQUEST::fileName) - 1;
constexpr int kMaxStreamKind = 255;

const char *statusText(int code)
{
    switch (code) {
    case 290: return "download close";
    case 291: return "download ok";
    case 292: return "no file";
    case 294: return "storage record file err";
    case 295: return "download percent";
    case 306: return "device playback";
    case 307: return "hdd format";
    case 308: return "not enough bandwidth";
    case 310: return "no authority";
    case 311: return "modify hdd";
    default: return "unknown error";
    }
}

bool inInt32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// The record type list handed to the library with a record of format 5: a list as it stands, or the list a record's
// own text holds under either spelling of its key.
std::string typeListOf(const std::string &text)
{
    Json::Value v;
    if (text.empty() || !wrapper_json::parse(text, v))
        return std::string();
    if (v.isArray())
        return text;
    for (const char *key : {"record type arr", "record_type_arr"}) {
        const Json::Value &list = wrapper_json::member(v, key);
        if (!list.isNull())
            return wrapper_json::styled(list);
    }
    return std::string();
}

// The record of a download by time: channel, stream and types from the request, no time of its own.
bool recordOfRequest(wrapper_json::reader &r, int format, int channelLimit, wrapper_record_copies::copy &out)
{
    const int64_t channel = r.integer("channel");
    const int64_t stream = r.integer("streamtype");
    const uint32_t type = r.word("type");
    uint32_t newTypes[wrapper_record::kNewTypes];
    r.words("New Type", newTypes, wrapper_record::kNewTypes);
    if (!r.ok() || channel < 0 || channel >= channelLimit || stream < 0 || stream > kMaxStreamKind)
        return false;
    out.channel = int32_t(channel);
    out.stream_kind = int32_t(stream);
    out.format = format;
    out.record.assign(wrapper_record::format_size(format), 0);
    wrapper_record::put_u32(out.record.data() + wrapper_record::kTypeAt, type);
    const size_t typesAt =
        format == wrapper_record::format_3 ? wrapper_record::kFormat3NewTypesAt : wrapper_record::kNewTypesAt;
    for (int i = 0; i < wrapper_record::kNewTypes; ++i)
        wrapper_record::put_u32(out.record.data() + typesAt + size_t(i) * 4, newTypes[i]);
    return true;
}

}  // namespace

void *own_start_download(void *device, bool byTime, const char *json, sdkwrapper_status_callback callback, void *user)
{
    wrapper_device *d = wrapper_device::of(device);
    Json::Value root;
    if (!d || !wrapper_json::parseObject(json, root))
        return nullptr;
    wrapper_json::reader r(root);
    const int64_t unionFlag = r.integer("union flag");
    const int format = inInt32(unionFlag) ? wrapper_record::format_of_union_flag(int(unionFlag)) : 0;
    const int64_t totalSize = r.integer("Size");
    wrapper_record_copies::copy record;
    if (byTime) {
        const int channels = d->channel_count();
        if (!format || !recordOfRequest(r, format, channels > 0 ? channels : wrapper_device::kMaxChannels, record))
            return nullptr;
    } else {
        // The record is the copy the search made under this id for this device; anything else names nothing.
        const uint64_t rsp = r.unsignedInteger("rsp");
        if (!r.ok() || !rsp || !format || !wrapper_record_copies::find(d, rsp, record) || record.format != format)
            return nullptr;
    }
    if (format == wrapper_record::format_5 && r.has("record type arr"))
        record.text = wrapper_json::compact(root["record type arr"]);
    auto *session = new download_record(d);
    return finish_make(session, session->start(record, json, callback, user, byTime, byTime ? totalSize : 0));
}

int own_pause_download(base_instance &session, bool pause)
{
    return session.kind() == base_instance::kind_download_record ? static_cast<download_record &>(session).pause(pause)
                                                                  : int(SDKWRAPPER_NO_SESSION);
}

download_record::download_record(wrapper_device *device)
    : base_instance(device, kind_download_record, "download_record"), m_connection(device ? device->connection() : 0)
{
}

download_record::~download_record() { download_record::stop(); }

int download_record::start(const wrapper_record_copies::copy &record, const char *json,
                           sdkwrapper_status_callback callback, void *user, bool byTime, int64_t totalSize)
{
    begin_start();
    set_log_channel(-1);
    Json::Value root;
    bool ok = wrapper_json::parseObject(json, root);
    wrapper_json::reader r(root);
    const std::string fileName = r.text("file name");
    const std::string password = r.text("password");
    const int64_t maxSize = r.integer("max single file size");
    const std::string begin = r.text("begin time"), end = r.text("end time");
    if (!ok || !r.ok() || !inInt32(maxSize)) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_callback = callback;
    m_user = user;
    m_record = record;
    m_requestText = json;
    set_log_channel(record.channel);
    const size_t size = wrapper_record::format_size(record.format);
    ZQNET_TIME b{}, e{};
    // A name cut to its field would be another file.
    if (!size || record.record.size() != size || fileName.size() > kMaxFileName ||
        (byTime && (!wrapper_time::parse_time_record(begin, b) || !wrapper_time::parse_time_record(end, e)))) {
        log_result("start", false);
        return SDKWRAPPER_FAILED;
    }
    const wrapper_bytes bytes(m_record.record.data(), size);
    const size_t typesAt =
        record.format == wrapper_record::format_3 ? wrapper_record::kFormat3NewTypesAt : wrapper_record::kNewTypesAt;
    uint32_t newTypes[wrapper_record::kNewTypes];
    for (int i = 0; i < wrapper_record::kNewTypes; ++i)
        newTypes[i] = bytes.u32(typesAt + size_t(i) * 4);
    m_typeList = record.format == wrapper_record::format_5 ? typeListOf(m_record.text) : std::string();
    const char *typeList = m_typeList.empty() ? nullptr : m_typeList.c_str();
    const char *secret = password.empty() ? nullptr : password.c_str();

    // What both requests carry, field by field under the same names.
    const auto fill = [&](auto &q) {
        std::memset(&q, 0, sizeof q);
        q.channel = record.channel;
        q.streamKind = uint8_t(record.stream_kind);
        q.one = 1;
        q.statusCallback = statusCallback;
        q.userValue = this;
        q.maxSingleFileSize = int32_t(maxSize);
        q.textCallback = textCallback;
        q.password = secret;
        std::memcpy(q.newTypes, newTypes, sizeof newTypes);
        q.recordTypeList = typeList;
        q.requestText = m_requestText.c_str();
    };
    // Open before the start: the first status may come before it returns.
    m_running = true;
    ZQNET_HANDLE handle = 0;
    if (byTime) {
        ZQNET_DOWNLOAD_TIME_REQUEST q;
        fill(q);
        q.recordType = bytes.u32(wrapper_record::kTypeAt);
        q.beginTime = b;
        q.endTime = e;
        std::memcpy(q.fileName, fileName.c_str(), fileName.size() + 1);
        q.totalSize = totalSize;
        handle = ZQNetStartDownloadByTime(m_connection, &q);
    } else {
        ZQNET_DOWNLOAD_FILE_REQUEST q;
        fill(q);
        q.unionFlag = wrapper_record::union_flag_of(record.format);
        q.record = m_record.record.data();
        q.fileName = fileName.c_str();
        handle = ZQNetStartDownloadByFile(m_connection, &q);
    }
    m_download = handle;
    if (!handle)
        m_running = false;
    log_result("start", handle != 0);
    return handle ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int download_record::stop()
{
    if (!m_running.load() && !m_download.load())
        return SDKWRAPPER_OK;
    m_running = false;
    quiesce_reports();
    // Returns once no status of the download is being handled; the callback may go after it.
    if (ZQNET_HANDLE download = m_download.exchange(0))
        ZQNetStopDownloadFile(&download);
    m_callback = nullptr;
    m_user = nullptr;
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

int download_record::pause(bool pause)
{
    ZQNET_HANDLE download = m_download.load();
    if (!download)
        return SDKWRAPPER_NO_SESSION;
    const int done = pause ? ZQNetPauseDownloadFile(&download) : ZQNetResumeDownloadFile(&download);
    return done ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int download_record::statusCallback(int code, unsigned int percent, void *, void *user)
{
    auto *self = static_cast<download_record *>(user);
    Json::Value status;
    status["status"] = statusText(code);
    status["percent"] = percent;
    self->report_status(self->m_callback, self->m_user, status);
    return 0;
}

int download_record::textCallback(const char *text, void *user, void *, void *)
{
    auto *self = static_cast<download_record *>(user);
    self->report_text(self->m_callback, self->m_user, text);
    return 0;
}
