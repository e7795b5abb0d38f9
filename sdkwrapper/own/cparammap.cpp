#include "cparammap.h"

#include "cparambase.h"
#include "deviceparampage.h"
#include "jsonpage.h"
#include "lightparampage.h"

#include <atomic>

namespace {

std::atomic<CParamMap::page_maker> g_maker{nullptr};

}  // namespace

CParamMap &CParamMap::instance()
{
    static CParamMap map;
    return map;
}

void CParamMap::setPageMaker(page_maker maker) { g_maker = maker; }

bool CParamMap::add(int32_t id, std::unique_ptr<CParamBase> page)
{
    if (!page)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    auto &slot = m_pages[id];
    if (slot)
        return false;
    slot = std::make_unique<entry>();
    slot->page = std::move(page);
    return true;
}

bool CParamMap::run(int32_t id, wrapper_device &device, const std::function<void(CParamBase &page)> &f)
{
    entry *e = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_pages.find(id);
        if (it == m_pages.end())
            return false;
        e = it->second.get();  // entries are never removed
    }
    std::lock_guard<std::mutex> guard(e->lock);
    e->page->setDevice(&device);
    f(*e->page);
    e->page->setDevice(nullptr);
    return true;
}

void initParamMap()
{
    static std::once_flag built;
    std::call_once(built, [] {
        CParamMap::instance().add(JsonPage::kId, std::make_unique<JsonPage>());
        CParamMap::instance().add(DeviceParamPage::kId, std::make_unique<DeviceParamPage>());
        CParamMap::instance().add(LightParamPage::kId, std::make_unique<LightParamPage>());
        if (const CParamMap::page_maker maker = g_maker.load())
            maker(CParamMap::instance());
    });
}
