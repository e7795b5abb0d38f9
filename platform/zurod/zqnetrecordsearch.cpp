#include "zqnetrecordsearch.h"

#include "zqnetutil.h"

#include <cstring>

namespace {

ZQNET_TIME timeOf(const Json::Value &record, const char *key)
{
    ZQNET_TIME t{};
    zqnetutil::parseTimeText(zqnetutil::jsonText(record, key), t);
    return t;
}

// Written through memcpy: the records are packed and may lie anywhere.
void newTypes(const Json::Value &record, void *out)
{
    const Json::Value &types = zqnetutil::jsonMember(record, "new types");
    uint32_t words[4];
    for (Json::ArrayIndex i = 0; i < 4; ++i)
        words[i] = types.isArray() && i < types.size() && types[i].isIntegral() ? uint32_t(types[i].asUInt64()) : 0;
    std::memcpy(out, words, sizeof words);
}

}  // namespace

zqnetrecordsearch::zqnetrecordsearch(std::shared_ptr<zqnetconnection> connection, const ZQNET_QUERY_DAY_REQUEST &r)
    : zqnetstream(std::move(connection), "search", false),
      m_byMonth(false),
      m_day(r),
      m_recordTypeList(zqnetutil::copyText(r.recordTypeList)),
      m_positionDetail(zqnetutil::copyText(r.positionDetail)),
      m_requestText(zqnetutil::copyText(r.requestText))
{
    m_day.recordTypeList = m_day.positionDetail = m_day.requestText = nullptr;
}

zqnetrecordsearch::zqnetrecordsearch(std::shared_ptr<zqnetconnection> connection, const ZQNET_QUERY_MONTH_REQUEST &r)
    : zqnetstream(std::move(connection), "search", false),
      m_byMonth(true),
      m_month(r),
      m_requestText(zqnetutil::copyText(r.requestText))
{
    m_month.requestText = nullptr;
}

uint16_t zqnetrecordsearch::openCommand() const
{
    return m_byMonth ? zqnp::CmdOpenSearchMonth : zqnp::CmdOpenSearchDay;
}

std::string zqnetrecordsearch::openRequest()
{
    Json::Value v;
    if (m_byMonth) {
        Json::Value channels(Json::arrayValue);
        for (int ch = 0; ch < 256; ++ch)
            if (m_month.channelMask[ch / 32] & (1u << (ch % 32)))
                channels.append(ch);
        v["channels"] = channels;
        v["record type"] = m_month.recordType;
        v["stream"] = m_month.streamKind;
        v["begin"] = zqnetutil::timeText(m_month.beginTime);
        v["end"] = zqnetutil::timeText(m_month.endTime);
    } else {
        v["channel"] = m_day.channel;
        v["record type"] = m_day.recordType;
        v["stream"] = m_day.streamKind;
        v["begin"] = zqnetutil::timeText(m_day.beginTime);
        v["end"] = zqnetutil::timeText(m_day.endTime);
        v["count"] = m_day.count;
        v["format"] = m_day.recordFormat;
        Json::Value ex(Json::arrayValue);
        // The request is packed: its words are read by value, never bound to references.
        for (int i = 0; i < 4; ++i)
            ex.append(Json::UInt(m_day.recordTypeEx[i]));
        v["record type ex"] = ex;
        if (m_day.smartSearch) {
            Json::Value region(Json::arrayValue);
            for (int i = 0; i < 18; ++i)
                region.append(Json::UInt(m_day.smartRegion[i]));
            v["smart region"] = region;
        }
        Json::Value parsed;
        if (!m_recordTypeList.empty() && zqnetutil::parseJson(m_recordTypeList, parsed))
            v["record type arr"] = parsed;
        if (!m_positionDetail.empty() && zqnetutil::parseJson(m_positionDetail, parsed))
            v["position detail"] = parsed;
    }
    v["request"] = m_requestText;
    return zqnetutil::toJson(v);
}

void zqnetrecordsearch::batch(const void *records, int count)
{
    m_delivered = true;
    ZQNetRecordBatchCallback callback = m_byMonth ? m_month.dayCallback : m_day.resultCallback;
    void *user = m_byMonth ? m_month.userValue : m_day.userValue;
    if (callback)
        deliver([&] { callback(records, count, user); });
}

void zqnetrecordsearch::onRefused(int status)
{
    ZQNetTextCallback callback = m_byMonth ? m_month.noAuthorityCallback : m_day.noAuthorityCallback;
    void *user = m_byMonth ? m_month.userValue : m_day.userValue;
    if (status == zqnp::StatusNoAuthority && callback)
        deliver([&] { callback("no authority", user); });
    else
        batch(nullptr, 0);
}

bool zqnetrecordsearch::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (h.command != zqnp::CmdRecords)
        return true;
    Json::Value batchValue;
    if (!zqnetutil::parseJson(reinterpret_cast<const char *>(payload), h.payloadLength, batchValue) ||
        !batchValue.isObject())
        return false;
    if (m_byMonth)
        deliverDays(zqnetutil::jsonMember(batchValue, "days"));
    else
        deliverRecords(zqnetutil::jsonMember(batchValue, "records"));
    return true;
}

void zqnetrecordsearch::deliverDays(const Json::Value &days)
{
    std::vector<ZQNET_MONTH_DAY> out;
    if (days.isArray()) {
        for (const Json::Value &d : days) {
            const long long day = zqnetutil::jsonInt(d, "day");
            if (day < 1 || day > 31)
                continue;
            ZQNET_MONTH_DAY r{};
            r.size = sizeof r;
            r.year = m_month.beginTime.year;
            r.month = m_month.beginTime.month;
            r.day = uint8_t(day);
            r.typeMask = uint32_t(zqnetutil::jsonUInt64(d, "types"));
            out.push_back(r);
        }
    }
    batch(out.empty() ? nullptr : out.data(), int(out.size()));
}

void zqnetrecordsearch::deliverRecords(const Json::Value &records)
{
    const Json::ArrayIndex n = records.isArray() ? records.size() : 0;
    const uint32_t format = m_day.recordFormat;
    if (format == 3) {
        std::vector<ZQNET_RECORD_V3> out(n);
        for (Json::ArrayIndex i = 0; i < n; ++i) {
            const Json::Value &r = records[i];
            ZQNET_RECORD_V3 &o = out[i];
            o.size = sizeof o;
            o.beginTime = timeOf(r, "begin");
            o.endTime = timeOf(r, "end");
            o.type = uint32_t(zqnetutil::jsonUInt64(r, "type"));
            o.fileSize = uint32_t(zqnetutil::jsonUInt64(r, "size"));
            newTypes(r, o.newTypes);
            o.recordId = uint32_t(zqnetutil::jsonUInt64(r, "record id"));
        }
        batch(out.empty() ? nullptr : out.data(), int(n));
        return;
    }
    // Formats 4 and 5 share their first 76 bytes; format 5 adds the text of the record's type list.
    std::vector<ZQNET_RECORD_V5> out(n);
    std::vector<std::string> texts(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        const Json::Value &r = records[i];
        ZQNET_RECORD_V4 &o = out[i].base;
        o.size = format == 5 ? sizeof(ZQNET_RECORD_V5) : sizeof(ZQNET_RECORD_V4);
        o.beginTime = timeOf(r, "begin");
        o.endTime = timeOf(r, "end");
        o.type = uint32_t(zqnetutil::jsonUInt64(r, "type"));
        o.fileSize = uint32_t(zqnetutil::jsonUInt64(r, "size"));
        o.recordId = int32_t(zqnetutil::jsonInt(r, "record id"));
        o.diskEventId = int32_t(zqnetutil::jsonInt(r, "disk event id"));
        o.dstFlag = uint8_t(zqnetutil::jsonInt(r, "dst"));
        newTypes(r, o.newTypes);
        zqnetutil::setField(o.typeName, sizeof o.typeName, zqnetutil::jsonText(r, "type name"));
        o.lock = zqnetutil::jsonBool(r, "lock") ? 1 : 0;
        const Json::Value &arr = zqnetutil::jsonMember(r, "record type arr");
        if (arr.isArray()) {
            Json::Value wrapped;
            wrapped["record_type_arr"] = arr;
            texts[i] = zqnetutil::toJson(wrapped);
        }
    }
    if (format == 5) {
        for (Json::ArrayIndex i = 0; i < n; ++i)
            out[i].recordTypeJson = texts[i].empty() ? nullptr : texts[i].c_str();
        batch(out.empty() ? nullptr : out.data(), int(n));
        return;
    }
    std::vector<ZQNET_RECORD_V4> plain(n);
    for (Json::ArrayIndex i = 0; i < n; ++i)
        plain[i] = out[i].base;
    batch(plain.empty() ? nullptr : plain.data(), int(n));
}

void zqnetrecordsearch::onEnded(End)
{
    // Every search ends with at least one batch, so that its owner learns that it is over.
    if (!m_delivered)
        batch(nullptr, 0);
}
