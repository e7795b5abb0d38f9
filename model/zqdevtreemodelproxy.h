#pragma once

#include "zqtreemodelproxy.h"

#include <QList>

// The device tree proxy that can narrow the tree further to the device groups of a list.
class zqdevtreemodelproxy : public zqtreemodelproxy
{
    Q_OBJECT
public:
    zqdevtreemodelproxy(int mode, QObject *parent = nullptr);

    // From here on only the listed device groups stay; an empty list hides every device group.
    void setAllowedGroups(const QList<quint64> &groupIds);
    bool isRestricted() const { return m_restricted; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_restricted = false;
    QList<quint64> m_allowedGroups;
};
