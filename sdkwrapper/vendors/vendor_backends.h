#pragma once

// The back ends of the other kinds: Hikvision (1), Dahua (2), ONVIF (3) and the cloud relay (8). Each takes the
// arguments of the call-surface function it serves, after the kind, and answers as that function does.

#include "sdkwrapper.h"

// Hikvision.
void *hik_device();
int hik_destroy_device(void *device);
int hik_device_login(void *device, const char *json, sdkwrapper_status_callback statusCallback,
                     sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback,
                     void *user);
int hik_device_logout(void *device);
int hik_get_channel_num(void *device);
int hik_get_channel_num_ex(void *device);
int hik_get_dev_type(void *device);
int hik_get_device_info(void *device, char *buffer, int size);
int hik_ptz_control(void *device, const char *json);
int hik_query_param_other(void *device, const char *json, char *buffer, int size);
int hik_search_device_start(const char *json, sdkwrapper_search_callback callback, void *user);
int hik_search_device_stop(void *search);
void *hik_search_record_by_day(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *hik_search_record_by_month(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
int hik_send_simple_cmd(void *device, const sdkwrapper_simple_cmd *command);
int hik_set_param_other(void *device, const char *json, void *answer);
void *hik_start_download(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *hik_start_download_ex(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *hik_start_local_playback(const sdkwrapper_local_playback_request *request, int *result);
void *hik_start_preview(const sdkwrapper_preview_request *request);
void *hik_start_remote_playback(const sdkwrapper_playback_request *request);
int hik_stop_remote_playback(void *session);
int hik_stop_search_record(void *session);

// Dahua.
void *dh_create_device();
int dh_destroy_device(void *device);
int dh_device_login(void *device, const char *json, sdkwrapper_status_callback statusCallback,
                    sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback,
                    void *user);
int dh_device_logout(void *device);
int dh_get_channel_num(void *device);
long long dh_get_current_time_ms(void *session);
int dh_get_dev_type(void *device);
int dh_get_device_info(void *device, char *buffer, int size);
int dh_ptz_control(void *device, const char *json);
int dh_search_device_start(const char *json, sdkwrapper_search_callback callback, void *user);
int dh_search_device_stop(void *search);
void *dh_search_record_by_day(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *dh_search_record_by_month(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *dh_start_download(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *dh_start_download_ex(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *dh_start_local_playback(const sdkwrapper_local_playback_request *request, int *result);
void *dh_start_preview(const sdkwrapper_preview_request *request);
void *dh_start_remote_playback(const sdkwrapper_playback_request *request);
int dh_stop_session(void *session);
int dh_stop_remote_playback(void *session);
int dh_stop_search_record(void *session);

// ONVIF.
int onvif_capture_from_device(void *device, const char *json);
void *onvif_create_device();
int onvif_destroy_device(void *device);
int onvif_device_login(void *device, const char *json, sdkwrapper_status_callback statusCallback,
                       sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback,
                       void *user);
int onvif_device_logout(void *device);
int onvif_draw_rect(void *session, const void *shapes, int count);
int onvif_get_channel_num(void *device);
int onvif_get_dev_type(void *device);
int onvif_get_device_info(void *device, char *buffer, int size);
int onvif_get_onvif_services(void *device, char *buffer, int size);
int onvif_ptz_control(void *device, const char *json);
int onvif_query_param(void *device, const char *json, char *buffer, int size);
int onvif_search_device_start(const char *json, sdkwrapper_search_callback callback, void *user);
int onvif_search_device_stop(void *search);
int onvif_set_color(void *session, int shapeKind, unsigned int color, int lineWidth);
int onvif_set_param(void *device, const char *json, const char *param);
void *onvif_start_preview(const sdkwrapper_preview_request *request);
int onvif_capture_picture(void *session, const char *json);
int onvif_stop_session(void *session);
int onvif_switch_stream_type(void *session, const char *json);

// Cloud relay.
int cloud_adjust_render_frame_rect(void *session, const sdkwrapper_view_area *area);
int cloud_capture_picture(void *session, const char *json);
int cloud_close_sound(void *session);
void *cloud_device();
int cloud_delete_picture(void *session, int pictureId, int value);
int cloud_destroy_device(void *device);
int cloud_draw_hollow_circle(void *session, const void *shapes, int count);
int cloud_draw_line(void *session, const void *shapes, int count);
int cloud_draw_picture(void *session, int pictureId, const float *area, int show);
int cloud_draw_rect(void *session, const void *shapes, int count);
int cloud_draw_solid_rect(void *session, const void *shape, int slot);
int cloud_draw_text(void *session, const void *shape, int slot);
int cloud_fisheye_mouse_control(void *session, const char *json);
int cloud_fisheye_ptz_control(void *session, const char *json);
int cloud_get_volume(void *session);
int cloud_open_sound(void *session);
int cloud_pause_download(void *session);
int cloud_resume_download(void *session);
void *cloud_search_record_by_day(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *cloud_search_record_by_month(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
int cloud_set_cloud_string(void *device, const char *text);
int cloud_set_color(void *session, int shapeKind, unsigned int color, int lineWidth);
int cloud_set_fisheye_mode(void *session, int installMode, int displayMode);
int cloud_set_video_proportion(void *session, const char *json);
int cloud_set_volume(void *session, int value);
void *cloud_start_download(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *cloud_start_download_ex(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *cloud_start_preview(const sdkwrapper_preview_request *request);
int cloud_start_record(void *session, const char *json);
void *cloud_start_remote_playback(const sdkwrapper_playback_request *request);
void *cloud_start_sync_playback(const sdkwrapper_sync_playback_request *request);
void *cloud_start_talk(void *device, const char *json, sdkwrapper_status_callback callback, void *user);
int cloud_stop_session(void *session);
int cloud_stop_record(void *session, unsigned long long *range);
int cloud_stop_remote_playback(void *session);
int cloud_switch_stream_type(void *session, const char *json);
int cloud_upload_picture_from_memory(void *session, const void *bytes, int size, int value);

// The played time of kinds 1, 2 and 3 as own-kind text.
int onvif_session_view_call(void *session, char *buffer, int size);
// The view area of kinds 1, 2 and 3.
int onvif_session_view_call(void *session, const sdkwrapper_view_area *area);
