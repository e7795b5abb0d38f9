#include "previewdevlist.h"

#include "deviceiteminfo.h"

PreviewDevList::PreviewDevList(QWidget *parent)
    : zqclientbaselistwidget(parent)
{
}

void PreviewDevList::updateDeviceList(const QList<DeviceIteminfo *> &devices)
{
    clear();
    for (const DeviceIteminfo *device : devices) {
        if (!device)
            continue;
        auto *row = new QListWidgetItem(device->m_name, this);
        row->setData(kDeviceIdRole, device->m_id);
    }
}
