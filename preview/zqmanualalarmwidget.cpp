#include "zqmanualalarmwidget.h"

#include "deviceiteminfo.h"
#include "httpobj.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientmsgpopup.h"
#include "zqclientswitchbtn.h"
#include "zqcloudmanage.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QListWidgetItem>
#include <QSignalBlocker>
#include <algorithm>

using namespace deviceOutputs;

namespace {

constexpr int kItemWidth = 356;
constexpr int kPopupWidth = 250;
constexpr int kPopupHeight = 442;
constexpr int kPopupBaseWidth = 300;
constexpr int kLabelHeight = 30;
// Entries of an alarm-state report read at most; a report is a device's list.
constexpr int kMaxReportEntries = 1024;

void showMessage(int textId, bool success = false)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), success);
}

} // namespace

// ---- zqmanualitem ------------------------------------------------------------------------------------------

zqmanualitem::zqmanualitem(const QString &name, bool state, QWidget *parent)
    : zqclientbasewidget(parent)
    , m_name(name)
{
    setObjectName(QStringLiteral("zqmanualitem"));
    resize(kItemWidth, zqmanualalarmwidget::kItemHeight);
    setWindowTitle(QStringLiteral("Form"));
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(8, 0, 8, 0);
    label = new zqclientbaselabel(this);
    label->setObjectName(QStringLiteral("label"));
    frame = new zqclientswitchbtn(this);
    frame->setObjectName(QStringLiteral("frame"));
    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(frame);

    // Device names are shown as plain text, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(alarmOutputDisplayName(name, getLangText(kLocalText)));
    frame->setChecked(state);
    connect(frame, &zqclientswitchbtn::statusChange, this, [this](bool) { emit sendAlarmChange(); });
}

bool zqmanualitem::isOn() const { return frame->isChecked(); }

void zqmanualitem::setState(bool on) { frame->setChecked(on); }

QString zqmanualitem::displayText() const { return label->getText(); }

// ---- zqmanualalarmwidget -----------------------------------------------------------------------------------

zqmanualalarmwidget::zqmanualalarmwidget(QWidget *parent)
    : zqpopupwidget(parent)
{
    setObjectName(QStringLiteral("zqmanualalarmwidget"));
    resize(kPopupWidth, kPopupHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumSize(kPopupWidth, 0);
    setWindowTitle(QStringLiteral("Form"));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(4, -1, 4, -1);
    label = new zqclientbaselabel(this);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    gridLayout->addLayout(horizontalLayout, 0, 0);
    listWidget = new zqclientbaselistwidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    gridLayout->addWidget(listWidget, 2, 0);

    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setBaseHeight(kLabelHeight);
    label->setFixedHeight(kLabelHeight);
    label->setElideText(true);
    setBaseWidth(kPopupBaseWidth);
    listWidget->setAlternatingRowColors(true);
    listWidget->setItemHeight(kItemHeight);
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void zqmanualalarmwidget::setDevice(DeviceIteminfo *dev, const QJsonObject &data)
{
    if (device())
        disconnect(m_device, &DeviceIteminfo::SetHttpObjSigPreviewManualAlarm, this,
                   &zqmanualalarmwidget::analyseManualinfo);
    m_device = dev;
    m_deviceAlive = dev;
    const QString name = dev ? dev->m_name : QString();
    if (!name.isEmpty()) {
        label->setText(QStringLiteral("%1%2").arg(getLangText(kDeviceText), name));
        label->setVisible(true);
    } else {
        label->setVisible(false);
    }
    if (dev)
        connect(dev, &DeviceIteminfo::SetHttpObjSigPreviewManualAlarm, this, &zqmanualalarmwidget::analyseManualinfo,
                Qt::UniqueConnection);
    fillRows(data);
}

void zqmanualalarmwidget::fillRows(const QJsonObject &data)
{
    qDeleteAll(m_rows);
    m_rows.clear();
    listWidget->clear();
    m_known.clear();
    QList<alarmOutput> records = readAlarmOutputs(data);
    if (records.isEmpty()) {
        showMessage(kNoOutputsText);
        return;
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const alarmOutput &a, const alarmOutput &b) { return lessAlarmOutName(a.name, b.name); });
    buildRows(records);
}

void zqmanualalarmwidget::buildRows(const QList<alarmOutput> &records)
{
    m_rows.clear();
    for (const alarmOutput &r : records)
        addRow(r.name, r.on);
    const int rowHeight = listWidget->sizeHintForRow(0);
    const int count = listWidget->count();
    qInfo() << "zqmanualalarmwidget sizeRow:" << rowHeight << "ncount:" << count << "curheight:" << rowHeight * count;
    const int listHeight = qMin(rowHeight * count, kMaxListHeight);
    listWidget->setMinimumHeight(listHeight);
    qInfo() << "labheight:" << label->height();
    setMinimumHeight(listHeight + label->height());
}

void zqmanualalarmwidget::addRow(const QString &name, bool state)
{
    auto *item = new QListWidgetItem(listWidget);
    item->setSizeHint(QSize(0, kItemHeight));
    auto *row = new zqmanualitem(name, state, listWidget);
    connect(row, &zqmanualitem::sendAlarmChange, this, &zqmanualalarmwidget::BtnAlarmStateChange,
            Qt::UniqueConnection);
    listWidget->setItemWidget(item, row);
    // A second row of the same name only replaces the first in the map; both stay in the list.
    m_rows.insert(name, row);
    m_known.insert(name, state);
}

bool zqmanualalarmwidget::lessAlarmOutName(const QString &a, const QString &b)
{
    return deviceOutputs::lessAlarmOutName(a, b);
}

QList<zqmanualitem *> zqmanualalarmwidget::orderedRows() const
{
    QList<zqmanualitem *> rows;
    for (int i = 0; i < listWidget->count(); ++i)
        if (auto *row = qobject_cast<zqmanualitem *>(listWidget->itemWidget(listWidget->item(i))))
            rows << row;
    return rows;
}

void zqmanualalarmwidget::restoreKnownStates()
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setState(m_known.value(it.key()));
    }
}

void zqmanualalarmwidget::BtnAlarmStateChange()
{
    DeviceIteminfo *dev = device();
    if (!dev)
        return;
    const bool cloud = dev->isCloudDevice();
    if (!cloud && !dev->m_httpObj)
        return;
    // Alarm outputs drive relays and sirens: the switch goes back when the user may not drive them.
    if (!mayControlDevice()) {
        qInfo() << "zqmanualalarmwidget::BtnAlarmStateChange refused: no device control right";
        restoreKnownStates();
        showMessage(kNoRightText);
        return;
    }
    QList<alarmOutput> outputs;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        outputs.append({it.key(), it.value()->isOn()});
    const QJsonObject body = alarmSetBody(outputs);
    if (cloud) {
        zqcloudmanage::getInstance()->SendDevNormalReq(QLatin1String(kCloudManualAlarmSetPath), body, dev->m_did, 0,
                                                       &zqmanualalarmwidget::onManualAlarmSetAnswer, this);
        return;
    }
    dev->m_httpObj->sendJsonRequest(QLatin1String(kManualAlarmSetPath), body, ManualAlarmSet, kTimeoutSeconds, true);
}

void zqmanualalarmwidget::onManualAlarmSetAnswer(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                                 const QString &code, const QJsonObject &request, const QString &did)
{
    Q_UNUSED(code) Q_UNUSED(request) Q_UNUSED(did)
    if (!qobject_cast<zqmanualalarmwidget *>(receiver))
        return;
    const QJsonObject answer =
        zqcloudmanage::getGzipJsonObject(body.object(), QStringLiteral("gzip_body"), QStringLiteral("body"));
    if (head.value(QStringLiteral("ret")).toString() != QLatin1String("ok") ||
        answer.value(QStringLiteral("result")).toString() != QLatin1String("success"))
        showMessage(kSetFailedText);
}

void zqmanualalarmwidget::analyseManualinfo(int index, QJsonObject obj, int res)
{
    Q_UNUSED(index)
    if (!isGoodAnswer(obj, res)) {
        showMessage(kSetFailedText);
        return;
    }
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        m_known.insert(it.key(), it.value()->isOn());
    qDebug() << "zqmanualalarmwidget::analyseManualinfo" << getLangText(kSetDoneText);
}

void zqmanualalarmwidget::ManualAlarmRes(QJsonObject obj)
{
    const QJsonArray list = obj.value(QStringLiteral("data")).toObject().value(QStringLiteral("alarm_list")).toArray();
    int seen = 0;
    for (const QJsonValue &entry : list) {
        const QJsonArray states = entry.toObject().value(QStringLiteral("alarm_out_state")).toArray();
        for (const QJsonValue &state : states) {
            const QJsonObject members = state.toObject();
            for (auto it = members.begin(); it != members.end(); ++it) {
                if (++seen > kMaxReportEntries)
                    return;
                zqmanualitem *row = m_rows.value(it.key());
                if (!row)
                    continue;
                const bool on = it.value().toVariant().toBool();
                const QSignalBlocker block(row);
                row->setState(on);
                m_known.insert(it.key(), on);
            }
        }
    }
}

void zqmanualalarmwidget::runPopup(QWidget *parent, DeviceIteminfo *dev, const QJsonObject &data)
{
    auto *popup = new zqmanualalarmwidget;
    popup->setDevice(dev, data);
    zqdialogbase dialog(popup, getLangText(kTitleText), parent);
    dialog.activateWindow();
    dialog.raise();
    dialog.exec();
}
