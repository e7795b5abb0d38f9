#pragma once

// Each device library is released at most once per process: by the first release site that finds it
// initialised, or by the exit hooks when none did.
struct zqSdkReleaseFunctions
{
    int (*playDeinit)();
    int (*netRelease)();
    int (*onvifRelease)();
};

void markNetPlayInitialising();
void markOnvifInitialising();
bool isNetPlayReleased();
bool isOnvifReleased();
void releaseDeviceSdks();
// Exit-hook halves, run after main returns (ONVIF first, then player and network).
void releaseNetPlayAtExit();
void releaseOnvifAtExit();
// Replaces the release calls; returns the previous ones.
zqSdkReleaseFunctions setSdkReleaseFunctions(const zqSdkReleaseFunctions &functions);
