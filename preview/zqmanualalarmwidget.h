#pragma once

#include "zqclientbasewidget.h"
#include "zqdeviceoutputrequests.h"
#include "zqpopupwidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>

class DeviceIteminfo;
class QGridLayout;
class QHBoxLayout;
class zqclientbaselabel;
class zqclientbaselistwidget;
class zqclientswitchbtn;

// One alarm output of the manual alarm popup: its name and an on/off switch.
class zqmanualitem : public zqclientbasewidget
{
    Q_OBJECT
public:
    zqmanualitem(const QString &name, bool state, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    bool isOn() const;
    void setState(bool on);
    zqclientswitchbtn *switchButton() const { return frame; }
    QString displayText() const;

    static constexpr int kLocalText = 1520;

signals:
    // The switch changed its state.
    void sendAlarmChange();

private:
    QHBoxLayout *horizontalLayout = nullptr;
    zqclientbaselabel *label = nullptr;
    zqclientswitchbtn *frame = nullptr;
    QString m_name;
};

// The manual alarm popup: one row per alarm output of a device; every flip of a switch sends the states of
// all outputs. Lives on the GUI thread for one modal run.
class zqmanualalarmwidget : public zqpopupwidget
{
    Q_OBJECT
public:
    explicit zqmanualalarmwidget(QWidget *parent = nullptr);

    // Binds the popup to a device and fills its rows from the device's state object.
    void setDevice(DeviceIteminfo *dev, const QJsonObject &data);
    void fillRows(const QJsonObject &data);
    void buildRows(const QList<deviceOutputs::alarmOutput> &records);
    void addRow(const QString &name, bool state);
    static bool lessAlarmOutName(const QString &a, const QString &b);

    // The relayed setting's answer; the receiver is checked before it is touched, so a popup closed while the
    // call was pending gets nothing.
    static void onManualAlarmSetAnswer(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                       const QString &code, const QJsonObject &request, const QString &did);

    // Shows the popup for a device's state object modally in a dialog over parent; returns when it closed.
    static void runPopup(QWidget *parent, DeviceIteminfo *dev, const QJsonObject &data);

    DeviceIteminfo *device() const { return m_deviceAlive ? m_device : nullptr; }
    const QMap<QString, zqmanualitem *> &rows() const { return m_rows; }
    // The rows in list order.
    QList<zqmanualitem *> orderedRows() const;
    zqclientbaselistwidget *list() const { return listWidget; }
    zqclientbaselabel *deviceLabel() const { return label; }

    static constexpr int kTitleText = 2115;
    static constexpr int kDeviceText = 564;
    static constexpr int kNoOutputsText = 1874;
    static constexpr int kSetFailedText = 1873;
    static constexpr int kSetDoneText = 1875;
    static constexpr int kNoRightText = 1972;
    static constexpr int kItemHeight = 46;
    static constexpr int kMaxListHeight = 550;

signals:
    void AlarmInfoRes(QString name, bool bopen);
    void SendAlarmObj(QJsonObject obj);

public slots:
    void BtnAlarmStateChange();
    void analyseManualinfo(int index, QJsonObject obj, int res);
    void ManualAlarmRes(QJsonObject obj);

private:
    // Puts every switch back to the state the device last told, without sending.
    void restoreKnownStates();

    QGridLayout *gridLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    zqclientbaselabel *label = nullptr;
    zqclientbaselistwidget *listWidget = nullptr;
    QMap<QString, zqmanualitem *> m_rows;
    // The states the device told or took last.
    QMap<QString, bool> m_known;
    // The device may go while the popup is open; the guard tells.
    DeviceIteminfo *m_device = nullptr;
    QPointer<QObject> m_deviceAlive;
};
