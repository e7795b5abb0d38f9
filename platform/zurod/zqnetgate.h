#pragma once

// The network library's name for the shared callback gate.
#include "../gate/zqcallbackgate.h"

using zqnetgate = zqcallbackgate;
