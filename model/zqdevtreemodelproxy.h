#pragma once

#include "zqtreemodelproxy.h"

// The device tree proxy that can also hide the channels of devices not in a list.
class zqdevtreemodelproxy : public zqtreemodelproxy
{
    Q_OBJECT
public:
    zqdevtreemodelproxy(int mode, QObject *parent = nullptr);

    void setDeviceFilter(const QList<qint64> &deviceIds);
    bool isDeviceFilterOn() const { return m_deviceFilter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_deviceFilter = false;
    QList<qint64> m_deviceIds;
};
