#pragma once

class wrapper_device;

// A snapshot that the device takes of one of its channels, written by the network library to the file named
// "picture name". Stateless; runs on the caller's thread.
class capture_from_device
{
public:
    // 0 written; -1 refused (by the device, or a channel it does not have); -3 bad JSON; -13 not logged in.
    int operator()(wrapper_device &device, const char *json) const;
};

// The own back end of sdkwrapper_capture_from_device.
int own_capture_from_device(wrapper_device &device, const char *json);
