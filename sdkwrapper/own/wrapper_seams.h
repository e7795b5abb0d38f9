#pragma once

// Where the device object meets the device information record, the channel status parsers and the own LAN
// search, which are built apart. wrapper_seams.cpp gives each a body that does nothing (no record, no
// parser, no search) until that work replaces it.

#include "sdkwrapper.h"

#include <cstdint>
#include <string>

class wrapper_device;

// Per-channel tables and HTTP device flags of one device, owned by its device object.
struct wrapper_channel_state;
wrapper_channel_state *wrapper_channel_state_create();
void wrapper_channel_state_destroy(wrapper_channel_state *state);
// Zeroes the tables and flags (before a login and before every fetch of the device information).
void wrapper_channel_state_reset(wrapper_channel_state *state);
// Frees the channel status records (at logout).
void wrapper_channel_state_free_records(wrapper_channel_state *state);
// Marks the first count channels online (the first channel report after a login).
void wrapper_channel_state_all_online(wrapper_channel_state *state, int count);
// The HTTP device flag "support_playback_new_rec_detail" of the HTTP login forms.
bool wrapper_channel_state_new_record_detail(const wrapper_channel_state *state);

// Device messages that are not routed by number to a named callback: channel status, video loss, alarms.
void wrapper_channel_status_message(wrapper_device *device, int message, const char *data, unsigned int length);
// Messages 65500 (device information text), 65501 (channel information text) and 65502 of the HTTP login forms.
void wrapper_http_message(wrapper_device *device, int message, const char *data, unsigned int length);

// The device information as the JSON text of sdkwrapper_get_device_info; empty when there is none.
std::string wrapper_device_info_text(wrapper_device *device);
// "AnalogChNum" of the 1232-byte device information record.
int wrapper_device_info_analog_channels(const uint8_t *info);

// LAN search of the own family: 0 started, -3 the request is not a JSON object, -1 not started.
int own_search_device_start(const char *json, sdkwrapper_search_callback callback, void *user);
