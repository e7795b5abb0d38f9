#pragma once

// One C-style call surface for every device SDK; the first argument is the SDK kind.
// Results: 0 success, -1 unsupported kind, -4 no device, -5 no session, -6 buffer too small.
#ifdef __cplusplus
extern "C" {
#endif

enum {
    SDK_KIND_OWN = 0,
    SDK_KIND_HIK = 1,
    SDK_KIND_DAHUA = 2,
    SDK_KIND_ONVIF = 3,
    SDK_KIND_CLOUD = 8,
};

enum {
    SDKWRAPPER_OK = 0,
    SDKWRAPPER_UNSUPPORTED = -1,
    SDKWRAPPER_BAD_ARGUMENT = -2,
    SDKWRAPPER_NO_DEVICE = -4,
    SDKWRAPPER_NO_SESSION = -5,
    SDKWRAPPER_BUFFER_TOO_SMALL = -6,
};

// One-time set-up with a JSON text of options.
int sdkwrapper_sdk_init(int sdkKind, const char *json);

#ifdef __cplusplus
}
#endif
