#pragma once

#include <atomic>

// Set once the main window's close sequence has begun; device callbacks then stop reacting. Any thread.
extern std::atomic<bool> g_appClosing;
