#include "widget_device_table.h"

#include "deviceiteminfo.h"
#include "foureyeloginwidget.h"
#include "widget_device_add.h"
#include "widget_device_modify_name.h"
#include "widget_qbarcode.h"
#include "zqclientbaseaction.h"
#include "zqclientbasemenu.h"
#include "zqclientbasetableview.h"
#include "zqclienticonpushbtn.h"
#include "zqclientcheckheaderview.h"
#include "zqclientmsgpopup.h"
#include "zqdatabase.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqequipmenttable.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqp2paddress.h"
#include "zqtreemodel.h"
#include "tnonlinedevicesmodel.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QModelIndex>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kAddTitle = 500;
constexpr int kModifyTitle = 593;
constexpr int kDeleteTitle = 590;
constexpr int kDeleteWhilePlaying = 594;
constexpr int kDeleteCloudRecorded = 2890;
constexpr int kDeleteOne = 596;
constexpr int kDeleteCheckedPlaying = 583;
constexpr int kNothingChecked = 3304;
constexpr int kReconnectText = 2576;
constexpr int kReconnectTitle = 2577;
constexpr int kNoDoubleAuthUsers = 4167;
constexpr int kDoubleAuthTitle = 4172;
constexpr int kDoubleAuthAccepted = 6171;
constexpr int kDoubleAuthRefused = 929;
constexpr int kRenameTitle = 142;
constexpr int kMaxDeviceNameLength = 64;
constexpr int kP2pIdLength = 40;
constexpr int kLoginStateLocked = 16;
constexpr int kLoginStateLimited = 12;
constexpr int kCloudBound = 5;
constexpr int kSwitchType = 7;
constexpr int kTypeCode1000 = 1000;
constexpr int kSessionAll = -1;
} // namespace

bool widget_device_table::addDevice()
{
    if (refuseUnlessAdministrator() || !m_model)
        return false;
    auto *content = new Widget_Device_Add(nullptr);
    connect(content, &Widget_Device_Add::SendAddDevSig, this, &widget_device_table::RevAddDevice);
    const EditorOutcome outcome = runEditor(content, kAddTitle);
    const int result = outcome.result;
    auto *added = qobject_cast<DeviceIteminfo *>(outcome.handed);
    if (result == 1 && added) {
        m_model->stageDevice(added, zqtreemodel::kDeviceRootId);
        if (m_model->commitStagedDevices())
            showBusyOverTable();
        return true;
    }
    // Under the Dovrel flag the dialog may have handed its device over already and seen it log in.
    DeviceIteminfo *handed = outcome.device;
    if (customerFlag(kDovrelFlag) && handed && m_model->containsDevice(handed)) {
        if (result == 0)
            emit OpenPreviewSig(handed);
        else
            DeleteLoginDevRes(handed);
    }
    return false;
}

void widget_device_table::RevAddDevice(DeviceIteminfo *device)
{
    if (!device)
        return;
    // The dialog handed the device over: refused, it goes.
    if (!m_model || refuseUnlessAdministrator()) {
        delete device;
        return;
    }
    m_model->stageDevice(device, zqtreemodel::kDeviceRootId);
    if (m_model->commitStagedDevices())
        showBusyOverTable();
}

void widget_device_table::addFoundDevices(const QList<DeviceIteminfo *> &devices, const QPoint &point)
{
    if (!m_model || refuseUnlessAdministrator()) {
        qDeleteAll(devices);
        return;
    }
    for (DeviceIteminfo *device : devices) {
        if (!device)
            continue;
        // Names handed out earlier in the batch are reserved in the list, so two found devices never share one.
        device->m_name = m_model->getUniqueDevName(device->m_name, device->m_name);
    }
    if (customerFlag(kDovrelFlag)) {
        if (devices.size() == 1)
            emit sendDeviceSig(devices.first());
        else
            qInfo() << "addOnlineDevice devices count:" << devices.size();
    }
    for (DeviceIteminfo *device : devices)
        if (device)
            m_model->stageDevice(device, zqtreemodel::kDeviceRootId);
    if (m_model->commitStagedDevices() && g_useLocalDb)
        showBusy(point);
}

DeviceIteminfo *widget_device_table::deviceFromFound(const zqEquipment &record)
{
    auto *device = new DeviceIteminfo;
    device->m_address = record.ip;
    device->m_p2pId = record.p2pId;
    device->m_factoryType = record.protocol;
    device->m_name = record.name;
    device->m_user = record.user;
    device->m_password = record.password;
    device->m_version = record.softwareVersion;
    device->m_equipmentType = record.devType;
    device->m_channelNum = quint32(qMax(0, record.channelNum));
    device->m_analogNum = quint32(qMax(0, record.analogChannelNum));
    device->m_sysChannelNum = quint32(qMax(0, record.sysChannelNum));
    device->m_agreementType = DeviceIteminfo::getBrandText(record.protocol);
    device->m_webPort = record.webPort;
    device->m_mediaPort = record.mediaPort;
    // Hikvision and Dahua devices, and devices without a web port, are reached on their media port.
    if (record.webPort == 0 || record.protocol == 1 || record.protocol == 2) {
        device->m_port = record.mediaPort;
        device->m_loginPortType = DeviceIteminfo::ProtocolMedia;
    } else {
        device->m_port = record.webPort;
        device->m_loginPortType = DeviceIteminfo::ProtocolAuto;
    }
    if (record.loginByP2p && !record.p2pId.isEmpty()) {
        QString id = record.p2pId;
        bool isAddress = true;
        int p2pType = 0;
        setDeviceLoginType(id, isAddress, p2pType);
        device->m_loginType = p2pType;
        device->m_p2pId = id;
    }
    device->m_hasP2pId = !record.p2pId.isEmpty();
    return device;
}

void widget_device_table::addOnlineDevice(const QList<zqEquipment *> &found, const QPoint &point)
{
    QList<DeviceIteminfo *> devices;
    for (const zqEquipment *record : found)
        if (record)
            devices << deviceFromFound(*record);
    addFoundDevices(devices, point);
}

void widget_device_table::ModifyInfoEx(int row)
{
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device)
        return;
    if (m_modifyMenu && device->cloudBindState() == kCloudBound && device->isOnline()
        && device->m_devType != kSwitchType && device->m_devType != kTypeCode1000) {
        const qulonglong id = qulonglong(device->m_id);
        QAction *chosen = m_modifyMenu->exec(QCursor::pos());
        if (!chosen || !m_model || m_model->findDevById(id) != device)
            return;
        if (chosen->objectName() == QLatin1String("Modify Name")) {
            ModifyDeviceName(device);
            return;
        }
    }
    ModifyInfo(row);
}

void widget_device_table::ModifyInfo(int row)
{
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device || refuseUnlessManager())
        return;
    const qulonglong id = qulonglong(device->m_id);
    device->stopDevLockTimedown();
    const QString oldKey = zqEquipmentModel::cloudP2pKey(*device);
    const QString oldName = device->m_name;
    // The dialog edits the device in place; it never shows the stored password.
    const EditorOutcome outcome = runEditor(new Widget_Device_Add(device), kModifyTitle);
    const bool nameChanged = outcome.nameChanged || device->m_name != oldName;
    // The dialog ran an event loop: the device may have gone meanwhile.
    if (!m_model || m_model->findDevById(id) != device)
        return;
    if (outcome.result == 1 && outcome.handed == device)
        applyModify(device, oldKey, nameChanged);
    if (!device->m_loginLimitCount.isEmpty() && device->m_nConnStatus == kLoginStateLimited)
        device->startLockCountdown();
}

widget_device_table::EditorOutcome widget_device_table::runEditor(Widget_Device_Add *content, int titleId)
{
    content->setEquipmentModel(m_model);
    zqdialogbase dialog(content, getLangText(titleId), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.activateWindow();
    dialog.raise();
    content->setInitialFocus();
    EditorOutcome outcome;
    outcome.result = dialog.exec();
    // Read before the dialog goes, and the editor with it.
    outcome.handed = dialog.resultObject();
    outcome.device = content->device();
    outcome.nameChanged = content->nameChanged();
    return outcome;
}

void widget_device_table::applyModify(DeviceIteminfo *device, const QString &oldKey, bool nameChanged)
{
    m_model->modifyDevice(device, nameChanged);
    if (m_tree) {
        zqgroupdata *group = m_tree->findGroupById(device->m_groupId);
        if (group && nameChanged) {
            group->setName(device->m_name);
            m_tree->updateDeviceGroup(device);
        }
    }
    m_model->updateCloudRecord(device, oldKey, nameChanged);
    emit UpdataChannelTable(QModelIndex());
}

void widget_device_table::deleteInfo(int row)
{
    if (refuseUnlessManager())
        return;
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (device)
        deleteOne(row, device, true);
}

void widget_device_table::DeleteLoginDevRes(DeviceIteminfo *device)
{
    if (!device || !m_model || !m_model->containsDevice(device))
        return;
    if (refuseUnlessManager())
        return;
    deleteOne(-1, device, false);
}

bool widget_device_table::deleteOne(int row, DeviceIteminfo *device, bool ask)
{
    bool playing = false;
    device->closeSessions(kSessionAll, playing);
    if (ask) {
        int text = kDeleteOne;
        if (playing)
            text = kDeleteWhilePlaying;
        else if (device->isCloudDevice() || m_model->isCloudRecorded(device))
            text = kDeleteCloudRecorded;
        // The answer may come after the device went (a cloud answer, another page): look it up again.
        const qulonglong id = qulonglong(device->m_id);
        if (!confirm(text, kDeleteTitle))
            return false;
        if (!m_model || m_model->findDevById(id) != device)
            return false;
    }
    if (playing)
        device->closeSessions(kSessionAll, playing);
    if (!m_model->deleteDevice(row, device))
        return false;
    afterDelete();
    return true;
}

void widget_device_table::afterDelete()
{
    m_model->resetAndRefreshHeader();
    showBusyOverTable();
}

void widget_device_table::deleteSelectedInfo()
{
    if (refuseUnlessManager() || !m_model)
        return;
    if (m_model->rowCount() == 0 || m_header->getCheckState() == Qt::Unchecked
        || m_model->checkedDevices().isEmpty()) {
        popup(kNothingChecked);
        return;
    }
    QList<DeviceIteminfo *> playing;
    for (DeviceIteminfo *device : m_model->checkedDevices()) {
        bool busy = false;
        device->closeSessions(kSessionAll, busy);
        if (busy)
            playing << device;
    }
    int text = kDeleteOne;
    if (!playing.isEmpty())
        text = kDeleteCheckedPlaying;
    else if (m_model->hasCheckedCloudOrRouted())
        text = kDeleteCloudRecorded;
    if (!confirm(text, kDeleteTitle))
        return;
    for (DeviceIteminfo *device : qAsConst(playing)) {
        if (!m_model->containsDevice(device))
            continue;
        bool flag = true;
        device->closeSessions(kSessionAll, flag);
    }
    if (m_model->deletepartInfo())
        afterDelete();
}

void widget_device_table::onQueryDevInfoComplete()
{
    m_queryTimer->stop();
    if (!m_model)
        return;
    if (!m_model->noPostponedDeletes() || m_model->postponedDevice()) {
        // The list retries its own deferred deletes; the page only keeps asking until it is idle.
        m_queryTimer->start();
        return;
    }
    m_model->resetAndRefreshHeader();
}

void widget_device_table::LoginOrOutCurdev(int row, bool online)
{
    if (refuseUnlessManager())
        return;
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device)
        return;
    if (device->isOnline() || m_model->isConnected(device))
        device->logout(false, false, true, true);
    else
        device->login(1, true, QString(), QJsonObject());
    if (customerFlag(kAutoLoginFlag)) {
        device->m_autoLogin = !online;
        zqEquipmentTable().updateAutoLogin(*device);
    }
}

void widget_device_table::LoginOrOutSelDev()
{
    if (refuseUnlessManager() || !m_model)
        return;
    if (m_model->rowCount() == 0 || m_header->getCheckState() == Qt::Unchecked)
        return;
    m_model->LoginOrOutDev(sender() == m_batchlogin);
}

void widget_device_table::reconnectSlot(int row)
{
    if (refuseUnlessManager())
        return;
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device)
        return;
    const qulonglong id = qulonglong(device->m_id);
    if (!confirm(kReconnectText, kReconnectTitle))
        return;
    if (m_model && m_model->findDevById(id) == device)
        device->login(1, true, QString(), QJsonObject());
}

void widget_device_table::RemoteSetting(int row)
{
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device)
        return;
    const QString type = device->getDevTypeName();
    const bool recorder = type == QLatin1String("NVR") || type == QLatin1String("DVR");
    if (device->isKnownConnectType() && device->getSdkType() == 0 && device->m_protocol != DeviceIteminfo::ProtocolMedia
        && recorder) {
        const qulonglong id = qulonglong(device->m_id);
        QAction *chosen = m_remoteMenu->exec(QCursor::pos());
        if (!chosen || !m_model || m_model->findDevById(id) != device)
            return;
        emit remoteSettingRequest(device, chosen->objectName() == QLatin1String("Advanced Settings"));
        return;
    }
    emit remoteSettingRequest(device, false);
}

void widget_device_table::RecvDoubleAuthRes(int row)
{
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device)
        return;
    const QStringList users = device->getDoubleAuthUsers();
    if (users.isEmpty()) {
        popup(kNoDoubleAuthUsers);
        return;
    }
    const qulonglong id = qulonglong(device->m_id);
    auto *content = new FourEyeLoginWidget(users);
    zqdialogbase dialog(content, getLangText(kDoubleAuthTitle), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFocus();
    const int result = dialog.exec();
    // The content goes with the dialog, and the password with it.
    if (result != 1 || !m_model || m_model->findDevById(id) != device)
        return;
    connect(device, &DeviceIteminfo::doubleAuthFinished, this, &widget_device_table::doubleAuthAnswered,
            Qt::UniqueConnection);
    device->sendDoubleAuth(content->userName(), content->password());
}

void widget_device_table::doubleAuthAnswered(bool accepted, const QString &reason)
{
    if (accepted)
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kDoubleAuthAccepted), true);
    else
        zqclientmsgpopup::getInstance()->showMessage(reason.isEmpty() ? getLangText(kDoubleAuthRefused) : reason);
}

void widget_device_table::ModifyDeviceName(DeviceIteminfo *device)
{
    if (!device || !m_model || !m_model->containsDevice(device) || refuseUnlessManager())
        return;
    const qulonglong id = qulonglong(device->m_id);
    auto *content = new Widget_Device_Modify_Name(device);
    zqdialogbase dialog(content, getLangText(kRenameTitle), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    const int result = dialog.exec();
    const QString name = content->getName().left(kMaxDeviceNameLength);
    if (result != 0 || !m_model || m_model->findDevById(id) != device)
        return;
    // The user's rights may have changed while the dialog ran.
    if (name.isEmpty() || name == device->m_name || refuseUnlessManager())
        return;
    device->setDeviceName(name);
}

void widget_device_table::getP2PID(int row)
{
    DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr;
    if (!device)
        return;
    auto *content = new Widget_QBarcode;
    const QString id = device->m_p2pId.left(kP2pIdLength);
    content->setBarcodeInfo(id, device->m_devInfo.value(QStringLiteral("qrcode_str")).toString());
    zqdialogbase dialog(content, getLangText(Widget_QBarcode::kTitleText), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

void widget_device_table::upgradeDevSlot(int row)
{
    if (refuseUnlessManager())
        return;
    if (DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr)
        emit upgradeRequest(device);
}

void widget_device_table::getFirstLoginInfo(int row)
{
    if (DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr)
        emit passwordRequest(device, 0);
}

void widget_device_table::recvRecoverPwdSlot(int row)
{
    if (DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr)
        emit passwordRequest(device, 1);
}

void widget_device_table::addRecoverWay(int row)
{
    if (DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr)
        emit passwordRequest(device, 2);
}

void widget_device_table::getDeviceConfig(int row)
{
    if (refuseUnlessManager())
        return;
    if (DeviceIteminfo *device = m_model ? m_model->devAtRow(row) : nullptr)
        emit parameterExportRequest(device);
}
