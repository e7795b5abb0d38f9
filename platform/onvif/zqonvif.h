#pragma once

// Our ONVIF client library.
#ifdef __cplusplus
extern "C" {
#endif

int ZQOnvifInit(void);
int ZQOnvifRelease(void);

#ifdef __cplusplus
}
#endif
