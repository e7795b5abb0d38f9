// Dahua: stand-ins until the back end is built. Devices can be made and freed; everything that would reach a
// device fails, and a start gives no session.

#include "vendor_backends.h"

#include "vendor_standin.h"

void *dh_create_device()
{
    return vendor_standin::create(SDK_KIND_DAHUA);
}

int dh_destroy_device(void *device)
{
    return vendor_standin::destroy(SDK_KIND_DAHUA, device);
}

int dh_device_login(void *device, const char *, sdkwrapper_status_callback, sdkwrapper_json_message_callback,
                    sdkwrapper_raw_message_callback, void *)
{
    return vendor_standin::device_call(SDK_KIND_DAHUA, device);
}

int dh_device_logout(void *device)
{
    return vendor_standin::logout(SDK_KIND_DAHUA, device);
}

int dh_get_channel_num(void *device)
{
    return vendor_standin::device_call(SDK_KIND_DAHUA, device);
}

long long dh_get_current_time_ms(void *session)
{
    return vendor_standin::session_value(SDK_KIND_DAHUA, session);
}

int dh_get_dev_type(void *device)
{
    return vendor_standin::device_call(SDK_KIND_DAHUA, device);
}

int dh_get_device_info(void *device, char *, int)
{
    return vendor_standin::device_call(SDK_KIND_DAHUA, device);
}

int dh_ptz_control(void *device, const char *)
{
    return vendor_standin::device_call(SDK_KIND_DAHUA, device);
}

int dh_search_device_start(const char *, sdkwrapper_search_callback, void *)
{
    return SDKWRAPPER_FAILED;
}

int dh_search_device_stop(void *)
{
    return SDKWRAPPER_FAILED;
}

void *dh_search_record_by_day(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *dh_search_record_by_month(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *dh_start_download(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *dh_start_download_ex(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *dh_start_local_playback(const sdkwrapper_local_playback_request *, int *)
{
    return nullptr;
}

void *dh_start_preview(const sdkwrapper_preview_request *)
{
    return nullptr;
}

void *dh_start_remote_playback(const sdkwrapper_playback_request *)
{
    return nullptr;
}

int dh_stop_session(void *session)
{
    return vendor_standin::stop(SDK_KIND_DAHUA, session);
}

int dh_stop_remote_playback(void *session)
{
    return vendor_standin::stop(SDK_KIND_DAHUA, session);
}

int dh_stop_search_record(void *session)
{
    return vendor_standin::stop(SDK_KIND_DAHUA, session);
}
