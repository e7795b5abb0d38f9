// ONVIF: stand-ins until the back end is built. Devices can be made and freed; everything that would reach a
// device fails, and a start gives no session.

#include "vendor_backends.h"

#include "vendor_standin.h"

int onvif_capture_from_device(void *device, const char *)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

void *onvif_create_device()
{
    return vendor_standin::create(SDK_KIND_ONVIF);
}

int onvif_destroy_device(void *device)
{
    return vendor_standin::destroy(SDK_KIND_ONVIF, device);
}

int onvif_device_login(void *device, const char *, sdkwrapper_status_callback, sdkwrapper_json_message_callback,
                       sdkwrapper_raw_message_callback, void *)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_device_logout(void *device)
{
    return vendor_standin::logout(SDK_KIND_ONVIF, device);
}

int onvif_draw_rect(void *session, const void *, int)
{
    return vendor_standin::session_call(SDK_KIND_ONVIF, session);
}

int onvif_get_channel_num(void *device)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_get_dev_type(void *device)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_get_device_info(void *device, char *, int)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_get_onvif_services(void *device, char *, int)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_ptz_control(void *device, const char *)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_query_param(void *device, const char *, char *, int)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

int onvif_search_device_start(const char *, sdkwrapper_search_callback, void *)
{
    return SDKWRAPPER_FAILED;
}

int onvif_search_device_stop(void *)
{
    return SDKWRAPPER_OK;
}

int onvif_set_color(void *session, int, unsigned int, int)
{
    return vendor_standin::session_call(SDK_KIND_ONVIF, session);
}

int onvif_set_param(void *device, const char *, const char *)
{
    return vendor_standin::device_call(SDK_KIND_ONVIF, device);
}

void *onvif_start_preview(const sdkwrapper_preview_request *)
{
    return nullptr;
}

int onvif_capture_picture(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_ONVIF, session);
}

int onvif_stop_session(void *session)
{
    return vendor_standin::stop(SDK_KIND_ONVIF, session);
}

int onvif_switch_stream_type(void *session, const char *)
{
    return vendor_standin::session_call(SDK_KIND_ONVIF, session);
}

int onvif_session_view_call(void *session, char *, int)
{
    return vendor_standin::session_call(SDK_KIND_ONVIF, session);
}

int onvif_session_view_call(void *session, const sdkwrapper_view_area *)
{
    return vendor_standin::session_call(SDK_KIND_ONVIF, session);
}
