#pragma once

// One C-style call surface for every device SDK. The first argument is the SDK kind; 6 and 7 are read as 0.
// Arguments and answers are JSON texts with lower-case keys of words separated by blanks.
//
// Handles are opaque: a device handle comes from sdkwrapper_create_device, a session handle from a start
// function. A handle that the back end does not know (never made, or already freed) is refused like a null one,
// with -4 for a device and -5 for a session; it is never dereferenced. Callbacks run on SDK threads; texts handed
// to them are valid only during the call.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SDK_KIND_OWN = 0,
    SDK_KIND_HIK = 1,
    SDK_KIND_DAHUA = 2,
    SDK_KIND_ONVIF = 3,
    SDK_KIND_OWN_VARIANT_A = 6,
    SDK_KIND_OWN_VARIANT_B = 7,
    SDK_KIND_CLOUD = 8,
};

enum {
    SDKWRAPPER_OK = 0,
    SDKWRAPPER_FAILED = -1,         // kind not served, the operation failed, or no player instance
    SDKWRAPPER_BAD_JSON = -3,       // the JSON argument does not parse or is not an object
    SDKWRAPPER_NO_DEVICE = -4,      // null or unknown device handle
    SDKWRAPPER_NO_SESSION = -5,     // null or unknown session handle, or a session that may not be stopped so
    SDKWRAPPER_BUFFER_TOO_SMALL = -6,  // the answer does not fit the caller's buffer, or is empty
    SDKWRAPPER_NO_PARAM_PAGE = -11, // no parameter page for the requested id
    SDKWRAPPER_NO_RIGHT = -18,      // the device refused for lack of rights
};

// The kind as the back ends see it: 6 and 7 become 0, every other value stays.
int normalizeSdkType(int kind);

// ---- Callbacks ------------------------------------------------------------------------------------------

// Connection and session status JSON ({"status": ...}) and the other texts a session reports.
typedef void (*sdkwrapper_status_callback)(const char *text, void *user);
// A named JSON message of a device ("TNSDKChannelStatus", "MsgAlarmJsonInfo", ...).
typedef void (*sdkwrapper_json_message_callback)(const char *name, const char *text, void *user);
// Every device message unparsed: number, bytes, length.
typedef void (*sdkwrapper_raw_message_callback)(int message, const char *data, int length, void *user);
// A LAN search result as JSON, and null at the end of the search.
typedef void (*sdkwrapper_search_callback)(const char *text, void *user);
// A remote test's progress and result: message type and JSON text.
typedef void (*sdkwrapper_remote_test_callback)(int message, const char *text, void *user);
// A firmware upgrade's status JSON; the middle argument is reserved and always null.
typedef void (*sdkwrapper_upgrade_callback)(const char *text, void *reserved, void *user);
// A frame before the player gets it: 1 to feed it (remote playback: 2 to hold the stream).
typedef int (*sdkwrapper_frame_filter)(const unsigned char *frame, unsigned int length, void *user, void *extra);
// Painted over each picture on the GUI thread; painter is a QPainter.
typedef void (*sdkwrapper_draw_callback)(void *painter, int width, int height, void *user);
// A decoded picture (the player's picture record).
typedef void (*sdkwrapper_picture_callback)(const void *picture, void *user);
// Face sessions: report bytes with their header JSON, and parameter answers.
typedef void (*sdkwrapper_face_report_callback)(const unsigned char *data, unsigned int length, const char *header,
                                                void *user);
typedef void (*sdkwrapper_face_param_callback)(const unsigned char *data, unsigned int length, void *user);
// A chunk of an HTTP answer carried by the network library: data, length, HTTP status, state (0 more, 1 last,
// -1 failed).
typedef void (*sdkwrapper_http_answer_callback)(const char *data, int length, int httpStatus, int state, void *user);
// Progress of a record file conversion.
typedef void (*sdkwrapper_progress_callback)(const char *text, void *user);

// ---- Request records ------------------------------------------------------------------------------------

// The four player callbacks handed to the player's callback table unchanged (stream frame, decoded picture,
// sound block, played time), as the player library types them.
typedef struct sdkwrapper_player_callbacks
{
    void *streamFrame;
    void *yuvFrame;
    void *pcm;
    void *playedTime;
} sdkwrapper_player_callbacks;

typedef struct sdkwrapper_preview_request
{
    void *device;
    const char *json;     // "channel", "stream type", "auto connect", ...
    void *window;         // a QWidget*
    sdkwrapper_status_callback statusCallback;
    void *user;
    sdkwrapper_draw_callback drawCallback;
    sdkwrapper_picture_callback pictureCallback;  // when set the player gets no window
    sdkwrapper_picture_callback bufferPictureCallback;
    int32_t bufferPictureValue;
    sdkwrapper_status_callback zoomCallback;
    sdkwrapper_player_callbacks playerCallbacks;
    sdkwrapper_frame_filter frameFilter;
} sdkwrapper_preview_request;

typedef struct sdkwrapper_playback_request
{
    void *device;
    const char *json;     // "channel", "begin time", "end time", "stream type", "sync play", ...
    void *window;
    sdkwrapper_status_callback statusCallback;
    void *user;
    sdkwrapper_draw_callback drawCallback;
    sdkwrapper_status_callback zoomCallback;
    sdkwrapper_player_callbacks playerCallbacks;
    sdkwrapper_frame_filter frameFilter;
} sdkwrapper_playback_request;

typedef struct sdkwrapper_local_playback_request
{
    const char *json;
    void *window;
    sdkwrapper_status_callback statusCallback;
    void *user;
    sdkwrapper_draw_callback drawCallback;
    sdkwrapper_status_callback zoomCallback;
    sdkwrapper_player_callbacks playerCallbacks;
} sdkwrapper_local_playback_request;

typedef struct sdkwrapper_sync_playback_request
{
    void **members;       // session handles
    int32_t memberCount;
    sdkwrapper_status_callback statusCallback;
    void *user;
} sdkwrapper_sync_playback_request;

typedef struct sdkwrapper_face_request
{
    void *device;
    void *dataCallback;   // sdkwrapper_face_report_callback or sdkwrapper_face_param_callback
    sdkwrapper_status_callback statusCallback;
    void *user;
} sdkwrapper_face_request;

typedef struct sdkwrapper_simple_cmd
{
    int32_t mainCommand;
    int32_t subCommand;
    const void *data;
    int32_t length;
} sdkwrapper_simple_cmd;

typedef struct sdkwrapper_temp_param_request
{
    int32_t message;      // answered as this device message
    int32_t channel;
    const void *answerCallback;
    int32_t flags;
    const void *data;
    int32_t length;
} sdkwrapper_temp_param_request;

// An asynchronous JSON parameter request; its address names a running query.
typedef struct sdkwrapper_async_param_request
{
    int32_t message;      // 429 for the JSON page
    const char *data;
    int32_t length;
    int (*answerCallback)(const char *data, int length, void *user);
    void *user;
    uint8_t flag;
} sdkwrapper_async_param_request;

// View area: margins as fractions of the picture.
typedef struct sdkwrapper_view_area
{
    float left, top, right, bottom;
} sdkwrapper_view_area;

typedef struct sdkwrapper_http_client_request
{
    const char *json;     // "http_method", "url", "post_data"
    sdkwrapper_http_answer_callback answerCallback;
    void *user;
} sdkwrapper_http_client_request;

typedef struct sdkwrapper_file_time_request
{
    const char *json;     // "filename", "password"
    char *answer;
    int32_t answerSize;
} sdkwrapper_file_time_request;

// ---- Device lifecycle and information -------------------------------------------------------------------

void *sdkwrapper_create_device(int kind);
int sdkwrapper_destroy_device(int kind, void *device);
// Login JSON "certificate_sha256": hex SHA-256 of the device's HTTPS public key the user accepted. An HTTPS
// certificate that no authority vouches for and that differs from it fails the login closed, with a "close"
// status whose "certificate_sha256" is the key shown and "certificate_changed" says whether a pin was given.
int sdkwrapper_device_login(int kind, void *device, const char *json, sdkwrapper_status_callback statusCallback,
                            sdkwrapper_json_message_callback jsonCallback, sdkwrapper_raw_message_callback rawCallback,
                            void *user);
int sdkwrapper_device_logout(int kind, void *device);
int sdkwrapper_reset_connection(int kind, void *device);
int sdkwrapper_get_channel_num(int kind, void *device);
int sdkwrapper_get_channel_num_ex(int kind, void *device);
int sdkwrapper_get_dev_type(int kind, void *device);
int sdkwrapper_get_device_info(int kind, void *device, char *buffer, int size);
int sdkwrapper_get_onvif_services(int kind, void *device, char *buffer, int size);
int sdkwrapper_set_cloud_string(int kind, void *device, const char *text);
int sdkwrapper_modify_device(int kind, const char *json);
int sdkwrapper_sdk_init(int kind, const char *json);

// ---- Device search, PTZ, snapshot, tests and parameters -------------------------------------------------

int sdkwrapper_search_device_start(int kind, const char *json, sdkwrapper_search_callback callback, void *user);
int sdkwrapper_search_device_stop(int kind, void *search);
int sdkwrapper_ptz_control(int kind, void *device, const char *json);
int sdkwrapper_capture_from_device(int kind, void *device, const char *json);
int sdkwrapper_send_simple_cmd(int kind, void *device, const sdkwrapper_simple_cmd *command);
int sdkwrapper_remote_test(int kind, void *device, int testType, const char *json,
                           sdkwrapper_remote_test_callback callback, void *user);
int sdkwrapper_query_param(int kind, void *device, const char *json, char *buffer, int size);
int sdkwrapper_set_param(int kind, void *device, const char *json, const char *param);
int sdkwrapper_query_param_other(int kind, void *device, const char *json, char *buffer, int size);
int sdkwrapper_set_param_other(int kind, void *device, const char *json, void *answer);
int sdkwrapper_query_temporary_param(int kind, void *device, const sdkwrapper_temp_param_request *request);
// 1 when the request went out, 0 when not (also for an unserved kind).
int sdkwrapper_start_query_param_json(int kind, void *device, const sdkwrapper_async_param_request *request);
int sdkwrapper_start_set_param_json(int kind, void *device, const sdkwrapper_async_param_request *request);
int sdkwrapper_stop_query_param_json(int kind, void *device, const sdkwrapper_async_param_request *request);

// ---- Session starts: a session handle, or null ----------------------------------------------------------

void *sdkwrapper_start_preview(int kind, const sdkwrapper_preview_request *request);
void *sdkwrapper_start_remote_playback(int kind, const sdkwrapper_playback_request *request);
void *sdkwrapper_start_local_playback(int kind, const sdkwrapper_local_playback_request *request, int *result);
void *sdkwrapper_start_sync_playback(int kind, const sdkwrapper_sync_playback_request *request);
void *sdkwrapper_start_convert_file_type(int kind, const char *json, sdkwrapper_progress_callback callback,
                                         void *user);
void *sdkwrapper_search_record_by_day(int kind, void *device, const char *json, sdkwrapper_status_callback callback,
                                      void *user);
void *sdkwrapper_search_record_by_month(int kind, void *device, const char *json,
                                        sdkwrapper_status_callback callback, void *user);
void *sdkwrapper_start_download(int kind, void *device, const char *json, sdkwrapper_status_callback callback,
                                void *user);
void *sdkwrapper_start_download_ex(int kind, void *device, const char *json, sdkwrapper_status_callback callback,
                                   void *user);
void *sdkwrapper_start_talk(int kind, void *device, const char *json, sdkwrapper_status_callback callback, void *user);
void *sdkwrapper_start_upgrade(int kind, void *device, const char *json, sdkwrapper_upgrade_callback callback,
                               void *user);
void *sdkwrapper_start_p2p_tunnel(int kind, const char *json, sdkwrapper_status_callback callback, void *user);
void *sdkwrapper_start_human_face_alarm_report(int kind, const sdkwrapper_face_request *request);
void *sdkwrapper_start_human_face_remote_param(int kind, const sdkwrapper_face_request *request);

// ---- Session stops --------------------------------------------------------------------------------------

int sdkwrapper_stop_preview(int kind, void *session);
int sdkwrapper_stop_remote_playback(int kind, void *session);
int sdkwrapper_stop_search_record(int kind, void *session);
int sdkwrapper_stop_download(int kind, void *session);
int sdkwrapper_stop_talk(int kind, void *session);
int sdkwrapper_stop_session(int kind, void *session);
int sdkwrapper_stop_http_client(int kind, void *session);
int sdkwrapper_pause_download(int kind, void *session);
int sdkwrapper_resume_download(int kind, void *session);

// ---- Operations on a playing session --------------------------------------------------------------------

int sdkwrapper_capture_picture(int kind, void *session, const char *json);
int sdkwrapper_open_sound(int kind, void *session);
int sdkwrapper_close_sound(int kind, void *session);
int sdkwrapper_set_volume(int kind, void *session, int volume);
int sdkwrapper_get_volume(int kind, void *session);
int sdkwrapper_start_record(int kind, void *session, const char *json);
// range, when not null, gets the begin and end (microseconds) of what was recorded.
int sdkwrapper_stop_record(int kind, void *session, unsigned long long *range);
int sdkwrapper_switch_record_file(int kind, void *session, const char *json);
int sdkwrapper_switch_stream_type(int kind, void *session, const char *json);
int sdkwrapper_set_play_mode(int kind, void *session, const char *json);
int sdkwrapper_seek_by_time(int kind, void *session, const char *json);
int sdkwrapper_seek(int kind, void *session, const char *json);
int sdkwrapper_send_alarm_param_json(int kind, void *session, const void *data, int length);
// "yyyy-MM-dd hh:mm:ss" (UTC) of the picture shown last; the buffer needs 20 bytes.
int sdkwrapper_get_current_time(int kind, void *session, char *buffer, int size);
long long sdkwrapper_get_current_time_ms(int kind, void *session);
int sdkwrapper_adjust_render_frame_rect(int kind, void *session, const sdkwrapper_view_area *area);
int sdkwrapper_set_video_proportion(int kind, void *session, const char *json);
int sdkwrapper_set_fisheye_mode(int kind, void *session, int installMode, int displayMode);
int sdkwrapper_fisheye_mouse_control(int kind, void *session, const char *json);
int sdkwrapper_fisheye_ptz_control(int kind, void *session, const char *json);
int sdkwrapper_set_color(int kind, void *session, int shapeKind, unsigned int color, int lineWidth);
int sdkwrapper_draw_rect(int kind, void *session, const void *shapes, int count);
int sdkwrapper_draw_line(int kind, void *session, const void *shapes, int count);
int sdkwrapper_draw_solid_rect(int kind, void *session, const void *shape, int slot);
int sdkwrapper_draw_hollow_circle(int kind, void *session, const void *shapes, int count);
int sdkwrapper_draw_text(int kind, void *session, const void *text, int slot);
int sdkwrapper_draw_picture(int kind, void *session, int pictureId, const float *area, int show);
// The new picture's id (above 0), or 0.
int sdkwrapper_upload_picture_from_memory(int kind, void *session, const void *bytes, int size, int value);
int sdkwrapper_delete_picture(int kind, void *session, int pictureId, int value);
int sdkwrapper_set_draw_callback(int kind, void *session, sdkwrapper_draw_callback callback, void *user);
int sdkwrapper_play_lost(int kind, void *session, int ignored);
int sdkwrapper_play_reset(int kind, void *session, int ignored);
int sdkwrapper_clear_flag(int kind);

// ---- Own-kind entry points ------------------------------------------------------------------------------

void *zq_wrapper_http_client_start(const sdkwrapper_http_client_request *request);
int zq_wrapper_http_client_stop(void *session);
int wrapper_file_time_range(const sdkwrapper_file_time_request *request);

#ifdef __cplusplus
}
#endif
