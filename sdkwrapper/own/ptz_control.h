#pragma once

class wrapper_device;

// PTZ of the own kind: a request JSON ("ptz type" "normal", "preset", "cruise" or "ptzcruise") turned into one
// or two ZQNetPTZControl calls on the device's connection. Stateless; runs on the caller's thread.
class ptz_control
{
public:
    // 0 done; -1 the library failed; -3 bad JSON; -12 no usable type, operation, channel or connection;
    // -18 the device refused.
    int operator()(wrapper_device &device, const char *json) const;
};

// The own back end of sdkwrapper_ptz_control.
int own_ptz_control(wrapper_device &device, const char *json);
