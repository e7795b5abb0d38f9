#include "zqequipmenttable.h"

#include <QCoreApplication>

#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "hybridobjectconfigtable.h"
#include "qdatabaseevent.h"
#include "zqchannelalarm.h"
#include "zqchannelrighttable.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbtransaction.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"

#include <QDateTime>
#include <QDebug>
#include <QCoreApplication>
#include <QPointer>
#include <QSqlQuery>

namespace {

const quint64 kCustomRootId = 2;
const int kOnvifSdk = 3;

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

const char *const kQueryColumns =
    "ID, Address, DeviceID, IDType, Port, User, Password, ChannelNum, Name, IsVirtualDevice, FactoryType, encode, "
    "AgreementType, EquipmentType, LoginType, P2PID, GroupID, SupportFaceOP,AnalogNum,WebPort,MediaPort,"
    "EnableHttpCheck,DevType,LoginPortType,CheckSelPortType,Version,AutoLogin,CloudId,Did,DeviceLoginModel,"
    "CloudRoute,IgnoreHddAlarm";

const QStringList &insertHead()
{
    static const QStringList columns{QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("IDType"),
                                     QStringLiteral("Port"), QStringLiteral("User"), QStringLiteral("Password"),
                                     QStringLiteral("ChannelNum"), QStringLiteral("IsVirtualDevice"),
                                     QStringLiteral("FactoryType"), QStringLiteral("encode"),
                                     QStringLiteral("AgreementType"), QStringLiteral("EquipmentType"),
                                     QStringLiteral("LoginType")};
    return columns;
}

const QStringList &tailColumns()
{
    static const QStringList columns{QStringLiteral("SupportFaceOP"), QStringLiteral("AnalogNum"),
                                     QStringLiteral("WebPort"), QStringLiteral("MediaPort"),
                                     QStringLiteral("EnableHttpCheck"), QStringLiteral("DevType"),
                                     QStringLiteral("LoginPortType"), QStringLiteral("CheckSelPortType"),
                                     QStringLiteral("Version"), QStringLiteral("AutoLogin"), QStringLiteral("CloudId"),
                                     QStringLiteral("Did"), QStringLiteral("DeviceLoginModel"),
                                     QStringLiteral("CloudRoute"), QStringLiteral("IgnoreHddAlarm")};
    return columns;
}

// The stored form of a credential; false when it does not fit the stored field.
bool storedCredential(const QString &plain, QString *stored)
{
    if (plain.isEmpty()) {
        stored->clear();
        return true;
    }
    *stored = encodeDeviceText(plain);
    return !stored->isEmpty();
}

bool columnValue(const DeviceIteminfo &d, const QString &column, QVariant *value)
{
    static const QHash<QString, std::function<QVariant(const DeviceIteminfo &)>> values{
        {QStringLiteral("Name"), [](const DeviceIteminfo &x) { return QVariant(x.m_name); }},
        {QStringLiteral("Address"), [](const DeviceIteminfo &x) { return QVariant(x.m_address); }},
        {QStringLiteral("DeviceID"), [](const DeviceIteminfo &x) { return QVariant(x.m_deviceId); }},
        {QStringLiteral("IDType"), [](const DeviceIteminfo &x) { return QVariant(x.m_idType); }},
        {QStringLiteral("Port"), [](const DeviceIteminfo &x) { return QVariant(int(x.m_port)); }},
        {QStringLiteral("ChannelNum"), [](const DeviceIteminfo &x) { return QVariant(qint64(x.m_channelNum)); }},
        {QStringLiteral("IsVirtualDevice"), [](const DeviceIteminfo &x) { return QVariant(x.m_isVirtualDevice); }},
        {QStringLiteral("FactoryType"), [](const DeviceIteminfo &x) { return QVariant(x.m_factoryType); }},
        {QStringLiteral("encode"), [](const DeviceIteminfo &x) { return QVariant(x.m_encode ? 1 : 0); }},
        {QStringLiteral("AgreementType"), [](const DeviceIteminfo &x) { return QVariant(x.m_agreementType); }},
        {QStringLiteral("EquipmentType"), [](const DeviceIteminfo &x) { return QVariant(x.m_equipmentType); }},
        {QStringLiteral("LoginType"), [](const DeviceIteminfo &x) { return QVariant(x.m_loginType); }},
        // A P2P id taken away is written empty, not NULL.
        {QStringLiteral("P2PID"),
         [](const DeviceIteminfo &x) { return QVariant(x.m_p2pId.isNull() ? QStringLiteral("") : x.m_p2pId); }},
        {QStringLiteral("GroupID"), [](const DeviceIteminfo &x) { return QVariant(qint64(x.m_groupId)); }},
        {QStringLiteral("SupportFaceOP"), [](const DeviceIteminfo &x) { return QVariant(x.m_supportFaceOP); }},
        {QStringLiteral("AnalogNum"), [](const DeviceIteminfo &x) { return QVariant(qint64(x.m_analogNum)); }},
        {QStringLiteral("WebPort"), [](const DeviceIteminfo &x) { return QVariant(int(x.m_webPort)); }},
        {QStringLiteral("MediaPort"), [](const DeviceIteminfo &x) { return QVariant(int(x.m_mediaPort)); }},
        {QStringLiteral("EnableHttpCheck"), [](const DeviceIteminfo &x) { return QVariant(x.m_enableHttpCheck); }},
        {QStringLiteral("DevType"), [](const DeviceIteminfo &x) { return QVariant(x.m_devType); }},
        {QStringLiteral("LoginPortType"), [](const DeviceIteminfo &x) { return QVariant(x.m_loginPortType); }},
        {QStringLiteral("CheckSelPortType"), [](const DeviceIteminfo &x) { return QVariant(x.m_checkSelPortType); }},
        {QStringLiteral("Version"), [](const DeviceIteminfo &x) { return QVariant(x.m_version); }},
        {QStringLiteral("AutoLogin"), [](const DeviceIteminfo &x) { return QVariant(x.m_autoLogin); }},
        {QStringLiteral("CloudId"), [](const DeviceIteminfo &x) { return QVariant(x.m_cloudId); }},
        {QStringLiteral("Did"), [](const DeviceIteminfo &x) { return QVariant(x.m_did); }},
        {QStringLiteral("DeviceLoginModel"), [](const DeviceIteminfo &x) { return QVariant(x.m_deviceLoginModel); }},
        {QStringLiteral("CloudRoute"), [](const DeviceIteminfo &x) { return QVariant(x.m_cloudRoute); }},
        {QStringLiteral("IgnoreHddAlarm"), [](const DeviceIteminfo &x) { return QVariant(x.m_ignoreHddAlarm); }},
        {QStringLiteral("ID"), [](const DeviceIteminfo &x) { return QVariant(x.m_id); }},
    };
    QString stored;
    if (column == QLatin1String("User") || column == QLatin1String("Password")) {
        if (!storedCredential(column == QLatin1String("User") ? d.m_user : d.m_password, &stored))
            return false;
        *value = stored;
        return true;
    }
    *value = values.value(column)(d);
    return true;
}

bool valuesOf(const DeviceIteminfo &d, const QStringList &columns, QVariantList *values)
{
    for (const QString &column : columns) {
        QVariant value;
        if (!columnValue(d, column, &value)) {
            qWarning() << "zqEquipmentTable: the user name or password of device" << d.m_id << "is longer than"
                       << zqCredentials::kMaxSecretBytes << "bytes and is not stored";
            return false;
        }
        *values << value;
    }
    return true;
}

QString insertSql(const QStringList &columns)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO TDevice(%1) values(%2)")
        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The UPDATE of a device row with its values, taken on the caller's thread so that a job needs no device.
bool prepareUpdate(const DeviceIteminfo &device, QString *sql, QVariantList *values,
                   const QString &agreementType = QString())
{
    QStringList columns;
    if (!device.m_p2pId.isEmpty()) {
        columns << QStringLiteral("Name") << QStringLiteral("Address") << QStringLiteral("DeviceID")
                << insertHead().mid(2) << QStringLiteral("P2PID") << tailColumns();
        if (!valuesOf(device, columns, values))
            return false;
        QStringList sets;
        for (const QString &column : qAsConst(columns))
            sets << column + QStringLiteral(" = ?");
        *sql = QStringLiteral("UPDATE TDevice SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", ")));
    } else {
        columns << insertHead();
        if (!valuesOf(device, columns, values))
            return false;
        QStringList sets;
        for (const QString &column : qAsConst(columns))
            sets << column + QStringLiteral(" = ?");
        sets << QStringLiteral("P2PID = NULL");
        QStringList tail{QStringLiteral("GroupID")};
        tail << tailColumns();
        if (!valuesOf(device, tail, values))
            return false;
        for (const QString &column : qAsConst(tail))
            sets << column + QStringLiteral(" = ?");
        *sql = QStringLiteral("UPDATE TDevice SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", ")));
    }
    *values << device.m_id;
    // An ONVIF device keeps no P2P ID.
    if (device.m_factoryType == kOnvifSdk && columns.contains(QStringLiteral("P2PID")))
        (*values)[columns.indexOf(QStringLiteral("P2PID"))] = QStringLiteral("");
    if (!agreementType.isNull())
        (*values)[columns.indexOf(QStringLiteral("AgreementType"))] = agreementType;
    return true;
}

bool execUpdate(zqdatabase *db, const QString &sql, const QVariantList &values, bool logged)
{
    if (!db->exec(sql, values)) {
        qDebug() << "sql errno:" << db->lastError();
        return false;
    }
    if (logged)
        qDebug() << "last exec sql:" << sql;
    return true;
}

void dropOnvifP2pId(DeviceIteminfo &device)
{
    if (device.m_factoryType == kOnvifSdk && !device.m_p2pId.isEmpty()) {
        device.m_p2pId.clear();
        device.m_hasP2pId = false;
    }
}

DeviceIteminfo *readDevice(const QSqlQuery &query, bool legacy)
{
    auto *device = new DeviceIteminfo;
    // Read on the worker; the device list owns it on the GUI thread.
    if (QCoreApplication::instance())
        device->moveToThread(QCoreApplication::instance()->thread());
    device->m_id = query.value(0).toLongLong();
    device->m_address = query.value(1).toString();
    device->m_idType = query.value(3).toInt();
    device->m_port = quint16(query.value(4).toUInt());
    // The legacy program knew only the built-in key.
    const auto plain = [&query, legacy](int column) {
        const QString stored = query.value(column).toString();
        return legacy ? decodeDeviceText(stored, builtInPasswordKey()) : decodeDeviceText(stored);
    };
    device->m_user = plain(5);
    device->m_password = plain(6);
    device->m_channelNum = query.value(7).toUInt();
    device->m_name = query.value(8).toString();
    device->m_isVirtualDevice = query.value(9).toBool();
    device->m_factoryType = query.value(10).toInt();
    device->m_encode = query.value(11).toInt() != 0;
    device->m_agreementType = query.value(12).toString();
    device->m_equipmentType = query.value(13).toString();
    device->m_loginType = query.value(14).toInt();
    device->m_p2pId = query.value(15).toString();
    device->m_groupId = query.value(16).toULongLong();
    device->m_supportFaceOP = query.value(17).toBool();
    device->m_analogNum = query.value(18).toUInt();
    if (!legacy) {
        device->m_webPort = quint16(query.value(19).toUInt());
        device->m_mediaPort = quint16(query.value(20).toUInt());
        device->m_enableHttpCheck = query.value(21).toBool();
        device->m_devType = query.value(22).toInt();
        device->m_loginPortType = query.value(23).toInt();
        device->m_checkSelPortType = query.value(24).toBool();
        device->m_version = query.value(25).toString();
        device->m_autoLogin = query.value(26).toBool();
        device->m_cloudId = query.value(27).toString().toLower();
        device->m_did = query.value(28).toString();
        device->m_deviceLoginModel = query.value(29).toInt();
        device->m_cloudRoute = query.value(30).toBool();
        device->m_ignoreHddAlarm = query.value(31).toBool();
    } else {
        // The legacy program had no port columns; it used the fixed web and media ports.
        device->m_webPort = 80;
        device->m_mediaPort = 9000;
    }
    device->m_hasP2pId = !device->m_p2pId.isEmpty();
    device->m_agreementType = DeviceIteminfo::getBrandText(device->m_factoryType);
    return device;
}

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")); }

bool addDeviceEntry(const zqDeviceAddEntry &entry, zqdatabase *db, bool withRights)
{
    if (!entry.device || !entry.deviceGroup)
        return false;
    if (!zqgrouptable::addGroupInJob(*entry.deviceGroup, db))
        return false;
    entry.device->m_groupId = entry.deviceGroup->m_id;
    if (!zqEquipmentTable::addDeviceInJob(*entry.device, db))
        return false;
    if (entry.channels.isEmpty())
        return true;
    if (!zqgroupchtable::addChannelsInJob(quint64(entry.device->m_id), entry.deviceGroup->m_id, db, entry.channels))
        return false;
    if (withRights)
        zqChannelRightTable::addChannelsToAllRights(entry.channels, db);
    return true;
}

bool deleteDeviceRow(quint64 id, zqdatabase *db)
{
    if (db->exec(QStringLiteral("DELETE FROM TDevice WHERE ID = ?"), {qint64(id)}))
        return true;
    qDebug() << "sql errno:" << db->lastError() << "dev:" << id;
    return false;
}

bool addColumn(zqdatabase *db, const char *table, const char *column, const char *type, const QString &update)
{
    if (db->columnExists(QLatin1String(table), QLatin1String(column)))
        return true;
    if (!db->upgrade(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(QLatin1String(table), QLatin1String(column),
                                                                    QLatin1String(type))))
        return false;
    return update.isEmpty() || db->upgrade(update);
}

} // namespace

zqEquipmentTable::zqEquipmentTable(QObject *parent)
    : QObject(parent)
{
}

bool zqEquipmentTable::addDeviceInJob(DeviceIteminfo &device, zqdatabase *db)
{
    if (!db)
        return true;
    QStringList columns = insertHead();
    if (!device.m_p2pId.isEmpty())
        columns << QStringLiteral("P2PID");
    columns << QStringLiteral("GroupID") << tailColumns();
    QVariantList values;
    if (!valuesOf(device, columns, &values))
        return false;
    if (!db->exec(insertSql(columns), values)) {
        qDebug() << "sql errno:" << db->lastError();
        return false;
    }
    device.m_id = db->lastInsertId();
    return true;
}

bool zqEquipmentTable::addOldDeviceInJob(DeviceIteminfo &device, zqdatabase *db)
{
    if (!db)
        return true;
    QStringList columns = insertHead();
    if (!device.m_p2pId.isEmpty())
        columns << QStringLiteral("P2PID");
    columns << QStringLiteral("GroupID") << QStringLiteral("SupportFaceOP") << QStringLiteral("ID");
    QVariantList values;
    if (!valuesOf(device, columns, &values))
        return false;
    if (!db->exec(insertSql(columns), values)) {
        qDebug() << "sql errno:" << db->lastError();
        return false;
    }
    return true;
}

void zqEquipmentTable::queryDevices(QList<DeviceIteminfo *> *devices, QObject *receiver, int loginMode)
{
    if (!g_useLocalDb || !devices)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([devices, target, loginMode](zqdatabase *db) {
        const bool ok = db
            && db->exec(QStringLiteral("SELECT %1 FROM TDevice WHERE DeviceLoginModel = %2")
                            .arg(QLatin1String(kQueryColumns))
                            .arg(loginMode));
        if (ok) {
            QSqlQuery &query = db->getQuery();
            while (query.next())
                devices->append(readDevice(query, false));
        }
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kQuery, ok, target);
    });
}

void zqEquipmentTable::addDevice(zqDeviceAddCollection *collection, QObject *receiver)
{
    if (!g_useLocalDb || !collection)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([collection, target](zqdatabase *db) {
        qDebug() << "start ----" << now();
        bool ok = db != nullptr;
        if (db) {
            zqdbtransaction transaction(db);
            for (zqGroupAddEntry &entry : *collection) {
                if (entry.isNew && (!entry.group || !zqgrouptable::addGroupInJob(*entry.group, db)))
                    continue;
                for (zqDeviceAddEntry &device : entry.devices) {
                    if (device.deviceGroup && entry.group)
                        device.deviceGroup->m_parentId = entry.group->m_id;
                    ok = addDeviceEntry(device, db, true) && ok;
                }
            }
            transaction.commit();
        }
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kAdd, ok, target);
        qDebug() << "end ----" << now();
    });
}

void zqEquipmentTable::addDeviceItem(zqDeviceAddItems *items, QObject *receiver)
{
    if (!g_useLocalDb || !items)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([items, target](zqdatabase *db) {
        qDebug() << "start ----" << now();
        bool ok = db != nullptr;
        if (db) {
            zqdbtransaction transaction(db);
            for (zqDeviceAddEntry &device : *items)
                ok = addDeviceEntry(device, db, false) && ok;
            transaction.commit();
        }
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kAdd, ok, target);
        qDebug() << "end ----" << now();
    });
}

bool zqEquipmentTable::updateDevice(DeviceIteminfo &device)
{
    if (!g_useLocalDb)
        return true;
    device.m_agreementType = DeviceIteminfo::getBrandText(device.m_factoryType);
    qDebug() << "id: " << device.m_id;
    QString sql;
    QVariantList values;
    if (!prepareUpdate(device, &sql, &values))
        return false;
    dropOnvifP2pId(device);
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) { ok = db && execUpdate(db, sql, values, true); });
    return ok;
}

void zqEquipmentTable::updateDeviceAsync(const DeviceIteminfo &device, QObject *receiver)
{
    if (!g_useLocalDb)
        return;
    QString sql;
    QVariantList values;
    // The row carries the brand text of the device's kind, as the synchronous update writes it.
    if (!prepareUpdate(device, &sql, &values, DeviceIteminfo::getBrandText(device.m_factoryType)))
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([sql, values, target](zqdatabase *db) {
        if (db)
            execUpdate(db, sql, values, false);
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kUpdate, true, target);
    });
}

void zqEquipmentTable::updateAutoLogin(const DeviceIteminfo &device)
{
    if (!g_useLocalDb)
        return;
    const bool autoLogin = device.m_autoLogin;
    const qint64 id = device.m_id;
    base()->postSql([autoLogin, id](zqdatabase *db) {
        if (db && !db->exec(QStringLiteral("UPDATE TDevice SET AutoLogin = ? WHERE ID = ?"), {autoLogin, id}))
            qDebug() << "sql errno:" << db->lastError();
    });
}

void zqEquipmentTable::updateIgnoreHddAlarm(const QMap<qint64, bool> &flags)
{
    if (!g_useLocalDb)
        return;
    base()->postSql([flags](zqdatabase *db) {
        if (!db)
            return;
        zqdbtransaction transaction(db);
        for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
            qInfo() << "devid:" << it.key() << "bhddalarm:" << it.value();
            if (!db->exec(QStringLiteral("UPDATE TDevice SET IgnoreHddAlarm = ? WHERE ID = ?"), {it.value(), it.key()}))
                qDebug() << "sql errno:" << db->lastError();
        }
    });
}

void zqEquipmentTable::deleteDevice(const QList<quint64> &groupIds, const QList<quint64> &deviceIds,
                                    const QList<quint64> &channelIds, QObject *receiver, const QList<qint64> &passBack)
{
    if (!g_useLocalDb)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([=](zqdatabase *db) {
        bool ok = db != nullptr;
        if (db) {
            if (!channelIds.isEmpty())
                ok = zqgroupchtable::deleteChannelsThenConfigsInJob(channelIds, db) && ok;
            if (!groupIds.isEmpty())
                ok = zqgrouptable::deleteGroupsInJob(groupIds, db) && ok;
            {
                zqdbtransaction transaction(db);
                for (quint64 id : deviceIds)
                    ok = deleteDeviceRow(id, db) && ok;
            }
            zqchannelalarm::deleteConfigsAsync(deviceIds, false);
            HybridObjectConfigTable::deleteSceneConfigs(deviceIds, false);
        }
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kDelete, ok, target, nullptr, passBack);
    });
}

void zqEquipmentTable::deleteDevices(const QList<quint64> &groupIds, const QList<quint64> &deviceIds,
                                     const QList<quint64> &channelIds, QObject *receiver)
{
    if (!g_useLocalDb)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([=](zqdatabase *db) {
        bool ok = db != nullptr;
        if (db) {
            zqdbtransaction transaction(db);
            if (!channelIds.isEmpty())
                ok = zqgroupchtable::deleteChannelsThenConfigsInJob(channelIds, db) && ok;
            if (!groupIds.isEmpty())
                ok = zqgrouptable::deleteGroupsInJob(groupIds, db) && ok;
            for (quint64 id : deviceIds) {
                ok = deleteDeviceRow(id, db) && ok;
                zqchannelalarm::deleteDeviceConfigsAsync(id, false);
            }
            HybridObjectConfigTable::deleteSceneConfigs(deviceIds, false);
            transaction.commit();
        }
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kDelete, ok, target);
    });
}

void zqEquipmentTable::deleteDeviceItem(const QList<quint64> &groupIds, quint64 deviceId,
                                        const QList<quint64> &channelIds, QObject *receiver,
                                        const QList<qint64> &passBack)
{
    if (!g_useLocalDb)
        return;
    QPointer<QObject> target(receiver);
    base()->postSql([=](zqdatabase *db) {
        bool ok = db != nullptr;
        if (db) {
            if (!channelIds.isEmpty())
                ok = zqgroupchtable::deleteChannelsInJob(channelIds, db) && ok;
            if (!groupIds.isEmpty())
                ok = zqgrouptable::deleteGroupsInJob(groupIds, db) && ok;
            ok = deleteDeviceRow(deviceId, db) && ok;
            zqchannelalarm::deleteDeviceConfigsAsync(deviceId, false);
            HybridObjectConfigTable::deleteSceneConfig(deviceId, false);
        }
        postDataBaseEvent(zqDbEvent::kDevices, zqDbEvent::kDelete, ok, target, nullptr, passBack);
    });
}

bool zqEquipmentTable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = true;
    ok = addColumn(db, "TDevice", "AnalogNum", "INTEGER", QStringLiteral("UPDATE TDevice SET AnalogNum = 0")) && ok;
    ok = addColumn(db, "TDevice", "WebPort", "INTEGER", QStringLiteral("UPDATE TDevice SET WebPort = 80")) && ok;
    ok = addColumn(db, "TDevice", "DevType", "INTEGER", QStringLiteral("UPDATE TDevice SET DevType = 0")) && ok;
    ok = addColumn(db, "TDevice", "MediaPort", "INTEGER", QStringLiteral("UPDATE TDevice SET MediaPort = 9000")) && ok;
    ok = addColumn(db, "TDevice", "EnableHttpCheck", "BOLB", QStringLiteral("UPDATE TDevice SET EnableHttpCheck = 1"))
        && ok;
    ok = addColumn(db, "TGroupChannel", "HasRecord", "BOLB", QStringLiteral("UPDATE TGroupChannel SET HasRecord = 1"))
        && ok;
    ok = addColumn(db, "TDevice", "LoginPortType", "INTEGER",
                   QStringLiteral("UPDATE TDevice SET LoginPortType = %1").arg(3))
        && ok;
    ok = addColumn(db, "TDevice", "CheckSelPortType", "BOLB", QStringLiteral("UPDATE TDevice SET CheckSelPortType = 0"))
        && ok;
    ok = addColumn(db, "TDevice", "Version", "TEXT", QString()) && ok;
    ok = addColumn(db, "TDevice", "AutoLogin", "BOOLEAN", QStringLiteral("UPDATE TDevice SET AutoLogin = 0")) && ok;
    ok = addColumn(db, "TDevice", "CloudId", "TEXT", QString()) && ok;
    ok = addColumn(db, "TDevice", "Did", "TEXT", QString()) && ok;
    ok = addColumn(db, "TDevice", "DeviceLoginModel", "INTEGER",
                   QStringLiteral("UPDATE TDevice SET DeviceLoginModel = %1").arg(0))
        && ok;
    ok = addColumn(db, "TDevice", "CloudRoute", "BOOLEAN", QStringLiteral("UPDATE TDevice SET CloudRoute = 0")) && ok;
    ok = addColumn(db, "TDevice", "IgnoreHddAlarm", "BOOLEAN", QStringLiteral("UPDATE TDevice SET IgnoreHddAlarm = 0"))
        && ok;
    return ok;
}

void zqEquipmentTable::queryOldDevices(QList<DeviceIteminfo *> &devices)
{
    if (!g_useLocalDb)
        return;
    DataBaseWrap::getDataBase(QStringLiteral("dovrel security"))->sendSql([&](zqdatabase *db) {
        if (!db
            || !db->exec(QStringLiteral("SELECT ID, Address, DeviceID, IDType, Port, User, Password, ChannelNum, Name, "
                                        "IsVirtualDevice, FactoryType, encode, AgreementType, EquipmentType, LoginType, "
                                        "P2PID, GroupID, SupportFaceOP,AnalogNum FROM TDevice")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next())
            devices << readDevice(query, true);
    });
}

bool zqEquipmentTable::addOldDevices(QList<DeviceIteminfo *> &devices, int substituteGroupId)
{
    if (!g_useLocalDb)
        return true;
    bool all = true;
    base()->sendSql([&](zqdatabase *db) {
        if (!db) {
            all = false;
            return;
        }
        zqdbtransaction transaction(db);
        for (DeviceIteminfo *device : qAsConst(devices)) {
            if (device->m_groupId == kCustomRootId)
                device->m_groupId = quint64(substituteGroupId);
            all = addOldDeviceInJob(*device, db) && all;
        }
    });
    qDeleteAll(devices);
    devices.clear();
    qDebug() << "adddev result:" << all;
    return all;
}
