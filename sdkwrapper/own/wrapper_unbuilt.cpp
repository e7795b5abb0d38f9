#include "wrapper_unbuilt.h"

#include "wrapper_json.h"

namespace {

int parameterRequest(const char *json)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return SDKWRAPPER_BAD_JSON;
    return SDKWRAPPER_NO_PARAM_PAGE;
}

}  // namespace

int own_ptz_control(wrapper_device &, const char *) { return SDKWRAPPER_FAILED; }
int own_capture_from_device(wrapper_device &, const char *) { return SDKWRAPPER_FAILED; }
int own_query_param(wrapper_device &, const char *json, char *, int) { return parameterRequest(json); }
int own_set_param(wrapper_device &, const char *json, const char *) { return parameterRequest(json); }
void *own_search_record(void *, bool, const char *, sdkwrapper_status_callback, void *) { return nullptr; }
void *own_start_download(void *, bool, const char *, sdkwrapper_status_callback, void *) { return nullptr; }
void *own_start_talk(void *, const char *, sdkwrapper_status_callback, void *) { return nullptr; }
void *own_start_upgrade(void *, const char *, sdkwrapper_upgrade_callback, void *) { return nullptr; }
void *own_start_p2p_tunnel(const char *, sdkwrapper_status_callback, void *) { return nullptr; }
void *own_start_http_client(const sdkwrapper_http_client_request *) { return nullptr; }
int own_pause_download(base_instance &, bool) { return SDKWRAPPER_FAILED; }
