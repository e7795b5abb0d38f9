#pragma once

#include "zqclientbasewidget.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class DeviceIteminfo;
class QJsonObject;
class zqchanneldata;
class zqclientbaselabel;
class zqclienttoolbutton;

// The dark bar over the window that carries a talk: talk kind icon, name, broadcast progress, stop button.
class previewTalkWidgetPrvate : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kBaseHeight = 38;

    explicit previewTalkWidgetPrvate(QWidget *parent = nullptr);

    zqclienttoolbutton *showButton() const { return m_pBtntalkshow; }
    zqclienttoolbutton *stopButton() const { return m_pBtntalkstop; }
    zqclientbaselabel *label() const { return m_label; }

signals:
    void closeTalkBtnClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    zqclienttoolbutton *m_pBtntalkshow;
    zqclientbaselabel *m_label;
    zqclienttoolbutton *m_pBtntalkstop;
};

// The one talk bar of the process. It moves to whichever window starts a talk; everyone that starts talks
// listens to closetalkSig and ends its own talk. GUI thread only, except the creation of the instance.
class previewTalkWidget : public QObject
{
    Q_OBJECT
public:
    // Command number of the floodlight audio alarm switch; its answer goes to the live page's PTZ answers.
    static constexpr int kFloodlightAudioCommand = 125;
    static constexpr int kRequestTimeoutSeconds = 60;

    static previewTalkWidget *getInstance();
    ~previewTalkWidget() override;

    void showTalkWidget(QWidget *parent);
    // Discards a visible bar and puts a fresh hidden one in its place; a hidden bar is kept as it is.
    void hideTalkWidget();
    void setChannelTalkInfo(zqchanneldata *channel);
    void setDeviceTalkInfo(DeviceIteminfo *device);
    // total -1: endless.
    void setBroadcastProgress(int index, int total);
    int getBroadcastIndex() const { return m_broadcastIndex; }
    bool isTalkWidgetVisible() const;
    QWidget *talkWidgetParent() const;
    // Keeps the bar over its parent while the window base is moved; null for any other window.
    QMetaObject::Connection followWindow(QWidget *window);
    void updatePosition();

    DeviceIteminfo *device() const;
    zqchanneldata *channel() const;
    previewTalkWidgetPrvate *bar() const { return m_bar; }
    QString text() const { return m_text; }
    QString iconPath() const { return m_iconPath; }

    // The body that switches a channel's floodlight-linked audio alarm off.
    static QJsonObject floodlightAudioOffBody(const QString &channelName);

signals:
    void closetalkSig();

public slots:
    void UpdatePos();
    void closeTalk();

private:
    previewTalkWidget();
    void recreateWidget();
    void switchFloodlightAudioOff(DeviceIteminfo *device, int channelIndex);

    QPointer<previewTalkWidgetPrvate> m_bar;
    QString m_iconPath;
    QString m_text;
    int m_broadcastIndex = 0;
    // Guarded: a device or channel deleted during a talk reads as none.
    QPointer<DeviceIteminfo> m_device;
    QPointer<zqchanneldata> m_channel;
    QMetaObject::Connection m_moveConnection;
};
