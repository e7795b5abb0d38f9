#include "zqequipmentmodel.h"

#include "deviceiteminfo.h"
#include "zqcloudmanage.h"
#include "zqdevkeypair.h"
#include "zqtreemodel.h"

#include <QPointer>

#include <algorithm>

namespace {
// Cloud-add states the table's cloud column tells.
constexpr int kAddRunning = 0;
constexpr int kCannotAdd = 4;
constexpr int kSharedConflict = 11;
constexpr int kOffline = 16;
constexpr int kNoFirstPassword = 17;
// Cloud states 2 to 5 give the cloud-add states 5 to 8.
constexpr int kStateOffset = 3;
const QString kStaticPrefix = QStringLiteral("cb0");
const QString kIdExisted = QStringLiteral("e_cloud_id_existed");
const QString kOk = QStringLiteral("ok");

// The devices' way to the cloud account: the account requests of an add by address and the sealing of the
// device password for the device. GUI thread.
class zqEquipmentCloudLink : public QObject, public zqdevcloudlink
{
public:
    zqEquipmentCloudLink()
    {
        connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig, this,
                [this](const QJsonObject &head, const QJsonDocument &body, const QString &errorWord,
                       const QJsonObject &request, const QString &) {
                    if (head.value(QStringLiteral("msg")).toString() != zqCloudPath::kAddDev)
                        return;
                    const QString word = cloudAnswerWord(head, errorWord);
                    // Copied: a device may end its add, and leave this list, while it is told.
                    const QList<QPointer<DeviceIteminfo>> waiting = m_waiting;
                    for (const QPointer<DeviceIteminfo> &device : waiting)
                        if (device)
                            device->onCloudAddAnswer(word, body.object(), request);
                    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                                   [](const QPointer<DeviceIteminfo> &d) {
                                                       return !d || !d->staticCloudAdding();
                                                   }),
                                    m_waiting.end());
                });
    }

    void addDevice(DeviceIteminfo &device, const QString &cloudId, const QString &groupId) override
    {
        if (!m_waiting.contains(&device))
            m_waiting.append(&device);
        zqcloudmanage::getInstance()->AddDevice(cloudId, groupId);
    }

    void addP2pDevice(DeviceIteminfo &device, const QString &groupId) override
    {
        zqcloudmanage::getInstance()->AddP2pDevice(QJsonArray{zqEquipmentModel::cloudP2pEntry(device)}, groupId);
    }

    QJsonObject netParamData(DeviceIteminfo &device, const QString &peerKey, int seq) override
    {
        zqDevKeyPair keys;
        QString cipher;
        if (!keys.valid() || !keys.encrypt(peerKey, device.m_password, &cipher))
            return QJsonObject();
        const zqcloudmanage *cloud = zqcloudmanage::getInstance();
        const QJsonObject sealed{{QStringLiteral("peer_key"), keys.publicKey()},
                                 {QStringLiteral("seq"), seq},
                                 {QStringLiteral("cipher"), cipher}};
        return {{QStringLiteral("encryption_password"), sealed},
                {QStringLiteral("user_did"), device.m_did},
                {QStringLiteral("user_uid"), cloud->uid()},
                {QStringLiteral("cloud_host"), cloud->currentServer()},
                {QStringLiteral("cloud_port"), cloud->currentPort().toInt()},
                {QStringLiteral("customer_id"), cloud->currentAppCode()},
                {QStringLiteral("account"), cloud->email()}};
    }

    bool startP2p(DeviceIteminfo &device) override
    {
        // This build has no P2P helper program: a device known only by its P2P ID cannot be reached for the add.
        qInfo() << "zqEquipmentCloudLink::startP2p no tunnel for" << device.m_name;
        return false;
    }

    void stopP2p(DeviceIteminfo &) override {}

private:
    QList<QPointer<DeviceIteminfo>> m_waiting;
};
} // namespace

void zqEquipmentModel::installCloudLink()
{
    static zqEquipmentCloudLink *link = nullptr;
    if (!link) {
        link = new zqEquipmentCloudLink;
        DeviceIteminfo::setCloudLink(link);
    }
}

QString zqEquipmentModel::cloudP2pKey(const DeviceIteminfo &device)
{
    return device.getIpOrId() + QString::number(device.m_port) + device.m_user;
}

QJsonObject zqEquipmentModel::cloudP2pEntry(const DeviceIteminfo &device)
{
    const QJsonObject info{{QStringLiteral("port"), int(device.m_port)},
                           {QStringLiteral("user_name"), device.m_user},
                           {QStringLiteral("password"), device.m_password},
                           {QStringLiteral("name"), device.m_name},
                           {QStringLiteral("p2p_id"), device.getIpOrId()}};
    return {{QStringLiteral("info"), info}, {QStringLiteral("key"), cloudP2pKey(device)}};
}

void zqEquipmentModel::startCloudBind(DeviceIteminfo *device, const QString &groupId)
{
    // One add at a time per device: its 45-second guard runs until the add is answered or gives up.
    if (!device || !m_rows.contains(device) || device->cloudAddGuardRunning())
        return;
    installCloudLink();
    device->m_cloudGroupId = groupId;
    int state = kCannotAdd;
    const QString code = device->m_cloudStaticCode;
    if (device->m_firstLogin) {
        state = kNoFirstPassword;
    } else if (!device->isOnline()) {
        state = kOffline;
    } else if (!code.isEmpty() && !code.startsWith(kStaticPrefix, Qt::CaseInsensitive)) {
        state = kCannotAdd;
    } else if (device->canAddToCloudByStatic()) {
        state = kAddRunning;
        device->startCloudAddGuard();
        if (code.isEmpty()) {
            m_pendingP2pAdds.insert(m_rows.value(device).key, device);
        } else {
            device->m_cloudSent = false;
            m_pendingCloudAdds.insert(code.toLower(), device);
            zqcloudmanage::getInstance()->AddDevice(code, groupId);
        }
    } else if (device->getSdkType() == 0 && device->cloudBindState() >= 2) {
        state = device->cloudBindState() + kStateOffset;
    }
    device->m_cloudAddState = state;
    updateDevRow(device, ColCloud);
}

QJsonArray zqEquipmentModel::takeUnsentP2pRecords()
{
    QJsonArray records;
    for (DeviceIteminfo *device : qAsConst(m_pendingP2pAdds)) {
        if (device->m_cloudSent)
            continue;
        device->m_cloudSent = true;
        records.append(cloudP2pEntry(*device));
    }
    return records;
}

bool zqEquipmentModel::onStaticAddResult(const QString &ret, const QString &cloudId)
{
    const QString code = cloudId.toLower();
    DeviceIteminfo *device = m_pendingCloudAdds.value(code);
    if (device) {
        device->m_cloudSent = true;
        if (ret != kOk)
            device->stopCloudAddGuard();
        if (ret == kIdExisted) {
            if (DeviceIteminfo *bound = m_cloudByCloudId.value(code)) {
                m_cloudIdExisted.insert(bound->m_cloudId, qMakePair(device, bound));
                device->m_cloudAddState = kSharedConflict;
                updateDevRow(device, ColCloud);
            }
        }
    }
    if (m_cloudIdExisted.isEmpty())
        return false;
    for (DeviceIteminfo *pending : qAsConst(m_pendingCloudAdds))
        if (!pending->m_cloudSent)
            return false;
    return true;
}

void zqEquipmentModel::updateCloudRecord(DeviceIteminfo *device, const QString &oldKey, bool nameChanged)
{
    if (!device || !m_rows.contains(device))
        return;
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    if (nameChanged && device->isCloudDevice() && !device->m_did.isEmpty())
        cloud->SetDevName(device->m_name, device->m_did);
    const QString oldHash = DeviceIteminfo::toMd5Hex(oldKey);
    const QString newKey = cloudP2pKey(*device);
    const QString newHash = DeviceIteminfo::toMd5Hex(newKey);
    if (!m_cloudRouteByKey.contains(oldHash)) {
        if (newKey != oldKey)
            rekeyDevice(device);
        return;
    }
    QJsonObject record = cloudP2pEntry(*device);
    record.insert(QStringLiteral("old_key"), oldKey);
    if (newKey != oldKey) {
        DeviceIteminfo *other = m_devByKey.value(newHash);
        if (!other || other == device) {
            if (m_devByKey.value(oldHash) == device)
                m_devByKey.remove(oldHash);
            m_cloudRouteByKey.remove(oldHash);
            m_devByKey.insert(newHash, device);
            m_cloudRouteByKey.insert(newHash, device);
            m_rows[device].key = newHash;
        } else {
            // The other device already stands for the new login: the account keeps its record, with this password,
            // and this device's old record goes; this device keeps its old key.
            record.insert(QStringLiteral("old_key"), newKey);
            other->m_password = device->m_password;
            cloud->DelP2pDevice(oldKey);
        }
    }
    cloud->SetP2pDevInfo(record);
}

void zqEquipmentModel::routeCloudAnswers()
{
    if (m_cloudRouted)
        return;
    m_cloudRouted = true;
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig, this,
            [this](const QJsonObject &head, const QJsonDocument &body, const QString &errorWord,
                   const QJsonObject &request, const QString &) {
                const QString path = head.value(QStringLiteral("msg")).toString();
                if (path == zqCloudPath::kAddP2pDev)
                    emit addCloudByP2PReq(cloudAnswerWord(head, errorWord));
                if (!m_tree)
                    return;
                const QString ret = head.value(QStringLiteral("ret")).toString();
                if (path == zqCloudPath::kAddDev)
                    emit m_tree->addCloudByStaticReq(ret, body.object(), request);
                else if (path == zqCloudPath::kDelShareDev)
                    emit m_tree->delCloudDevRes(ret, body.object(), request);
            });
}
