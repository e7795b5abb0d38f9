#pragma once

#include "zqnet.h"
#include "zqnetstream.h"

#include <json/json.h>

#include <vector>

// A search of the recordings of one channel over a day, or of the days of a month that have recordings.
class zqnetrecordsearch : public zqnetstream
{
public:
    zqnetrecordsearch(std::shared_ptr<zqnetconnection> connection, const ZQNET_QUERY_DAY_REQUEST &request);
    zqnetrecordsearch(std::shared_ptr<zqnetconnection> connection, const ZQNET_QUERY_MONTH_REQUEST &request);

protected:
    uint16_t openCommand() const override;
    std::string openRequest() override;
    void onRefused(int status) override;
    bool onFrame(const zqnp::FrameHeader &header, const uint8_t *payload) override;
    void onEnded(End how) override;

private:
    void deliverDays(const Json::Value &batch);
    void deliverRecords(const Json::Value &batch);
    void batch(const void *records, int count);

    bool m_byMonth;
    ZQNET_QUERY_DAY_REQUEST m_day{};
    ZQNET_QUERY_MONTH_REQUEST m_month{};
    std::string m_recordTypeList;
    std::string m_positionDetail;
    std::string m_requestText;
    bool m_delivered = false;
};
