#include "sdkwrapper.h"

#include "own/base_instance.h"
#include "own/capture_from_device.h"
#include "own/convert_file_type.h"
#include "own/download_record.h"
#include "own/local_playback.h"
#include "own/p2p_tunnel.h"
#include "own/preview.h"
#include "own/ptz_control.h"
#include "own/remote_playback.h"
#include "own/search_record.h"
#include "own/sync_playback.h"
#include "own/talk.h"
#include "own/upgrade.h"
#include "own/wrapper_device.h"
#include "own/wrapper_face_session.h"
#include "own/wrapper_lansearch.h"
#include "own/wrapper_own.h"
#include "own/wrapper_param.h"
#include "own/wrapper_player_ops.h"
#include "own/zq_wrapper_http_client.h"
#include "vendors/vendor_backends.h"
#include "vendors/vendor_standin.h"

// Every function normalises the kind, hands the call to the back end of that kind with its other arguments
// unchanged, and answers for a kind it does not serve with that function's unserved value.

int normalizeSdkType(int kind)
{
    return kind == SDK_KIND_OWN_VARIANT_A || kind == SDK_KIND_OWN_VARIANT_B ? SDK_KIND_OWN : kind;
}

namespace {

constexpr int kUnserved = SDKWRAPPER_FAILED;

// Runs f on the own-kind device behind the handle; -4 for a handle that names none.
template <class F>
int onDevice(void *handle, F f)
{
    wrapper_device *device = wrapper_device::of(handle);
    return device ? f(*device) : SDKWRAPPER_NO_DEVICE;
}

// Runs f on the own-kind session behind the handle; -5 for a handle that names none.
template <class F>
int onSession(void *handle, F f)
{
    base_instance *session = base_instance::of(handle);
    return session ? f(*session) : SDKWRAPPER_NO_SESSION;
}

// Stop through the owner device: sessions without one may not be stopped this way.
int stopThroughOwner(void *handle)
{
    return onSession(handle, [](base_instance &s) {
        return s.device() ? s.device()->stop_session(&s) : SDKWRAPPER_NO_SESSION;
    });
}

}  // namespace

// ---- Device lifecycle and information ---------------------------------------------------------------------

void *sdkwrapper_create_device(int kind)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return new wrapper_device;
    case SDK_KIND_HIK: return hik_device();
    case SDK_KIND_DAHUA: return dh_create_device();
    case SDK_KIND_ONVIF: return onvif_create_device();
    case SDK_KIND_CLOUD: return cloud_device();
    default: return nullptr;
    }
}

int sdkwrapper_destroy_device(int kind, void *device)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN:
        if (!device)
            return SDKWRAPPER_OK;
        return onDevice(device, [](wrapper_device &d) {
            delete &d;
            return SDKWRAPPER_OK;
        });
    case SDK_KIND_HIK: return hik_destroy_device(device);
    case SDK_KIND_DAHUA: return dh_destroy_device(device);
    case SDK_KIND_ONVIF: return onvif_destroy_device(device);
    case SDK_KIND_CLOUD: return cloud_destroy_device(device);
    default: return kUnserved;
    }
}

int sdkwrapper_device_login(int kind, void *device, const char *json, sdkwrapper_status_callback statusCallback,
                            sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback,
                            void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN:
        return onDevice(device,
                        [&](wrapper_device &d) { return d.login(json, statusCallback, jsonCallback, rawCallback, user); });
    case SDK_KIND_HIK: return hik_device_login(device, json, statusCallback, jsonCallback, rawCallback, user);
    case SDK_KIND_DAHUA: return dh_device_login(device, json, statusCallback, jsonCallback, rawCallback, user);
    case SDK_KIND_ONVIF: return onvif_device_login(device, json, statusCallback, jsonCallback, rawCallback, user);
    default: return kUnserved;
    }
}

int sdkwrapper_device_logout(int kind, void *device)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [](wrapper_device &d) { return d.logout(); });
    case SDK_KIND_HIK: return hik_device_logout(device);
    case SDK_KIND_DAHUA: return dh_device_logout(device);
    case SDK_KIND_ONVIF: return onvif_device_logout(device);
    default: return kUnserved;
    }
}

int sdkwrapper_reset_connection(int kind, void *device)
{
    if (normalizeSdkType(kind) != SDK_KIND_OWN)
        return kUnserved;
    return onDevice(device, [](wrapper_device &d) { return d.reset_connection(); });
}

int sdkwrapper_get_channel_num(int kind, void *device)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [](wrapper_device &d) { return d.channel_count(); });
    case SDK_KIND_HIK: return hik_get_channel_num(device);
    case SDK_KIND_DAHUA: return dh_get_channel_num(device);
    case SDK_KIND_ONVIF: return onvif_get_channel_num(device);
    default: return kUnserved;
    }
}

int sdkwrapper_get_channel_num_ex(int kind, void *device)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN:
        return onDevice(device, [](wrapper_device &d) { return d.analog_channel_count(); });
    case SDK_KIND_HIK: return hik_get_channel_num_ex(device);
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return 0;
    default: return kUnserved;
    }
}

int sdkwrapper_get_dev_type(int kind, void *device)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [](wrapper_device &d) { return d.device_class(); });
    case SDK_KIND_HIK: return hik_get_dev_type(device);
    case SDK_KIND_DAHUA: return dh_get_dev_type(device);
    case SDK_KIND_ONVIF: return onvif_get_dev_type(device);
    default: return kUnserved;
    }
}

int sdkwrapper_get_device_info(int kind, void *device, char *buffer, int size)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [&](wrapper_device &d) { return d.get_device_info(buffer, size); });
    case SDK_KIND_HIK: return hik_get_device_info(device, buffer, size);
    case SDK_KIND_DAHUA: return dh_get_device_info(device, buffer, size);
    case SDK_KIND_ONVIF: return onvif_get_device_info(device, buffer, size);
    default: return kUnserved;
    }
}

int sdkwrapper_get_onvif_services(int kind, void *device, char *buffer, int size)
{
    return normalizeSdkType(kind) == SDK_KIND_ONVIF ? onvif_get_onvif_services(device, buffer, size) : kUnserved;
}

int sdkwrapper_set_cloud_string(int kind, void *device, const char *text)
{
    return normalizeSdkType(kind) == SDK_KIND_CLOUD ? cloud_set_cloud_string(device, text) : kUnserved;
}

int sdkwrapper_modify_device(int kind, const char *json)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_modify_device(json) : kUnserved;
}

int sdkwrapper_sdk_init(int kind, const char *json)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_sdk_init(json) : kUnserved;
}

// ---- Device search, PTZ, snapshot, tests and parameters ---------------------------------------------------

int sdkwrapper_search_device_start(int kind, const char *json, sdkwrapper_search_callback callback, void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_search_device_start(json, callback, user);
    case SDK_KIND_HIK: return hik_search_device_start(json, callback, user);
    case SDK_KIND_DAHUA: return dh_search_device_start(json, callback, user);
    case SDK_KIND_ONVIF: return onvif_search_device_start(json, callback, user);
    default: return kUnserved;
    }
}

int sdkwrapper_search_device_stop(int kind, void *search)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_HIK: return hik_search_device_stop(search);
    case SDK_KIND_DAHUA: return dh_search_device_stop(search);
    case SDK_KIND_ONVIF: return onvif_search_device_stop(search);
    default: return kUnserved;
    }
}

int sdkwrapper_ptz_control(int kind, void *device, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [&](wrapper_device &d) { return own_ptz_control(d, json); });
    case SDK_KIND_HIK: return hik_ptz_control(device, json);
    case SDK_KIND_DAHUA: return dh_ptz_control(device, json);
    case SDK_KIND_ONVIF: return onvif_ptz_control(device, json);
    default: return kUnserved;
    }
}

int sdkwrapper_capture_from_device(int kind, void *device, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [&](wrapper_device &d) { return own_capture_from_device(d, json); });
    case SDK_KIND_ONVIF: return onvif_capture_from_device(device, json);
    default: return kUnserved;
    }
}

int sdkwrapper_send_simple_cmd(int kind, void *device, const sdkwrapper_simple_cmd *command)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [&](wrapper_device &d) { return d.send_simple_cmd(command); });
    case SDK_KIND_HIK: return hik_send_simple_cmd(device, command);
    default: return kUnserved;
    }
}

int sdkwrapper_remote_test(int kind, void *device, int testType, const char *json,
                           sdkwrapper_remote_test_callback callback, void *user)
{
    if (normalizeSdkType(kind) != SDK_KIND_OWN)
        return kUnserved;
    return onDevice(device, [&](wrapper_device &d) { return d.remote_test(testType, json, callback, user); });
}

int sdkwrapper_query_param(int kind, void *device, const char *json, char *buffer, int size)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN:
        return onDevice(device, [&](wrapper_device &d) { return own_query_param(d, json, buffer, size); });
    case SDK_KIND_ONVIF: return onvif_query_param(device, json, buffer, size);
    default: return kUnserved;
    }
}

int sdkwrapper_set_param(int kind, void *device, const char *json, const char *param)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onDevice(device, [&](wrapper_device &d) { return own_set_param(d, json, param); });
    case SDK_KIND_ONVIF: return onvif_set_param(device, json, param);
    default: return kUnserved;
    }
}

int sdkwrapper_query_param_other(int kind, void *device, const char *json, char *buffer, int size)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_HIK: return hik_query_param_other(device, json, buffer, size);
    case SDK_KIND_ONVIF: return onvif_query_param(device, json, buffer, size);
    default: return kUnserved;
    }
}

int sdkwrapper_set_param_other(int kind, void *device, const char *json, void *answer)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_HIK: return hik_set_param_other(device, json, answer);
    case SDK_KIND_ONVIF: return onvif_set_param(device, json, static_cast<const char *>(answer));
    default: return kUnserved;
    }
}

int sdkwrapper_query_temporary_param(int kind, void *device, const sdkwrapper_temp_param_request *request)
{
    if (normalizeSdkType(kind) != SDK_KIND_OWN)
        return kUnserved;
    return onDevice(device, [&](wrapper_device &d) { return d.query_temporary_param(request); });
}

int sdkwrapper_start_query_param_json(int kind, void *device, const sdkwrapper_async_param_request *request)
{
    wrapper_device *d = normalizeSdkType(kind) == SDK_KIND_OWN ? wrapper_device::of(device) : nullptr;
    return d ? d->start_param_json(false, request) : 0;
}

int sdkwrapper_start_set_param_json(int kind, void *device, const sdkwrapper_async_param_request *request)
{
    wrapper_device *d = normalizeSdkType(kind) == SDK_KIND_OWN ? wrapper_device::of(device) : nullptr;
    return d ? d->start_param_json(true, request) : 0;
}

int sdkwrapper_stop_query_param_json(int kind, void *device, const sdkwrapper_async_param_request *request)
{
    if (normalizeSdkType(kind) != SDK_KIND_OWN)
        return kUnserved;
    wrapper_device *d = wrapper_device::of(device);
    return d && request ? d->stop_query_param_json(request) : SDKWRAPPER_NO_SESSION;
}

// ---- Session starts ---------------------------------------------------------------------------------------

void *sdkwrapper_start_preview(int kind, const sdkwrapper_preview_request *request)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return preview::create(request);
    case SDK_KIND_HIK: return hik_start_preview(request);
    case SDK_KIND_DAHUA: return dh_start_preview(request);
    case SDK_KIND_ONVIF: return onvif_start_preview(request);
    case SDK_KIND_CLOUD: return cloud_start_preview(request);
    default: return nullptr;
    }
}

void *sdkwrapper_start_remote_playback(int kind, const sdkwrapper_playback_request *request)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return remote_playback::create(request);
    case SDK_KIND_HIK: return hik_start_remote_playback(request);
    case SDK_KIND_DAHUA: return dh_start_remote_playback(request);
    case SDK_KIND_CLOUD: return cloud_start_remote_playback(request);
    default: return nullptr;
    }
}

void *sdkwrapper_start_local_playback(int kind, const sdkwrapper_local_playback_request *request, int *result)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_start_local_playback(request, result);
    case SDK_KIND_HIK: return hik_start_local_playback(request, result);
    case SDK_KIND_DAHUA: return dh_start_local_playback(request, result);
    default: return nullptr;
    }
}

void *sdkwrapper_start_sync_playback(int kind, const sdkwrapper_sync_playback_request *request)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_start_sync_playback(request);
    case SDK_KIND_CLOUD: return cloud_start_sync_playback(request);
    default: return nullptr;
    }
}

void *sdkwrapper_start_convert_file_type(int kind, const char *json, sdkwrapper_progress_callback callback, void *user)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_start_convert_file_type(json, callback, user) : nullptr;
}

void *sdkwrapper_search_record_by_day(int kind, void *device, const char *json, sdkwrapper_status_callback callback,
                                      void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_search_record(device, true, json, callback, user);
    case SDK_KIND_HIK: return hik_search_record_by_day(device, json, callback, user);
    case SDK_KIND_DAHUA: return dh_search_record_by_day(device, json, callback, user);
    case SDK_KIND_CLOUD: return cloud_search_record_by_day(device, json, callback, user);
    default: return nullptr;
    }
}

void *sdkwrapper_search_record_by_month(int kind, void *device, const char *json,
                                        sdkwrapper_status_callback callback, void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_search_record(device, false, json, callback, user);
    case SDK_KIND_HIK: return hik_search_record_by_month(device, json, callback, user);
    case SDK_KIND_DAHUA: return dh_search_record_by_month(device, json, callback, user);
    case SDK_KIND_CLOUD: return cloud_search_record_by_month(device, json, callback, user);
    default: return nullptr;
    }
}

void *sdkwrapper_start_download(int kind, void *device, const char *json, sdkwrapper_status_callback callback,
                                void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_start_download(device, false, json, callback, user);
    case SDK_KIND_HIK: return hik_start_download(device, json, callback, user);
    case SDK_KIND_DAHUA: return dh_start_download(device, json, callback, user);
    case SDK_KIND_CLOUD: return cloud_start_download(device, json, callback, user);
    default: return nullptr;
    }
}

void *sdkwrapper_start_download_ex(int kind, void *device, const char *json, sdkwrapper_status_callback callback,
                                   void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_start_download(device, true, json, callback, user);
    case SDK_KIND_HIK: return hik_start_download_ex(device, json, callback, user);
    case SDK_KIND_DAHUA: return dh_start_download_ex(device, json, callback, user);
    case SDK_KIND_CLOUD: return cloud_start_download_ex(device, json, callback, user);
    default: return nullptr;
    }
}

void *sdkwrapper_start_talk(int kind, void *device, const char *json, sdkwrapper_status_callback callback, void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_start_talk(device, json, callback, user);
    case SDK_KIND_CLOUD: return cloud_start_talk(device, json, callback, user);
    default: return nullptr;
    }
}

void *sdkwrapper_start_upgrade(int kind, void *device, const char *json, sdkwrapper_upgrade_callback callback,
                               void *user)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_start_upgrade(device, json, callback, user) : nullptr;
}

void *sdkwrapper_start_p2p_tunnel(int kind, const char *json, sdkwrapper_status_callback callback, void *user)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_start_p2p_tunnel(json, callback, user) : nullptr;
}

void *sdkwrapper_start_human_face_alarm_report(int kind, const sdkwrapper_face_request *request)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_start_face_session(request, true) : nullptr;
}

void *sdkwrapper_start_human_face_remote_param(int kind, const sdkwrapper_face_request *request)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_start_face_session(request, false) : nullptr;
}

// ---- Session stops ----------------------------------------------------------------------------------------

int sdkwrapper_stop_preview(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return stopThroughOwner(session);
    case SDK_KIND_HIK:
    case SDK_KIND_ONVIF: return onvif_stop_session(session);
    case SDK_KIND_DAHUA: return dh_stop_session(session);
    case SDK_KIND_CLOUD: return cloud_stop_session(session);
    default: return kUnserved;
    }
}

int sdkwrapper_stop_remote_playback(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN:
        return onSession(session, [](base_instance &s) {
            if (s.device())
                return s.device()->stop_session(&s);
            // A held member belongs to its synchronous playback; one never taken is its caller's to free.
            if (sync_playback::holds(&s))
                return int(SDKWRAPPER_NO_SESSION);
            const int result = s.stop();
            delete &s;
            return result;
        });
    case SDK_KIND_HIK: return hik_stop_remote_playback(session);
    case SDK_KIND_DAHUA: return dh_stop_remote_playback(session);
    case SDK_KIND_CLOUD: return cloud_stop_remote_playback(session);
    default: return kUnserved;
    }
}

int sdkwrapper_stop_search_record(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return stopThroughOwner(session);
    case SDK_KIND_HIK: return hik_stop_search_record(session);
    case SDK_KIND_DAHUA: return dh_stop_search_record(session);
    case SDK_KIND_CLOUD: return cloud_stop_session(session);
    default: return kUnserved;
    }
}

int sdkwrapper_stop_download(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return stopThroughOwner(session);
    case SDK_KIND_HIK: return onvif_stop_session(session);
    case SDK_KIND_DAHUA: return dh_stop_session(session);
    case SDK_KIND_CLOUD: return cloud_stop_session(session);
    default: return kUnserved;
    }
}

int sdkwrapper_stop_talk(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return stopThroughOwner(session);
    case SDK_KIND_CLOUD: return cloud_stop_session(session);
    default: return kUnserved;
    }
}

int sdkwrapper_stop_session(int kind, void *session)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? stopThroughOwner(session) : kUnserved;
}

int sdkwrapper_stop_http_client(int kind, void *session)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? zq_wrapper_http_client_stop(session) : kUnserved;
}

int sdkwrapper_pause_download(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onSession(session, [](base_instance &s) { return own_pause_download(s, true); });
    case SDK_KIND_CLOUD: return cloud_pause_download(session);
    default: return kUnserved;
    }
}

int sdkwrapper_resume_download(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onSession(session, [](base_instance &s) { return own_pause_download(s, false); });
    case SDK_KIND_CLOUD: return cloud_resume_download(session);
    default: return kUnserved;
    }
}

// ---- Operations on a playing session ----------------------------------------------------------------------

int sdkwrapper_capture_picture(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_capture_picture(session, json);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return onvif_capture_picture(session, json);
    case SDK_KIND_CLOUD: return cloud_capture_picture(session, json);
    default: return kUnserved;
    }
}

int sdkwrapper_open_sound(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_open_sound(session);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return vendor_standin::session_call(normalizeSdkType(kind), session);
    case SDK_KIND_CLOUD: return cloud_open_sound(session);
    default: return kUnserved;
    }
}

int sdkwrapper_close_sound(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_close_sound(session);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return vendor_standin::session_call(normalizeSdkType(kind), session);
    case SDK_KIND_CLOUD: return cloud_close_sound(session);
    default: return kUnserved;
    }
}

int sdkwrapper_set_volume(int kind, void *session, int volume)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_set_volume(session, volume);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return vendor_standin::session_call(normalizeSdkType(kind), session);
    case SDK_KIND_CLOUD: return cloud_set_volume(session, volume);
    default: return kUnserved;
    }
}

int sdkwrapper_get_volume(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_get_volume(session);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA: return SDKWRAPPER_FAILED;
    case SDK_KIND_CLOUD: return cloud_get_volume(session);
    default: return kUnserved;
    }
}

int sdkwrapper_start_record(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_start_record(session, json);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return vendor_standin::session_call(normalizeSdkType(kind), session);
    case SDK_KIND_CLOUD: return cloud_start_record(session, json);
    default: return kUnserved;
    }
}

int sdkwrapper_stop_record(int kind, void *session, unsigned long long *range)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_stop_record(session, range);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return vendor_standin::session_call(normalizeSdkType(kind), session);
    case SDK_KIND_CLOUD: return cloud_stop_record(session, range);
    default: return kUnserved;
    }
}

int sdkwrapper_switch_record_file(int kind, void *session, const char *json)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_switch_record_file(session, json) : kUnserved;
}

int sdkwrapper_switch_stream_type(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onSession(session, [&](base_instance &s) { return s.switch_stream(json); });
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return onvif_switch_stream_type(session, json);
    case SDK_KIND_CLOUD: return cloud_switch_stream_type(session, json);
    default: return kUnserved;
    }
}

int sdkwrapper_set_play_mode(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onSession(session, [&](base_instance &s) { return s.set_play_mode(json); });
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_CLOUD: return vendor_standin::session_call(normalizeSdkType(kind), session);
    default: return kUnserved;
    }
}

int sdkwrapper_seek_by_time(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return onSession(session, [&](base_instance &s) { return s.seek_by_time(json); });
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_CLOUD: return vendor_standin::session_call(normalizeSdkType(kind), session);
    default: return kUnserved;
    }
}

int sdkwrapper_seek(int kind, void *session, const char *json)
{
    if (normalizeSdkType(kind) != SDK_KIND_OWN)
        return kUnserved;
    return onSession(session, [&](base_instance &s) { return s.seek(json); });
}

int sdkwrapper_send_alarm_param_json(int kind, void *session, const void *data, int length)
{
    if (normalizeSdkType(kind) != SDK_KIND_OWN)
        return kUnserved;
    return onSession(session, [&](base_instance &s) { return s.send_data(data, length); });
}

int sdkwrapper_get_current_time(int kind, void *session, char *buffer, int size)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_get_current_time(session, buffer, size);
    case SDK_KIND_HIK:
    case SDK_KIND_DAHUA:
    case SDK_KIND_ONVIF: return onvif_session_view_call(session, buffer, size);
    case SDK_KIND_CLOUD: return vendor_standin::session_call(SDK_KIND_CLOUD, session);
    default: return kUnserved;
    }
}

long long sdkwrapper_get_current_time_ms(int kind, void *session)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_get_current_time_ms(session);
    case SDK_KIND_DAHUA: return dh_get_current_time_ms(session);
    case SDK_KIND_CLOUD: return vendor_standin::session_value(SDK_KIND_CLOUD, session);
    default: return 0;
    }
}

int sdkwrapper_adjust_render_frame_rect(int kind, void *session, const sdkwrapper_view_area *area)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_adjust_render_frame_rect(session, area);
    case SDK_KIND_ONVIF: return onvif_session_view_call(session, area);
    case SDK_KIND_CLOUD: return cloud_adjust_render_frame_rect(session, area);
    default: return kUnserved;
    }
}

int sdkwrapper_set_video_proportion(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_set_video_proportion(session, json);
    case SDK_KIND_CLOUD: return cloud_set_video_proportion(session, json);
    default: return kUnserved;
    }
}

int sdkwrapper_set_fisheye_mode(int kind, void *session, int installMode, int displayMode)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_set_fisheye_mode(session, installMode, displayMode);
    case SDK_KIND_CLOUD: return cloud_set_fisheye_mode(session, installMode, displayMode);
    default: return kUnserved;
    }
}

int sdkwrapper_fisheye_mouse_control(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_fisheye_mouse_control(session, json);
    case SDK_KIND_CLOUD: return cloud_fisheye_mouse_control(session, json);
    default: return kUnserved;
    }
}

int sdkwrapper_fisheye_ptz_control(int kind, void *session, const char *json)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_fisheye_ptz_control(session, json);
    case SDK_KIND_CLOUD: return cloud_fisheye_ptz_control(session, json);
    default: return kUnserved;
    }
}

int sdkwrapper_set_color(int kind, void *session, int shapeKind, unsigned int color, int lineWidth)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_set_color(session, shapeKind, color, lineWidth);
    case SDK_KIND_ONVIF: return onvif_set_color(session, shapeKind, color, lineWidth);
    case SDK_KIND_CLOUD: return cloud_set_color(session, shapeKind, color, lineWidth);
    default: return kUnserved;
    }
}

int sdkwrapper_draw_rect(int kind, void *session, const void *shapes, int count)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_draw_rect(session, shapes, count);
    case SDK_KIND_ONVIF: return onvif_draw_rect(session, shapes, count);
    case SDK_KIND_CLOUD: return cloud_draw_rect(session, shapes, count);
    default: return kUnserved;
    }
}

int sdkwrapper_draw_line(int kind, void *session, const void *shapes, int count)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_draw_line(session, shapes, count);
    case SDK_KIND_CLOUD: return cloud_draw_line(session, shapes, count);
    default: return kUnserved;
    }
}

int sdkwrapper_draw_solid_rect(int kind, void *session, const void *shape, int slot)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_draw_solid_rect(session, shape, slot);
    case SDK_KIND_CLOUD: return cloud_draw_solid_rect(session, shape, slot);
    default: return kUnserved;
    }
}

int sdkwrapper_draw_hollow_circle(int kind, void *session, const void *shapes, int count)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_draw_hollow_circle(session, shapes, count);
    case SDK_KIND_CLOUD: return cloud_draw_hollow_circle(session, shapes, count);
    default: return kUnserved;
    }
}

int sdkwrapper_draw_text(int kind, void *session, const void *text, int slot)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_draw_text(session, text, slot);
    case SDK_KIND_CLOUD: return cloud_draw_text(session, text, slot);
    default: return kUnserved;
    }
}

int sdkwrapper_draw_picture(int kind, void *session, int pictureId, const float *area, int show)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_draw_picture(session, pictureId, area, show);
    case SDK_KIND_CLOUD: return cloud_draw_picture(session, pictureId, area, show);
    default: return kUnserved;
    }
}

int sdkwrapper_upload_picture_from_memory(int kind, void *session, const void *bytes, int size, int value)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_upload_picture_from_memory(session, bytes, size, value);
    case SDK_KIND_CLOUD: return cloud_upload_picture_from_memory(session, bytes, size, value);
    default: return 0;
    }
}

int sdkwrapper_delete_picture(int kind, void *session, int pictureId, int value)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_delete_picture(session, pictureId, value);
    case SDK_KIND_CLOUD: return cloud_delete_picture(session, pictureId, value);
    default: return kUnserved;
    }
}

int sdkwrapper_set_draw_callback(int kind, void *session, sdkwrapper_draw_callback callback, void *user)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN: return own_set_draw_callback(session, callback, user);
    case SDK_KIND_CLOUD: return vendor_standin::session_call(SDK_KIND_CLOUD, session);
    default: return kUnserved;
    }
}

int sdkwrapper_play_lost(int kind, void *session, int)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_play_lost(session) : kUnserved;
}

int sdkwrapper_play_reset(int kind, void *session, int)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_play_reset(session) : kUnserved;
}

int sdkwrapper_clear_flag(int kind)
{
    return normalizeSdkType(kind) == SDK_KIND_OWN ? own_clear_flag() : kUnserved;
}

// ---- Own-kind entry points --------------------------------------------------------------------------------

void *zq_wrapper_http_client_start(const sdkwrapper_http_client_request *request)
{
    return own_start_http_client(request);
}

int zq_wrapper_http_client_stop(void *session)
{
    base_instance *s = base_instance::of(session);
    // A session of a device is in its map and stops through it; a held synchronous member through its owner.
    if (!s || s->device() || sync_playback::holds(s))
        return SDKWRAPPER_NO_SESSION;
    const int result = s->stop();
    delete s;
    return result;
}

int wrapper_file_time_range(const sdkwrapper_file_time_request *request) { return own_file_time_range(request); }
