#pragma once
// Called by the call surface: sdkwrapper_search_device_start for the own kind (0, and 6 and 7 read as 0).

#include "sdkwrapper.h"
#include "wrapper_log.h"
#include "zqnet.h"

#include <json/json.h>

#include <cstdint>
#include <string>

// A search request read from its JSON text.
struct own_search_request
{
    int oem = 0;
    std::string start_ip;
    std::string stop_ip;
    uint16_t timeout_ms = 0;  // "recv timeout millisecond", its low 16 bits
};

// Starts a LAN search: 0 when it runs, -3 when the request is no JSON object or a member has the wrong type,
// -1 when the network library refuses to start it (then no callback comes). The callback gets one JSON text per
// device found, then a null text at the end of the search, on a thread of the network library. `log` receives
// the device log entries; none: the device log.
int own_search_device_start(const char *request, sdkwrapper_search_callback callback, void *user,
                            const wrapper_log_fn &log = wrapper_log_fn());

// The result callback given to the network library; `context` is the search's own. Returns 1.
int own_search_result(const ZQNET_SEARCH_RESULT *result, void *context);

// The OEM number of an "oem type" name (exact and case-sensitive; 0 for "default" and any unknown text).
int own_search_oem_number(const std::string &name);

// What the start does, one step at a time.
bool own_search_read_request(const char *json, own_search_request &out);
void own_search_fill_normal(const own_search_request &request, void *context, ZQNET_SEARCH_PARAM &param);
void own_search_fill_point_to_point(const own_search_request &request, void *context,
                                    ZQNET_SEARCH_P2P_PARAM &param);
// The result JSON of one record.
Json::Value own_search_result_json(const ZQNET_SEARCH_RESULT &result, int oem);
