#pragma once

#include "zqnet.h"
#include "zqnetregistry.h"

#include <json/json.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A LAN search: probes by UDP, then one result per device that answered and a null result at the end.
// Runs on a thread of its own until its time-out; stop() only cuts it short (for the library's release).
class zqnetsearch : public zqnetobject, public std::enable_shared_from_this<zqnetsearch>
{
public:
    zqnetsearch(ZQNetSearchResultCallback callback, void *context, int oemType, int timeoutMs);

    // Broadcast on every interface and to this host; or every address of a range. The search leaves the
    // library's table under its handle when it ends.
    void startBroadcast(ZQNET_HANDLE handle);
    bool startRange(ZQNET_HANDLE handle, const std::string &first, const std::string &last);
    void stop() override;

    // The UDP port devices answer searches on (ZQNET_SEARCH_PORT in the environment overrides the default).
    static int searchPort();
    // Fills a search result from a device's answer.
    static void fillResult(const Json::Value &answer, ZQNET_SEARCH_RESULT &result);
    // Network change of a found device: 1 when the device took the settings.
    static int changeNetwork(const ZQNET_NEW_DEV_INFO &request);

private:
    void run(ZQNET_HANDLE handle, std::vector<uint32_t> addresses);

    ZQNetSearchResultCallback m_callback;
    void *m_context;
    int m_oemType;
    int m_timeoutMs;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lock;
    std::condition_variable m_finished;
    bool m_done = false;
};
