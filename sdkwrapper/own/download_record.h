#pragma once

#include "base_instance.h"
#include "wrapper_record_copies.h"

#include <atomic>
#include <string>

// The own kind's sdkwrapper_start_download (byTime false: a record a search by day reported, named by its "rsp") and
// sdkwrapper_start_download_ex (byTime true): a started download registered with its device, or null.
void *own_start_download(void *device, bool byTime, const char *json, sdkwrapper_status_callback callback, void *user);
// sdkwrapper_pause_download and _resume_download: 0, -5 for a session without a download, -1 when it failed.
int own_pause_download(base_instance &session, bool pause);

// A copy of one recording of a device into a file on the PC that the player opens, by a file a search found or by a
// time range, with its progress and end as status texts. Started, paused and stopped on the caller's thread;
// statuses come on the library's.
class download_record : public base_instance
{
public:
    explicit download_record(wrapper_device *device);
    ~download_record() override;

    // The record behind the download: the copy a search made, or one built from a download by time.
    int start(const wrapper_record_copies::copy &record, const char *json, sdkwrapper_status_callback callback,
              void *user, bool byTime, int64_t totalSize);
    int stop() override;
    int pause(bool pause);

    static int statusCallback(int code, unsigned int percent, void *extra, void *user);
    static int textCallback(const char *text, void *user, void *extra1, void *extra2);

private:
    ZQNET_HANDLE m_connection = 0;
    std::atomic<ZQNET_HANDLE> m_download{0};
    sdkwrapper_status_callback m_callback = nullptr;
    void *m_user = nullptr;
    wrapper_record_copies::copy m_record;
    std::string m_typeList;
    std::string m_requestText;
};
