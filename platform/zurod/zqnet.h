#pragma once

// Our network library for the maker's own device family.
#ifdef __cplusplus
extern "C" {
#endif

int ZQNetInit(void);
int ZQNetRelease(void);

#ifdef __cplusplus
}
#endif
