#include "zqplay.h"

#include <atomic>

namespace {
std::atomic<bool> g_initialised{false};
}

int ZQPlayInitPlayLib(int maxPorts, int reserved1, int reserved2)
{
    (void)maxPorts;
    (void)reserved1;
    (void)reserved2;
    g_initialised.store(true);
    return 0;
}

int ZQPlayDeinitPlayLib(void)
{
    g_initialised.store(false);
    return 0;
}
