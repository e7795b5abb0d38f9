#include "zqtreemodel.h"

#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "hybridobjectconfigtable.h"
#include "qdatabaseevent.h"
#include "zqchannelalarm.h"
#include "zqchannelrighttable.h"
#include "zqchanneldata.h"
#include "zqdbtransaction.h"
#include "zqequipmenttable.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"

#include <QSet>

namespace {
constexpr int kImportStoredOperation = 5;
} // namespace

// Runs on the worker of "base": until event kImportStoredEvent the GUI thread leaves the import maps alone.
void zqtreemodel::storeImportedItems()
{
    QPointer<zqtreemodel> self(this);
    DataBaseWrap::getDataBase(QStringLiteral("base"))->postSql([self](zqdatabase *db) {
        if (!self)
            return;
        bool ok = db != nullptr;
        if (db) {
            zqdbtransaction transaction(db);
            QSet<zqgroupdata *> done;
            self->rekeyImportedGroups(db, kDeviceRootId, kDeviceRootId, done);
            for (DeviceIteminfo *device : qAsConst(self->m_pendingDevices)) {
                auto entry = self->m_rekeyMap.find(device->m_groupId);
                if (entry == self->m_rekeyMap.end())
                    continue;
                device->m_groupId = entry->first;
                if (zqEquipmentTable::addDeviceInJob(*device, db))
                    entry->second = quint64(device->m_id);
                else
                    ok = false;
            }
            ok = self->storeImportedChannels(db) && ok;
        }
        postDataBaseEvent(kImportStoredEvent, kImportStoredOperation, ok, QPointer<QObject>(self.data()));
    });
}

void zqtreemodel::rekeyImportedGroups(zqdatabase *db, quint64 oldParent, quint64 newParent, QSet<zqgroupdata *> &done)
{
    const QList<zqgroupdata *> groups = m_pendingGroups.values();
    for (zqgroupdata *group : groups) {
        if (group->m_parentId != oldParent || done.contains(group))
            continue;
        done.insert(group);
        const quint64 oldId = group->m_id;
        group->m_parentId = newParent;
        // A refused row keeps its id, and its devices and channels follow it under that id.
        if (!zqgrouptable::addGroupInJob(*group, db))
            group->m_id = oldId;
        m_rekeyMap.insert(oldId, qMakePair(group->m_id, quint64(0)));
        rekeyImportedGroups(db, oldId, group->m_id, done);
    }
}

bool zqtreemodel::storeImportedChannels(zqdatabase *db)
{
    bool ok = true;
    QList<zqchanneldata *> stored;
    for (zqchanneldata *channel : qAsConst(m_pendingChannels)) {
        const auto entry = m_rekeyMap.constFind(channel->m_groupId);
        if (entry == m_rekeyMap.constEnd())
            continue;
        channel->m_deviceId = entry->second;
        channel->m_groupId = entry->first;
        if (zqgroupchtable::addChannelInJob(*channel, db))
            stored << channel;
        else
            ok = false;
    }
    zqChannelRightTable::addChannelsToAllRights(stored, db);
    return ok;
}

void zqtreemodel::customEvent(QEvent *event)
{
    if (int(event->type()) != kImportStoredEvent)
        return;
    QPointer<zqtreemodel> self(this);
    const QList<zqchanneldata *> channels = m_pendingChannels.values();
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->postSql([self, channels](zqdatabase *db) {
        if (db) {
            zqdbtransaction transaction(db);
            zqchannelalarm::collectDeviceConfigs(db, channels);
            HybridObjectConfigTable::addSceneConfigs(db, channels);
        }
        if (self)
            QMetaObject::invokeMethod(self.data(), &zqtreemodel::importDBEnd, Qt::QueuedConnection);
    });
}
