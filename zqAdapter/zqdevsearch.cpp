#include "zqdevsearch.h"

#include "qdevdataevent.h"
#include "sdkwrapper.h"
#include "zqdevregistry.h"
#include "zqeventtypes.h"

#include <QCoreApplication>
#include <QMutexLocker>

searchBase::searchBase(const devSearchRequest &request)
    : m_kind(request.kind)
    , m_receiver(request.receiver)
    , m_owner(request.owner)
    , m_parameters(request.parameters)
{
}

void searchBase::onSearchResult(const char *text)
{
    if (m_receiver)
        QCoreApplication::postEvent(m_receiver, new QDevDataEvent(zqEventType::kSearchResult, text, m_owner));
}

int zqdevsearch::startSearch(const char *parameters)
{
    return sdkwrapper_search_device_start(m_kind, parameters, searchResultCallback, this);
}

int zqdevsearch::modifyDevice(const char *settings) { return sdkwrapper_modify_device(m_kind, settings); }

int zqdevsearch::stopSearch() { return sdkwrapper_search_device_stop(m_kind, nullptr); }

void zqdevsearch::searchResultCallback(const char *text, void *search)
{
    if (!search)
        return;
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.searchMutex);
    if (r.searches.contains(search))
        static_cast<searchBase *>(search)->onSearchResult(text);
}
