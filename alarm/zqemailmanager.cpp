#include "zqemailmanager.h"

#include <atomic>

namespace {
std::atomic<bool> g_mailEnabled{false};
}

zqemailmanager *zqemailmanager::instance()
{
    static zqemailmanager manager;
    return &manager;
}

void zqemailmanager::setEnabled(bool enabled) { g_mailEnabled = enabled; }
bool zqemailmanager::isEnabled() { return g_mailEnabled; }
