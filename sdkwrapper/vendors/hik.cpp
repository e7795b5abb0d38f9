// Hikvision: stand-ins until the back end is built. Devices can be made and freed; everything that would reach a
// device fails, and a start gives no session.

#include "vendor_backends.h"

#include "vendor_standin.h"

void *hik_device()
{
    return vendor_standin::create(SDK_KIND_HIK);
}

int hik_destroy_device(void *device)
{
    return vendor_standin::destroy(SDK_KIND_HIK, device);
}

int hik_device_login(void *device, const char *, sdkwrapper_status_callback, sdkwrapper_json_message_callback,
                     sdkwrapper_raw_message_callback, void *)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_device_logout(void *device)
{
    return vendor_standin::logout(SDK_KIND_HIK, device);
}

int hik_get_channel_num(void *device)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_get_channel_num_ex(void *device)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_get_dev_type(void *device)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_get_device_info(void *device, char *, int)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_ptz_control(void *device, const char *)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_query_param_other(void *device, const char *, char *, int)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_search_device_start(const char *, sdkwrapper_search_callback, void *)
{
    return SDKWRAPPER_FAILED;
}

int hik_search_device_stop(void *)
{
    return SDKWRAPPER_FAILED;
}

void *hik_search_record_by_day(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *hik_search_record_by_month(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

int hik_send_simple_cmd(void *device, const sdkwrapper_simple_cmd *)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

int hik_set_param_other(void *device, const char *, void *)
{
    return vendor_standin::device_call(SDK_KIND_HIK, device);
}

void *hik_start_download(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *hik_start_download_ex(void *, const char *, sdkwrapper_status_callback, void *)
{
    return nullptr;
}

void *hik_start_local_playback(const sdkwrapper_local_playback_request *, int *)
{
    return nullptr;
}

void *hik_start_preview(const sdkwrapper_preview_request *)
{
    return nullptr;
}

void *hik_start_remote_playback(const sdkwrapper_playback_request *)
{
    return nullptr;
}

int hik_stop_remote_playback(void *session)
{
    return vendor_standin::stop(SDK_KIND_HIK, session);
}

int hik_stop_search_record(void *session)
{
    return vendor_standin::stop(SDK_KIND_HIK, session);
}
