#pragma once

// CPU time of the process's threads, by the scheduler's nanoseconds, for benchmarks that tell their threads apart.

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace zqbench {

// Calls visit(name, isMainThread, cpuSeconds) for every thread of the process.
template <class F>
void eachThreadCpu(F &&visit)
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    const std::string self = std::to_string(::getpid());
    while (dirent *e = readdir(tasks)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string dir = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(dir + "/comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream schedstat(dir + "/schedstat");
        unsigned long long ns = 0;
        schedstat >> ns;
        visit(name, self == e->d_name, double(ns) / 1e9);
    }
    closedir(tasks);
}

}  // namespace zqbench
