#pragma once

// The network library's name for the shared callback gate.
#include "zqcallbackgate.h"

using zqnetgate = zqcallbackgate;
