#pragma once

#include "zqclientbasewidget.h"

#include <QMap>

#include <functional>

class DeviceIteminfo;
class HomeTbuttonWidget;
class QTimer;
class QVBoxLayout;
class zqchanneldata;
class zqclientbaseframe;
class zqclientbaselabel;
class zqclienthometoolbutton;
class zqclienticonpushbtn;
class zqhomepagedevinfowidget;

// The home page of local-account operation: the control panel of page tiles the current user may open, and
// a column with the clock, the cloud account row, the device and channel counts and the manage tiles.
class zqhomepage : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 1000;

    // The six figures of the count tiles.
    struct Counts
    {
        int devices = 0;
        int devicesOnline = 0;
        int devicesOffline = 0;
        int channels = 0;
        int channelsOnline = 0;
        int channelsOffline = 0;
    };
    using ChannelLookup = std::function<QList<zqchanneldata *>(quint64 deviceId)>;
    static Counts countDevices(const QList<DeviceIteminfo *> &devices, const ChannelLookup &channelsOf);

    // The page ids the current user may open, per place (control panel groups 1 and 2, manage column).
    struct Pages
    {
        QList<int> group1;
        QList<int> group2;
        QList<int> manage;
    };
    static Pages pagesForCurrentUser();

    explicit zqhomepage(QWidget *parent = nullptr);

    // Started by the main window once the channel list is loaded; each tick refreshes clock and counts.
    void startRefreshTimer(int intervalMs = kRefreshMs);
    QTimer *refreshTimer() const { return m_refreshTimer; }
    // Locking the application disables every tile.
    void setTilesDisabled(bool disabled);

    HomeTbuttonWidget *controlPanel() const { return m_mainWidget; }
    QList<int> managePages() const { return m_manageTiles.keys(); }
    zqclienthometoolbutton *manageTile(int pageId) const { return m_manageTiles.value(pageId); }
    bool isCloudLoggedIn() const { return m_cloudLoggedIn; }

signals:
    void openPageRequest(int pageId);
    // The cloud row's button while no cloud account is logged in: the main window offers the switch-user login.
    void switchUserRequest();

public slots:
    void openPage(int id);
    void infoUpdate();
    void OnUserChangeResponse();
    void setCloudStatus(bool loggedIn);
    void onCloudLoginClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void updateUserToolTip();
    void queueUserToolTip();
    static void clearLayout(QLayout *layout);

    HomeTbuttonWidget *m_mainWidget = nullptr;
    zqclientbasewidget *m_subWidget = nullptr;
    QVBoxLayout *m_layout1 = nullptr;
    QLayout *m_timeRow = nullptr;
    zqclientbaseframe *m_frameOverview = nullptr;
    zqclientbaseframe *m_frameLogin = nullptr;
    zqclientbaselabel *m_labOverview = nullptr;
    zqclientbaselabel *m_labTime = nullptr;
    zqclientbaselabel *m_labUser = nullptr;
    zqclienticonpushbtn *m_btnLogin = nullptr;
    zqhomepagedevinfowidget *m_devCount = nullptr;
    zqhomepagedevinfowidget *m_devOnline = nullptr;
    zqhomepagedevinfowidget *m_devOffline = nullptr;
    zqhomepagedevinfowidget *m_channelCount = nullptr;
    zqhomepagedevinfowidget *m_channelOnline = nullptr;
    zqhomepagedevinfowidget *m_channelOffline = nullptr;
    zqclientbasewidget *m_rightWidget = nullptr;
    QVBoxLayout *m_rightLayout = nullptr;
    QMap<int, zqclienthometoolbutton *> m_manageTiles;
    bool m_cloudLoggedIn = false;
    bool m_tilesDisabled = false;
    QTimer *m_refreshTimer = nullptr;
};
