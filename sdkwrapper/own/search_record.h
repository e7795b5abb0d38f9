#pragma once

#include "base_instance.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class record_store_set;

// The own kind's sdkwrapper_search_record_by_day and _by_month: a started search of the device behind the handle,
// registered with it, or null.
void *own_search_record(void *device, bool byDay, const char *json, sdkwrapper_status_callback callback, void *user);

// A search of a device's recordings: the files of one channel over a time range within a day, or the days of a month
// that have recordings on a set of channels. Each result is one JSON text to the caller's callback and each batch of
// results ends with a null text. Started and stopped on the caller's thread; results come on the library's.
class search_record : public base_instance
{
public:
    explicit search_record(wrapper_device *device);
    ~search_record() override;

    // newRecordDetail: the device gives the fuller records of a search by day without being asked for a count.
    int start(const char *json, bool byMonth, sdkwrapper_status_callback callback, void *user, bool newRecordDetail);
    int stop() override;

    static int batchCallback(const void *records, int count, void *user);
    static int noAuthorityCallback(const char *text, void *user);

private:
    int start_by_day(const Json::Value &root, bool newRecordDetail);
    int start_by_month(const Json::Value &root);
    // The most channels a request may name: the device's count once known.
    int channel_limit() const;
    void on_batch(const void *records, int count);
    // The texts of a batch: a record each (by day), a day each (by month).
    std::vector<std::string> day_texts(const void *records, int count);
    std::vector<std::string> month_texts(const void *records, int count) const;

    ZQNET_HANDLE m_connection = 0;
    std::atomic<ZQNET_HANDLE> m_query{0};
    bool m_byMonth = false;
    sdkwrapper_status_callback m_callback = nullptr;
    void *m_user = nullptr;
    int m_channel = 0;
    int m_streamKind = 0;
    int m_format = 0;
    int m_lastDay = 0;
    std::unique_ptr<record_store_set> m_stores;
    std::string m_recordTypeList;
    std::string m_positionDetail;
    std::string m_requestText;
};
