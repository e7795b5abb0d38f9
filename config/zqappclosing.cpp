#include "zqappclosing.h"

std::atomic<bool> g_appClosing{false};
