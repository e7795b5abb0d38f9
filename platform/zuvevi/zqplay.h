#pragma once

// Our player library: decoding, drawing, record files and sound.
#ifdef __cplusplus
extern "C" {
#endif

int ZQPlayInitPlayLib(int maxPorts, int reserved1, int reserved2);
int ZQPlayDeinitPlayLib(void);

#ifdef __cplusplus
}
#endif
