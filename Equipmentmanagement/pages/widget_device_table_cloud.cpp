#include "widget_device_table.h"

#include "deviceiteminfo.h"
#include "widget_cloudgrp_select.h"
#include "widget_confirmbox.h"
#include "zqclientbasetableview.h"
#include "zqclientcheckheaderview.h"
#include "zqcloudmanage.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqlanguagetable.h"

#include <QJsonArray>

namespace {
constexpr int kNothingChecked = 1847;
constexpr int kNotLoggedIn = 2891;
constexpr int kGroupTitle = 3358;
constexpr int kSharedConflictText = 2897;
constexpr int kDeleteTitle = 590;
// The cloud's answers are untrusted: texts longer than this are refused.
constexpr int kMaxCloudText = widget_device_table::kMaxCloudTextLength;

QString boundedText(const QJsonValue &value)
{
    return value.isString() && value.toString().size() <= kMaxCloudText ? value.toString() : QString();
}
} // namespace

bool widget_device_table::cloudReady()
{
    if (zqcloudmanage::getInstance()->IsLoginCloud())
        return true;
    popup(kNotLoggedIn);
    emit switchUserRequest();
    return false;
}

void widget_device_table::AddToCloudByStatic()
{
    if (!m_model)
        return;
    if (m_model->rowCount() == 0 || m_header->getCheckState() == Qt::Unchecked) {
        popup(kNothingChecked);
        return;
    }
    if (!cloudReady())
        return;
    QList<DeviceIteminfo *> eligible;
    bool dropped = false;
    for (DeviceIteminfo *device : m_model->checkedDevices()) {
        if (device->isOnline() && device->canAddToCloudByStatic()) {
            eligible << device;
            continue;
        }
        m_model->setChecked(device, false);
        dropped = true;
    }
    m_model->resetAndRefreshHeader();
    m_tableView->viewport()->update();

    auto *picker = new Widget_CloudGrp_Select;
    picker->setBtnOkVisible(!eligible.isEmpty());
    picker->setLabTipsVisible(dropped);
    zqdialogbase dialog(picker, getLangText(kGroupTitle), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != 1)
        return;
    const QString groupId = picker->getSelectGroupId();
    // The dialog ran an event loop: devices deleted meanwhile are no longer the list's.
    for (DeviceIteminfo *device : qAsConst(eligible))
        if (m_model->containsDevice(device))
            m_model->startCloudBind(device, groupId);
    const QJsonArray records = m_model->takeUnsentP2pRecords();
    if (!records.isEmpty())
        zqcloudmanage::getInstance()->AddP2pDevice(records, groupId);
}

void widget_device_table::UpdateCloudP2PDev()
{
    if (cloudReady())
        zqcloudmanage::getInstance()->GetP2pDevList();
}

void widget_device_table::cloudServerAddStaticRsp(const QString &ret, const QJsonObject &body,
                                                  const QJsonObject &request)
{
    if (!m_model)
        return;
    const QString cloudId = boundedText(request.value(QStringLiteral("cloud_id")));
    if (cloudId.isEmpty())
        return;
    if (ret == QLatin1String("ok")) {
        if (DeviceIteminfo *device = m_model->pendingStaticAdd(cloudId)) {
            const QString did = boundedText(body.value(QStringLiteral("did")));
            if (!did.isEmpty())
                device->setCloudString(did);
            // The device goes on by itself: its cloud key, then the account's data with its password sealed.
            device->queryCloudTransKey();
        }
    }
    if (!m_model->onStaticAddResult(ret, cloudId))
        return;
    QString text = getLangText(kSharedConflictText);
    QMap<QString, QList<int>> channels;
    const auto &conflicts = m_model->cloudConflicts();
    for (auto it = conflicts.cbegin(); it != conflicts.cend(); ++it) {
        DeviceIteminfo *bound = it.value().second;
        text += QLatin1Char('\n') + (bound ? bound->m_name : QString());
        if (it.key().isEmpty() || !bound)
            continue;
        QList<int> numbers;
        for (quint32 channel = 0; channel < bound->m_channelNum; ++channel)
            numbers << int(channel);
        channels.insert(it.key(), numbers);
    }
    auto *box = new Widget_ConfirmBox(text);
    box->setBaseHeight(150);
    zqdialogbase dialog(box, getLangText(kDeleteTitle), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() == 0 && !channels.isEmpty())
        zqcloudmanage::getInstance()->DelShareDevice(channels);
}

void widget_device_table::DelCloudDeviceRes(const QString &ret, const QJsonObject &body, const QJsonObject &request)
{
    Q_UNUSED(body)
    if (!m_model)
        return;
    const QJsonArray dids = request.value(QStringLiteral("nch_dids")).toArray();
    const QJsonObject first = dids.isEmpty() ? QJsonObject() : dids.first().toObject();
    if (first.isEmpty())
        return;
    const QString cloudId = first.keys().first();
    const auto &conflicts = m_model->cloudConflicts();
    if (!conflicts.contains(cloudId))
        return;
    DeviceIteminfo *adding = conflicts.value(cloudId).first;
    if (adding && m_model->containsDevice(adding)) {
        if (ret == QLatin1String("ok"))
            m_model->startCloudBind(adding, adding->m_cloudGroupId);
        else
            m_model->dropPendingStaticAdd(adding->m_cloudStaticCode);
    }
    m_model->dropCloudConflict(cloudId);
}
