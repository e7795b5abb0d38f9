#include "zqlegacymigration.h"

#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "zqchannelalarm.h"
#include "zqchanneldata.h"
#include "zqchannelrighttable.h"
#include "zqdbtransaction.h"
#include "zqequipmenttable.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqusertable.h"

#include <QDebug>

#include <memory>
#include <vector>

namespace {
const char *const kLegacyConnection = "dovrel security";
} // namespace

bool zqMigrateLegacyDatabase(const QString &legacyPath)
{
    const QString name = QString::fromLatin1(kLegacyConnection);
    DataBaseWrap *legacy = DataBaseWrap::getDataBase(name);
    legacy->open(legacyPath);
    QString error;
    if (!legacy->isOpen(&error)) {
        qWarning() << "zqMigrateLegacyDatabase: cannot open" << legacyPath << error;
        DataBaseWrap::closeDataBase(name);
        return false;
    }

    zqusertable users;
    QList<zquser> oldUsers = users.queryOldUsers();
    bool ok = users.addAllOldUsers(oldUsers);

    zqgrouptable groups;
    QList<zqgroupdata *> oldGroups;
    int substituteId = 0;
    groups.queryOldGroups(oldGroups, substituteId);
    ok = groups.addOldGroups(oldGroups, substituteId) && ok;

    zqEquipmentTable devices;
    QList<DeviceIteminfo *> oldDevices;
    devices.queryOldDevices(oldDevices);
    ok = devices.addOldDevices(oldDevices, substituteId) && ok;

    zqgroupchtable channels;
    QList<zqchanneldata *> oldChannels;
    channels.queryOldChannels(oldChannels);
    ok = channels.addOldChannels(oldChannels, substituteId) && ok;

    zqChannelRightTable::addChannelsToAllRights(oldChannels);
    // The alarm job works on nodes of its own thread: ids and devices are all it reads.
    QList<QPair<quint64, quint64>> ids;
    for (const zqchanneldata *channel : qAsConst(oldChannels))
        ids << qMakePair(channel->m_id, channel->m_deviceId);
    qDeleteAll(oldChannels);
    oldChannels.clear();
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->postSql([ids](zqdatabase *db) {
        if (!db)
            return;
        std::vector<std::unique_ptr<zqchanneldata>> nodes;
        QList<zqchanneldata *> list;
        for (const auto &id : ids) {
            nodes.push_back(std::make_unique<zqchanneldata>());
            nodes.back()->m_id = id.first;
            nodes.back()->m_deviceId = id.second;
            list << nodes.back().get();
        }
        zqdbtransaction transaction(db);
        zqchannelalarm::collectDeviceConfigs(db, list);
    });

    if (!DataBaseWrap::closeDataBase(name))
        qWarning() << "zqMigrateLegacyDatabase: the legacy connection did not close";
    qInfo() << "zqMigrateLegacyDatabase: legacy database migrated" << (ok ? "completely" : "with failures");
    return ok;
}
