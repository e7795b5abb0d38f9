#pragma once

// Crash report on fatal signals: a short text (signal, time, backtrace) written with mode 0600 into
// the given folder, after which the process dies by the same signal, so a crash never exits with 0.
// Returns false when the handlers could not be installed.
bool zqosInstallCrashHandler(const char *reportDir, const char *baseName);
// A disabled handler writes nothing but still lets the process die by its signal.
void zqosSetCrashReportEnabled(bool enabled);
// Path of the last report written by this process, empty when none (for the crashing thread only).
const char *zqosLastCrashReport();
