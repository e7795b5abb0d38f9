#pragma once

#include "sdkwrapper.h"

class base_instance;
class wrapper_device;

// Own-kind operations whose sessions and pages are not built yet. Each refuses: a failure code, or no session.
void *own_start_local_playback(const sdkwrapper_local_playback_request *request, int *result);
void *own_start_sync_playback(const sdkwrapper_sync_playback_request *request);
void *own_start_convert_file_type(const char *json, sdkwrapper_progress_callback callback, void *user);
void *own_search_record(void *device, bool byDay, const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_download(void *device, bool byTime, const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_talk(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_upgrade(void *device, const char *json, sdkwrapper_upgrade_callback callback, void *user);
void *own_start_p2p_tunnel(const char *json, sdkwrapper_status_callback callback, void *user);
void *own_start_face_session(const sdkwrapper_face_request *request, bool report);
void *own_start_http_client(const sdkwrapper_http_client_request *request);
int own_pause_download(base_instance &session, bool pause);
