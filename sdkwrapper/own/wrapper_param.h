#pragma once

class wrapper_device;

// Parameter query and set of the own kind through the parameter registry. The request JSON names the page by
// "message" and the form by "type"; per-channel forms name one of the device's channels.

// The page's answer in the buffer: 0; -1 the page does not serve it ("err") or names no channel of the device;
// -3 bad request; -6 empty or too long for the buffer; -11 no page for the id; -18 refused for lack of rights.
int own_query_param(wrapper_device &device, const char *json, char *buffer, int size);
// 0 done; -1 failed or not served; -3 bad request; -11 no page for the id; -18 refused for lack of rights.
int own_set_param(wrapper_device &device, const char *json, const char *param);
