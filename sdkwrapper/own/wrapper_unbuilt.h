#pragma once

#include "sdkwrapper.h"

class base_instance;
class wrapper_device;

// Own-kind operations whose sessions and pages are not built yet. Each refuses: a failure code, or no session.
void *own_start_local_playback(const sdkwrapper_local_playback_request *request, int *result);
void *own_start_sync_playback(const sdkwrapper_sync_playback_request *request);
void *own_start_convert_file_type(const char *json, sdkwrapper_progress_callback callback, void *user);
void *own_start_face_session(const sdkwrapper_face_request *request, bool report);
