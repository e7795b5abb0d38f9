#pragma once

#include "sdkwrapper.h"

// Own-kind operations on a session's player instance. Checks run in the order session (-5), player
// instance (-1), JSON (-3).
int own_capture_picture(void *session, const char *json);
int own_open_sound(void *session);
int own_close_sound(void *session);
int own_set_volume(void *session, int volume);
int own_get_volume(void *session);
int own_start_record(void *session, const char *json);
int own_stop_record(void *session, unsigned long long *range);
int own_switch_record_file(void *session, const char *json);
int own_get_current_time(void *session, char *buffer, int size);
long long own_get_current_time_ms(void *session);
int own_adjust_render_frame_rect(void *session, const sdkwrapper_view_area *area);
int own_set_video_proportion(void *session, const char *json);
int own_set_fisheye_mode(void *session, int installMode, int displayMode);
int own_fisheye_mouse_control(void *session, const char *json);
int own_fisheye_ptz_control(void *session, const char *json);
int own_set_color(void *session, int shapeKind, unsigned int color, int lineWidth);
int own_draw_rect(void *session, const void *shapes, int count);
int own_draw_line(void *session, const void *shapes, int count);
int own_draw_solid_rect(void *session, const void *shape, int slot);
int own_draw_hollow_circle(void *session, const void *shapes, int count);
int own_draw_text(void *session, const void *text, int slot);
int own_draw_picture(void *session, int pictureId, const float *area, int show);
int own_upload_picture_from_memory(void *session, const void *bytes, int size, int value);
int own_delete_picture(void *session, int pictureId, int value);
int own_set_draw_callback(void *session, sdkwrapper_draw_callback callback, void *user);
int own_play_lost(void *session);
int own_play_reset(void *session);
int own_file_time_range(const sdkwrapper_file_time_request *request);
int own_clear_flag();
