#pragma once

#include "zqnet.h"

// The P2P servers (the forwarder) the library reaches devices by identifier through, and the notices it
// gives about them.
class zqnetp2p
{
public:
    static int init(const ZQNET_P2P_SERVER_INFO &info);
    static int registerCallback(ZQNetP2PProcessCallback callback, void *user);
    // Waits for the notice threads; called when the library is released.
    static void shutdown();
};
