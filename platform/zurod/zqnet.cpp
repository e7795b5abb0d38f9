#include "zqnet.h"

#include <atomic>

namespace {
std::atomic<int> g_initCount{0};
}

int ZQNetInit(void)
{
    g_initCount.fetch_add(1);
    return 0;
}

int ZQNetRelease(void)
{
    if (g_initCount.load() > 0)
        g_initCount.fetch_sub(1);
    return 0;
}
