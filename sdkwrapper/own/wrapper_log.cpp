#include "wrapper_log.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

// One line, time stamp and terminating NUL included.
constexpr size_t kLineSize = 256;
// Longest line read from the ini file.
constexpr size_t kIniLineSize = 256;

std::mutex g_lock;
FILE *g_file = nullptr;
std::string g_path;

}  // namespace

void device_log(const char *format, ...)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_file)
        return;
    char line[kLineSize];
    const time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    const int stamp = std::snprintf(line, sizeof line, "[%04d-%02d-%02d %02d:%02d:%02d] ", parts.tm_year + 1900,
                                    parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line + stamp, sizeof line - size_t(stamp), format, args);
    va_end(args);
    if (n < 0)
        return;
    if (size_t(n) >= sizeof line - size_t(stamp))
        line[sizeof line - 2] = '\n';  // cut, but still one line
    std::fputs(line, g_file);
    std::fflush(g_file);
}

void device_log_entry(const wrapper_log_fn &receiver, const std::string &entry)
{
    if (receiver)
        receiver(entry);
    else
        device_log("%s", entry.c_str());
}

std::string device_log_program_folder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    path[n] = '\0';
    char *slash = std::strrchr(path, '/');
    if (!slash)
        return std::string();
    *slash = '\0';
    return path;
}

bool device_log_open_from(const std::string &folder)
{
    FILE *ini = std::fopen((folder + "/ZQNet.ini").c_str(), "r");
    if (!ini)
        return false;
    std::string value;
    bool found = false;
    char line[kIniLineSize];
    while (!found && std::fgets(line, sizeof line, ini)) {
        const char *key = std::strstr(line, "log_path");
        if (!key)
            continue;
        found = true;
        const char *equals = std::strchr(key, '=');
        if (!equals)
            break;
        for (const char *c = equals + 1; *c; ++c)
            if (*c != ' ' && *c != '\r' && *c != '\n' && *c != '\t')
                value += *c;
    }
    std::fclose(ini);
    // The value names a file; the log goes into that file's folder.
    const size_t cut = value.find_last_of('/');
    if (value.empty() || cut == std::string::npos)
        return false;
    const std::string path = value.substr(0, cut) + "/TNWrapper.txt";
    FILE *file = std::fopen(path.c_str(), "a");
    if (!file)
        return false;
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_file)
        std::fclose(g_file);
    g_file = file;
    g_path = path;
    return true;
}

void device_log_close()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_file)
        std::fclose(g_file);
    g_file = nullptr;
    g_path.clear();
}

bool device_log_is_open()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_file != nullptr;
}

std::string device_log_path()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_path;
}
