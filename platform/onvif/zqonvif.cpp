#include "zqonvif.h"

int ZQOnvifInit(void) { return 0; }
int ZQOnvifRelease(void) { return 0; }
