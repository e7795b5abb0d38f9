#pragma once

#include "zqclientbaselistwidget.h"

#include <QList>

class DeviceIteminfo;

// A list of checkable device or channel rows.
class PreviewDevList : public zqclientbaselistwidget
{
    Q_OBJECT
public:
    static constexpr int kDeviceIdRole = Qt::UserRole + 1;

    explicit PreviewDevList(QWidget *parent = nullptr);

    // One row per device, named as the device is; the rows keep the device's id, never the pointer.
    void updateDeviceList(const QList<DeviceIteminfo *> &devices);
};
