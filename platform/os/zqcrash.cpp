#include "zqcrash.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

char g_dir[1024];
char g_base[256];
char g_lastReport[1400];
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_inHandler{false};

void writeText(int fd, const char *text)
{
    size_t len = std::strlen(text);
    while (len > 0) {
        const ssize_t n = ::write(fd, text, len);
        if (n <= 0)
            return;
        text += n;
        len -= size_t(n);
    }
}

void writeReport(int sig)
{
    const time_t now = ::time(nullptr);
    struct tm local;
    ::localtime_r(&now, &local);
    std::snprintf(g_lastReport, sizeof g_lastReport, "%s/%s_%04d_%02d_%02d_%02d_%02d_%02d.crash", g_dir, g_base,
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const int fd = ::open(g_lastReport, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        g_lastReport[0] = '\0';
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "signal %d (%s)\ntime %04d-%02d-%02d %02d:%02d:%02d\npid %d\nbacktrace:\n", sig,
                  sigabbrev_np(sig) ? sigabbrev_np(sig) : "?", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(::getpid()));
    writeText(fd, line);
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void onFatalSignal(int sig)
{
    // A second fault while reporting must not loop.
    if (!g_inHandler.exchange(true) && g_enabled.load())
        writeReport(sig);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    ::_exit(128 + sig);
}

} // namespace

bool zqosInstallCrashHandler(const char *reportDir, const char *baseName)
{
    std::snprintf(g_dir, sizeof g_dir, "%s", reportDir ? reportDir : ".");
    std::snprintf(g_base, sizeof g_base, "%s", baseName ? baseName : "crash");

    // backtrace() loads its unwinder lazily; do that now rather than inside a signal handler.
    void *warm[2];
    ::backtrace(warm, 2);

    static char *altStack = new char[kAltStackSize];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = kAltStackSize;
    ::sigaltstack(&ss, nullptr);

    struct sigaction sa{};
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    bool ok = true;
    for (int sig : kSignals)
        ok = ::sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

void zqosSetCrashReportEnabled(bool enabled) { g_enabled.store(enabled); }

const char *zqosLastCrashReport() { return g_lastReport; }
