#pragma once

#include "sdkwrapper.h"

class base_instance;
class wrapper_device;

// Own-kind operations whose sessions and pages are not built yet. Each refuses: a failure code, or no session.
int own_ptz_control(wrapper_device &device, const char *json);
int own_capture_from_device(wrapper_device &device, const char *json);
// Parameter pages: none is registered yet, so every request that parses names no page (-11).
int own_query_param(wrapper_device &device, const char *json, char *buffer, int size);
int own_set_param(wrapper_device &device, const char *json, const char *param);
void *own_search_record(void *device, bool byDay, const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_download(void *device, bool byTime, const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_talk(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_upgrade(void *device, const char *json, sdkwrapper_upgrade_callback callback, void *user);
void *own_start_p2p_tunnel(const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_http_client(const sdkwrapper_http_client_request *request);
int own_pause_download(base_instance &session, bool pause);
