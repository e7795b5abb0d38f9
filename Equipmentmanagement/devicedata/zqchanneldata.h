#pragma once

#include "ptzpresetbook.h"
#include "zqitemdata.h"

#include <QMutex>

class DeviceIteminfo;
class QTimer;
class zqgroupdata;

// A channel node: one video channel of one device, in its device group or, as a node of its own, in a custom
// group, with what TGroupChannel stores of it and its state per live-view kind.
class zqchanneldata : public zqitemdata
{
    Q_OBJECT
public:
    enum PREVIEW_TYPE {
        PREVIEW_MAINVIEW = 0,
        PREVIEW_AISCENE_CC = 1,
        PREVIEW_AISCENE_HYBRID = 2,
        PREVIEW_ACCESS = 3,
        PREVIEW_ATTENDANCE = 4,
        PREVIEW_VEHICLE = 5
    };
    Q_ENUM(PREVIEW_TYPE)
    // Events of updatePreviewStates.
    enum PreviewEvent { WentOnline = 0, WentOffline = 1, StreamLost = 2, StreamPaused = 3 };
    static constexpr int kDefaultFishEyeMode = 41;
    static constexpr int kPreviewTimeoutMs = 2000;
    static int previewTypeCount();

    explicit zqchanneldata(QObject *parent = nullptr);
    ~zqchanneldata() override;

    DeviceIteminfo *getDevItem() const;
    QString getDevName() const;
    zqgroupdata *getGroup() const;
    // "CH<n>" or "CH<n>_<name>", n counted from 1.
    QString getDefaultName() const;
    int getPreviewState(int viewType) const;
    void setPreviewState(int state, bool refreshTree, int viewType);
    void updatePreviewStates(int event);
    bool isInCloudGroup() const;
    bool isInCustomGroup() const;
    bool isPendingTypeDevice() const;
    bool isSwitchDevice() const;
    bool isZeroChannel() const;
    bool nameMatches(const QRegExp &pattern) const;
    // -1 when the name cannot be edited here.
    int getMaxNameLength(bool anyGroup) const;
    void copyFrom(const zqchanneldata &channel);
    void setPreviewFishEyeMode(int mode);
    void setPlayBackEyeMode(int mode);
    void setLocalPlayBackEyeMode(int mode);
    // status 0 online with the value, any other status offline.
    void setOnlineState(int status, int value);
    void updateAlarmTypes(int type, bool add);
    QList<int> alarmTypes() const;
    bool isOnline() const override { return m_online; }

    QIcon getIcon(int role) override;
    QIcon getRemoteIcon() override;
    // Whether the channel is shown in the view type; its group's rules come first.
    bool filterAccept(const QRegExp &pattern, int viewType) const override;

    QIcon m_icon;
    QList<int> m_previewStates;
    int m_scheduled = 0;
    quint64 m_groupId = 0;
    quint64 m_deviceId = 0;
    quint64 m_channelNo = 0;
    qint64 m_streamType = -1;
    // The only stream the channel may use, or -1 when the operator may choose.
    qint64 m_fixedStream = -1;
    bool m_online = false;
    bool m_onEmap = false;
    int m_onlineValue = 0;
    int m_scheduleCheck = 0;
    bool m_scheduleStarted = false;
    int m_ptzCamera = 0;
    bool m_hasRecord = false;
    int m_previewFishEyeMode = kDefaultFishEyeMode;
    int m_playBackEyeMode = kDefaultFishEyeMode;
    int m_localPlayBackEyeMode = kDefaultFishEyeMode;
    PtzPresetBook m_presetBook;

signals:
    void destroyItem();
    void updateListItemIcon(int chNo);
    void updatePreviewDrawPicReq(int alarmType);
    void videoState(bool state);
    void switchAlarmStatus();

private:
    // Made on first use: rows read by a database job never need them.
    QTimer *previewTimer(int viewType);
    bool anyPreviewTimerActive() const;
    void clearAlarmTypes();
    void storeFishEye(int &member, int mode);

    QList<QTimer *> m_previewTimers;
    QList<int> m_alarmTypes;
    mutable QMutex m_alarmMutex;
};
