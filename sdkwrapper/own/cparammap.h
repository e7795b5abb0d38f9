#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class CParamBase;
class wrapper_device;

// The parameter registry: the one page of each parameter id, shared by every device, alive until the program
// ends. The JSON page (429) and the general parameters' page (502) are the registry's own; the parameter
// classes hand their pages over through the page maker, which the first initParamMap runs.
// A request runs on its page alone, with the page pointed at the requesting device only while it runs, so that
// no page serves two devices at once nor keeps a device that may go away. Any thread.
class CParamMap
{
public:
    // Fills the registry with the parameter classes' pages.
    using page_maker = void (*)(CParamMap &map);

    static CParamMap &instance();
    // The parameter classes give their maker before the first request; one given later is not run.
    static void setPageMaker(page_maker maker);

    // Takes the page of an id; false, and the page is dropped, when the id has one already.
    bool add(int32_t id, std::unique_ptr<CParamBase> page);
    // Runs f on the page of the id pointed at the device; false when no page serves the id.
    bool run(int32_t id, wrapper_device &device, const std::function<void(CParamBase &page)> &f);

private:
    struct entry
    {
        std::unique_ptr<CParamBase> page;
        std::mutex lock;  // one request at a time
    };

    std::mutex m_lock;
    std::map<int32_t, std::unique_ptr<entry>> m_pages;
};

// Builds the registry the first time it is called, under its own lock; later calls return at once.
void initParamMap();
