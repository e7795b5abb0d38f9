#include "wrapper_unbuilt.h"

void *own_start_local_playback(const sdkwrapper_local_playback_request *, int *result)
{
    if (result)
        *result = SDKWRAPPER_FAILED;
    return nullptr;
}
void *own_start_sync_playback(const sdkwrapper_sync_playback_request *) { return nullptr; }
void *own_start_convert_file_type(const char *, sdkwrapper_progress_callback, void *) { return nullptr; }
void *own_start_face_session(const sdkwrapper_face_request *, bool) { return nullptr; }
