#include "zqcrash.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

// The handler runs in a process that may be in any state: it uses only async-signal-safe calls, and
// everything else it needs (the report's path, the time zone, the unwinder) is made ready at install time.
//
// A stack overflow raises its signal on a stack with no room left, so every thread needs an alternate
// signal stack of its own. The library puts one on each thread the program starts after the install: it
// stands in for pthread_create (every library's threads come through it, Qt's and the standard library's
// alike) and runs the thread's routine on top of a stack it maps for it.

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

char g_prefix[1400];  // "<dir>/<base>_", to which the crash adds its time stamp and ".crash"
char g_lastReport[1400 + 32];
long g_utcOffset = 0;     // seconds east of UTC when the handler was installed
std::atomic<bool> g_installed{false};
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_inHandler{false};

// ---- Async-signal-safe text ---------------------------------------------------------------------------------

// Appends text at out[at], never past size - 1, and keeps the result terminated; returns the new end.
size_t append(char *out, size_t size, size_t at, const char *text)
{
    while (*text && at + 1 < size)
        out[at++] = *text++;
    out[at] = '\0';
    return at;
}

// A number in decimal, at least `digits` wide with leading zeros.
size_t appendNumber(char *out, size_t size, size_t at, long long value, int digits = 1)
{
    char text[24];
    char *p = text + sizeof text;
    *--p = '\0';
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ull - (unsigned long long)value : (unsigned long long)value;
    do {
        *--p = char('0' + v % 10);
        v /= 10;
        --digits;
    } while (v > 0 || digits > 0);
    if (negative)
        *--p = '-';
    return append(out, size, at, p);
}

struct civilTime
{
    long long year;
    int month, day, hour, minute, second;
};

// Calendar date and time of seconds since 1970-01-01 (proleptic Gregorian, days-from-civil inverted).
civilTime civilFromSeconds(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    civilTime t{};
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    t.day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    t.month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    return t;
}

// "YYYY<d>MM<d>DD<t>hh<d'>mm<d'>ss": the file name's and the report's forms of one time.
size_t appendTime(char *out, size_t size, size_t at, const civilTime &t, const char *dateSep, const char *middle,
                  const char *timeSep)
{
    at = appendNumber(out, size, at, t.year, 4);
    at = append(out, size, at, dateSep);
    at = appendNumber(out, size, at, t.month, 2);
    at = append(out, size, at, dateSep);
    at = appendNumber(out, size, at, t.day, 2);
    at = append(out, size, at, middle);
    at = appendNumber(out, size, at, t.hour, 2);
    at = append(out, size, at, timeSep);
    at = appendNumber(out, size, at, t.minute, 2);
    at = append(out, size, at, timeSep);
    return appendNumber(out, size, at, t.second, 2);
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SEGV";
    case SIGBUS:
        return "BUS";
    case SIGFPE:
        return "FPE";
    case SIGILL:
        return "ILL";
    case SIGABRT:
        return "ABRT";
    case SIGSYS:
        return "SYS";
    default:
        return "?";
    }
}

void writeAll(int fd, const char *text, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        text += w;
        n -= size_t(w);
    }
}

// ---- The report -----------------------------------------------------------------------------------------------

void writeReport(int sig)
{
    const civilTime t = civilFromSeconds((long long)::time(nullptr) + g_utcOffset);
    size_t at = append(g_lastReport, sizeof g_lastReport, 0, g_prefix);
    at = appendTime(g_lastReport, sizeof g_lastReport, at, t, "_", "_", "_");
    append(g_lastReport, sizeof g_lastReport, at, ".crash");
    const int fd = ::open(g_lastReport, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        g_lastReport[0] = '\0';
        return;
    }
    char line[256];
    at = append(line, sizeof line, 0, "signal ");
    at = appendNumber(line, sizeof line, at, sig);
    at = append(line, sizeof line, at, " (");
    at = append(line, sizeof line, at, signalName(sig));
    at = append(line, sizeof line, at, ")\ntime ");
    at = appendTime(line, sizeof line, at, t, "-", " ", ":");
    at = append(line, sizeof line, at, "\npid ");
    at = appendNumber(line, sizeof line, at, ::getpid());
    at = append(line, sizeof line, at, "\nbacktrace:\n");
    writeAll(fd, line, at);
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
    // Dies by the signal itself: default action, raised again, and let through once this handler's own
    // blocking of it is lifted.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::_exit(128 + sig);
}

// ---- Alternate signal stacks ----------------------------------------------------------------------------------

// A mapped alternate signal stack with an inaccessible page below it, so that a handler running out of it
// faults instead of writing over whatever lies underneath.
class altStack
{
public:
    altStack()
    {
        const long page = ::sysconf(_SC_PAGESIZE);
        const long wanted = ::sysconf(_SC_SIGSTKSZ);
        m_page = size_t(page > 0 ? page : 4096);
        m_size = (std::max(kAltStackSize, size_t(wanted > 0 ? wanted : 0)) + m_page - 1) / m_page * m_page;
        void *memory = ::mmap(nullptr, m_size + m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        ::mprotect(memory, m_page, PROT_NONE);
        m_memory = static_cast<char *>(memory);
        stack_t ss{};
        ss.ss_sp = m_memory + m_page;
        ss.ss_size = m_size;
        m_active = ::sigaltstack(&ss, &m_previous) == 0;
    }
    ~altStack()
    {
        // Puts back what was there before (a sanitizer's own stack, say), which its owner will free.
        if (m_active)
            ::sigaltstack(&m_previous, nullptr);
        if (m_memory)
            ::munmap(m_memory, m_size + m_page);
    }
    altStack(const altStack &) = delete;
    altStack &operator=(const altStack &) = delete;

private:
    char *m_memory = nullptr;
    size_t m_size = 0;
    size_t m_page = 0;
    stack_t m_previous{};
    bool m_active = false;
};

struct threadStart
{
    void *(*routine)(void *);
    void *argument;
};

void *startWithAltStack(void *p)
{
    const threadStart start = *static_cast<threadStart *>(p);
    delete static_cast<threadStart *>(p);
    // Freed as the routine returns, or as pthread_exit or a cancellation unwinds through here.
    altStack stack;
    return start.routine(start.argument);
}

using createFunction = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

createFunction nextCreate()
{
    static const createFunction next = reinterpret_cast<createFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*routine)(void *), void *argument)
{
    const createFunction next = nextCreate();
    if (!next)
        return EAGAIN;
    threadStart *start = g_installed.load() ? new (std::nothrow) threadStart{routine, argument} : nullptr;
    if (!start)
        return next(thread, attr, routine, argument);
    const int r = next(thread, attr, startWithAltStack, start);
    if (r != 0)
        delete start;
    return r;
}

bool zqosInstallCrashHandler(const char *reportDir, const char *baseName)
{
    size_t at = append(g_prefix, sizeof g_prefix, 0, reportDir ? reportDir : ".");
    at = append(g_prefix, sizeof g_prefix, at, "/");
    at = append(g_prefix, sizeof g_prefix, at, baseName ? baseName : "crash");
    append(g_prefix, sizeof g_prefix, at, "_");

    // The offset of the local time now; a change of daylight saving time later is not followed.
    const time_t now = ::time(nullptr);
    struct tm local;
    g_utcOffset = ::localtime_r(&now, &local) ? local.tm_gmtoff : 0;

    // backtrace() loads its unwinder lazily; do that now rather than inside a signal handler.
    void *warm[2];
    ::backtrace(warm, 2);

    // The installing thread keeps its stack to the end; later threads get theirs as they start.
    static altStack *mainStack = new altStack;
    (void)mainStack;
    nextCreate();
    g_installed.store(true);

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
