// Cloud relay: stand-ins until the back end is built. Devices can be made and freed; everything that would reach a
// device fails, and a start gives no session.

#include "vendor_backends.h"

#include "vendor_standin.h"

int cloud_adjust_render_frame_rect(void *session, const sdkwrapper_view_area *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_capture_picture(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_close_sound(void *session)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

void *cloud_device()
{
    return vendor_standin::create(SDK_KIND_CLOUD);
}

int cloud_delete_picture(void *session, int, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_destroy_device(void *device)
{
    return vendor_standin::destroy(SDK_KIND_CLOUD, device);
}

int cloud_draw_hollow_circle(void *session, const void *, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_draw_line(void *session, const void *, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_draw_picture(void *session, int, const float *, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_draw_rect(void *session, const void *, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_draw_solid_rect(void *session, const void *, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_draw_text(void *session, const void *, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_fisheye_mouse_control(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_fisheye_ptz_control(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_get_volume(void *session)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_open_sound(void *session)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_pause_download(void *session)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_resume_download(void *session)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

void *cloud_search_record_by_day(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *cloud_search_record_by_month(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

int cloud_set_cloud_string(void *device, const char *)
{
    return vendor_standin::device_call(SDK_KIND_CLOUD, device);
}

int cloud_set_color(void *session, int, unsigned int, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_set_fisheye_mode(void *session, int, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_set_video_proportion(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_set_volume(void *session, int)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

void *cloud_start_download(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *cloud_start_download_ex(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *cloud_start_preview(const sdkwrapper_preview_request *)
{
    return nullptr;
}

int cloud_start_record(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

void *cloud_start_remote_playback(const sdkwrapper_playback_request *)
{
    return nullptr;
}

void *cloud_start_sync_playback(const sdkwrapper_sync_playback_request *)
{
    return nullptr;
}

void *cloud_start_talk(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

int cloud_stop_session(void *session)
{
    return vendor_standin::stop(SDK_KIND_CLOUD, session);
}

int cloud_stop_record(void *session, unsigned long long *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_stop_remote_playback(void *session)
{
    return vendor_standin::stop(SDK_KIND_CLOUD, session);
}

int cloud_switch_stream_type(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_CLOUD, session);
}

int cloud_upload_picture_from_memory(void *session, const void *, int, int)
{
    return vendor_standin::session_value(SDK_KIND_CLOUD, session);
}
