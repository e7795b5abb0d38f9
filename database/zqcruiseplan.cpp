#include "zqcruiseplan.h"

#include "zqview.h"

zqcruiseplan::zqcruiseplan(QObject *parent)
    : QObject(parent)
{
}

zqview *zqcruiseplan::view(qint64 id) const
{
    for (zqview *view : m_views) {
        if (view->id() == id)
            return view;
    }
    return nullptr;
}

void zqcruiseplan::appendView(zqview *view)
{
    view->setParent(this);
    m_views.append(view);
}

bool zqcruiseplan::removeView(qint64 id)
{
    zqview *found = view(id);
    if (!found)
        return false;
    m_views.removeOne(found);
    delete found;
    return true;
}
