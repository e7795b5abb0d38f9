#include "search_record.h"

#include "channel_record_store.h"
#include "record_store_set.h"
#include "wrapper_devinfo.h"
#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_record.h"
#include "wrapper_record_copies.h"
#include "wrapper_chstatus.h"
#include "wrapper_time.h"

#include <cstring>
#include <limits>

namespace {

constexpr int kSmartRegionWords = 18;
constexpr int kRecordTypeExWords = 4;

int streamKindOf(const std::string &streamType)
{
    if (streamType == "sub stream")
        return 1;
    if (streamType == "mobile stream")
        return 2;
    return 0;
}

// Search by day asks for the fuller records unasked when the device says it gives them: the HTTP login forms in
// their device flags, the device protocol in its information block.
bool newRecordDetailOf(const wrapper_device &device)
{
    const int mode = device.login_mode();
    if (mode == 1 || mode == 2)
        return device.channel_status().flags().new_record_detail;
    return wrapper_devinfo(device.device_info().data()).new_record_detail();
}

}  // namespace

void *own_search_record(void *device, bool byDay, const char *json, sdkwrapper_status_callback callback, void *user)
{
    wrapper_device *d = wrapper_device::of(device);
    if (!d)
        return nullptr;
    auto *session = new search_record(d);
    return finish_make(session, session->start(json, !byDay, callback, user, byDay && newRecordDetailOf(*d)));
}

search_record::search_record(wrapper_device *device)
    : base_instance(device, kind_search_record, "search_record"),
      m_connection(device ? device->connection() : 0),
      m_stores(std::make_unique<record_store_set>())
{
}

search_record::~search_record() { search_record::stop(); }

int search_record::start(const char *json, bool byMonth, sdkwrapper_status_callback callback, void *user,
                         bool newRecordDetail)
{
    begin_start();
    set_log_name("search_record");
    set_log_channel(-1);
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_requestText = json;
    m_byMonth = byMonth;
    m_callback = callback;
    m_user = user;
    const int result = byMonth ? start_by_month(root) : start_by_day(root, newRecordDetail);
    if (result == SDKWRAPPER_BAD_JSON) {
        set_log_name("search_record");
        set_log_channel(-1);
        log_error("start", "zq_parse_json_error");
        return result;
    }
    const bool started = m_query.load() != 0;
    m_running = started;
    log_result("start", started);
    return started ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int search_record::channel_limit() const
{
    const int channels = device() ? device()->channel_count() : 0;
    return channels > 0 ? std::min(channels, record_store_set::kChannels) : record_store_set::kChannels;
}

int search_record::start_by_day(const Json::Value &root, bool newRecordDetail)
{
    set_log_name("search_record_day");
    wrapper_json::reader r(root);
    const int streamKind = streamKindOf(r.text("stream type"));
    const uint32_t recordType = r.word("record type");
    const uint64_t count = r.unsignedInteger("count");
    const uint64_t fusion = r.unsignedInteger("fusion type");
    const std::string begin = r.text("begin time"), end = r.text("end time");
    const uint64_t channel = r.unsignedInteger("channel");
    uint32_t recordTypeEx[kRecordTypeExWords];
    r.words("record type ex", recordTypeEx, kRecordTypeExWords);
    const bool smart = r.boolean("enable_smart_search") && r.has("smart_region");
    uint32_t region[kSmartRegionWords];
    r.words("smart_region", region, kSmartRegionWords);
    if (!r.ok() || count > std::numeric_limits<uint32_t>::max())
        return SDKWRAPPER_BAD_JSON;
    set_log_channel(int64_t(std::min<uint64_t>(channel, std::numeric_limits<uint32_t>::max())));
    ZQNET_TIME b, e;
    if (channel >= uint64_t(channel_limit()) || !wrapper_time::parse_time_record(begin, b) ||
        !wrapper_time::parse_time_record(end, e))
        return SDKWRAPPER_FAILED;
    m_channel = int(channel);
    m_streamKind = streamKind;
    const int step = count != 0 || newRecordDetail ? 1 : 0;
    m_format = fusion == 1 ? wrapper_record::format_5 : wrapper_record::format_3 + step;

    ZQNET_QUERY_DAY_REQUEST q;
    std::memset(&q, 0, sizeof q);
    q.channel = uint32_t(channel);
    q.recordType = recordType;
    q.streamKind = uint8_t(streamKind);
    q.smartSearch = smart ? 1 : 0;
    if (smart)
        std::memcpy(q.smartRegion, region, sizeof region);
    q.beginTime = b;
    q.endTime = e;
    q.recordFormat = uint32_t(m_format);
    q.resultCallback = batchCallback;
    q.userValue = this;
    q.noAuthorityCallback = noAuthorityCallback;
    q.count = uint32_t(count);
    std::memcpy(q.recordTypeEx, recordTypeEx, sizeof recordTypeEx);
    if (root["record type arr"].isArray()) {
        m_recordTypeList = wrapper_json::compact(root["record type arr"]);
        q.recordTypeList = m_recordTypeList.c_str();
    }
    if (root.isMember("pos_search_detail")) {
        m_positionDetail = wrapper_json::compact(root["pos_search_detail"]);
        q.positionDetail = m_positionDetail.c_str();
    }
    q.requestText = m_requestText.c_str();
    m_stores->store(m_channel)->clear();
    // Open before the start: the first results may come before it returns.
    m_running = true;
    m_query = ZQNetAsyncQueryRecordFileByDayV1(m_connection, &q);
    return SDKWRAPPER_OK;
}

int search_record::start_by_month(const Json::Value &root)
{
    set_log_name("search_record_month");
    wrapper_json::reader r(root);
    const int streamKind = streamKindOf(r.text("stream type"));
    const uint32_t recordType = r.word("record type");
    const std::string month = r.text("time");
    const std::string channels = r.text("channel");
    if (!r.ok())
        return SDKWRAPPER_BAD_JSON;
    set_log_channel(0);
    ZQNET_QUERY_MONTH_REQUEST q;
    std::memset(&q, 0, sizeof q);
    uint32_t mask[8];
    if (!wrapper_time::parse_month(month, q.beginTime, q.endTime) ||
        !wrapper_record::channel_mask(channels, channel_limit(), mask))
        return SDKWRAPPER_FAILED;
    m_streamKind = streamKind;
    m_lastDay = q.endTime.day;
    std::memcpy(q.channelMask, mask, sizeof mask);
    q.recordType = recordType;
    q.streamKind = uint8_t(streamKind);
    q.userValue = this;
    q.dayCallback = batchCallback;
    q.noAuthorityCallback = noAuthorityCallback;
    q.requestText = m_requestText.c_str();
    m_running = true;
    m_query = ZQNetAsyncQueryRecordFileByMonthV1(m_connection, &q);
    return SDKWRAPPER_OK;
}

int search_record::stop()
{
    if (!m_running.load() && !m_query.load())
        return SDKWRAPPER_OK;
    m_running = false;
    quiesce_reports();
    // Returns once no result of the search is being handled; the callback may go after it.
    if (ZQNET_HANDLE query = m_query.exchange(0))
        ZQNetAsyncQueryRecordFileStopV1(m_connection, query);
    m_connection = 0;
    m_callback = nullptr;
    m_user = nullptr;
    m_streamKind = 0;
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

int search_record::batchCallback(const void *records, int count, void *user)
{
    static_cast<search_record *>(user)->on_batch(records, count);
    return 0;
}

int search_record::noAuthorityCallback(const char *text, void *user)
{
    auto *self = static_cast<search_record *>(user);
    if (self->m_running.load() && text && *text) {
        Json::Value status;
        status["status"] = "no authority";
        self->report_status(self->m_callback, self->m_user, status);
    }
    return 0;
}

// Everything is read and copied before the first report: a report may stop and delete the session, and then only the
// reporter is touched.
void search_record::on_batch(const void *records, int count)
{
    if (!m_running.load() || !m_callback)
        return;
    const reporter out = reports();
    const sdkwrapper_status_callback callback = m_callback;
    void *const user = m_user;
    const std::vector<std::string> texts = m_byMonth ? month_texts(records, count) : day_texts(records, count);
    for (const std::string &text : texts)
        if (!out.report(callback, user, text.c_str()))
            return;
    out.report(callback, user, nullptr);
}

std::vector<std::string> search_record::day_texts(const void *records, int count)
{
    std::vector<std::string> texts;
    const size_t length = wrapper_record::batch_length(records, count);
    if (!length)
        return texts;
    const auto *data = static_cast<const uint8_t *>(records);
    const size_t stride = length / size_t(count);
    std::vector<std::string> ownTexts;
    if (m_format == wrapper_record::format_5 && stride == wrapper_record::format_size(m_format)) {
        for (int i = 0; i < count; ++i) {
            const char *text = nullptr;
            std::memcpy(&text, data + size_t(i) * stride + wrapper_record::kTextAt, sizeof text);
            ownTexts.emplace_back(text ? std::string(text, strnlen(text, wrapper_json::kMaxText)) : std::string());
        }
    }
    std::vector<channel_record_store::entry> entries;
    channel_record_store *store = m_stores->store(m_channel);
    if (!store || !store->store(m_format, data, length, count, ownTexts, m_streamKind, entries))
        return texts;
    for (const channel_record_store::entry &e : entries) {
        wrapper_record_copies::copy c;
        c.channel = m_channel;
        c.stream_kind = m_streamKind;
        c.format = m_format;
        c.record = e.record;
        c.text = e.text;
        const uint64_t rsp = wrapper_record_copies::add(device(), c);
        texts.push_back(
            wrapper_json::styled(wrapper_record::record_json(m_format, e.record.data(), e.index, e.text, rsp)));
    }
    return texts;
}

std::vector<std::string> search_record::month_texts(const void *records, int count) const
{
    std::vector<std::string> texts;
    for (int day : wrapper_record::month_days(static_cast<const uint8_t *>(records),
                                              wrapper_record::batch_length(records, count), count, m_lastDay)) {
        Json::Value v;
        v["day"] = day;
        texts.push_back(wrapper_json::styled(v));
    }
    return texts;
}
