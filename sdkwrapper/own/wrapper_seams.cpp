#include "wrapper_seams.h"

struct wrapper_channel_state
{
};

wrapper_channel_state *wrapper_channel_state_create() { return new wrapper_channel_state; }
void wrapper_channel_state_destroy(wrapper_channel_state *state) { delete state; }
void wrapper_channel_state_reset(wrapper_channel_state *) {}
void wrapper_channel_state_free_records(wrapper_channel_state *) {}
void wrapper_channel_state_all_online(wrapper_channel_state *, int) {}
bool wrapper_channel_state_new_record_detail(const wrapper_channel_state *) { return false; }

void wrapper_channel_status_message(wrapper_device *, int, const char *, unsigned int) {}
void wrapper_http_message(wrapper_device *, int, const char *, unsigned int) {}

std::string wrapper_device_info_text(wrapper_device *) { return std::string(); }
int wrapper_device_info_analog_channels(const uint8_t *) { return 0; }

int own_search_device_start(const char *, sdkwrapper_search_callback, void *) { return -1; }
