#include "zqstatics.h"

#include "zqnet.h"
#include "zqonvif.h"
#include "zqplay.h"

#include <atomic>
#include <cstdlib>

namespace {

int defaultPlayDeinit() { return ZQPlayDeinitPlayLib(); }
int defaultNetRelease() { return ZQNetRelease(); }
int defaultOnvifRelease() { return ZQOnvifRelease(); }

zqSdkReleaseFunctions g_release = {defaultPlayDeinit, defaultNetRelease, defaultOnvifRelease};

// True means there is nothing to release.
std::atomic<bool> g_netPlayReleased{true};
std::atomic<bool> g_onvifReleased{true};

void releaseNetPlay()
{
    if (!g_netPlayReleased.exchange(true)) {
        g_release.playDeinit();
        g_release.netRelease();
    }
}

void releaseOnvif()
{
    if (!g_onvifReleased.exchange(true))
        g_release.onvifRelease();
}

// Registered before main, network and player first, so that at exit ONVIF goes first.
const bool g_hooksRegistered = [] {
    std::atexit(releaseNetPlayAtExit);
    std::atexit(releaseOnvifAtExit);
    return true;
}();

} // namespace

void markNetPlayInitialising() { g_netPlayReleased.store(false); }
void markOnvifInitialising() { g_onvifReleased.store(false); }
bool isNetPlayReleased() { return g_netPlayReleased.load(); }
bool isOnvifReleased() { return g_onvifReleased.load(); }

void releaseDeviceSdks()
{
    releaseNetPlay();
    releaseOnvif();
}

void releaseNetPlayAtExit() { releaseNetPlay(); }
void releaseOnvifAtExit() { releaseOnvif(); }

zqSdkReleaseFunctions setSdkReleaseFunctions(const zqSdkReleaseFunctions &functions)
{
    (void)g_hooksRegistered;
    const zqSdkReleaseFunctions previous = g_release;
    g_release = functions;
    return previous;
}
