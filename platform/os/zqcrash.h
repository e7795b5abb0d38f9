#pragma once

// Crash report on fatal signals: a short text (signal, time, pid, backtrace) written with mode 0600 into
// the given folder as "<baseName>_YYYY_MM_DD_hh_mm_ss.crash" (local time as of the install), after which the
// process dies by the same signal, so a crash never exits with 0. The installing thread and every thread
// started after the install get an alternate signal stack, so that a stack overflow is reported too.
// Returns false when the handlers could not be installed.
bool zqosInstallCrashHandler(const char *reportDir, const char *baseName);
// A disabled handler writes nothing but still lets the process die by its signal.
void zqosSetCrashReportEnabled(bool enabled);
// Path of the last report written by this process, empty when none (for the crashing thread only).
const char *zqosLastCrashReport();
