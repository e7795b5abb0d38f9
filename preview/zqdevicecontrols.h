#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DeviceIteminfo;
class QWidget;
class zqchanneldata;
class zqflexiblewidget;
class zqlightwidget;
class zqvolumewidget;

// The live page's floodlight, red and blue light and siren, and the page's side of the cloud relay: sends each
// request by the road the device takes (cloud relay, media parameter message 715, device HTTP API), keeps the
// light-state record and applies the device's answers to the strip, the level pop-ups and the light panels.
// Lights and siren are device outputs: a request leaves only for a user with the channel's control right.
// Lives on the GUI thread; the media road's answers arrive as posted events to this object.
class zqDeviceControls : public QObject
{
    Q_OBJECT
public:
    using ChannelSource = std::function<zqchanneldata *()>;
    // Asks before the siren sounds; true to go on.
    using Confirm = std::function<bool(QWidget *parent)>;

    static constexpr int kTextNoRight = 1972;
    // Group right of the users who may work device outputs.
    static constexpr int kDeviceControlRight = 4;
    static constexpr int kTextAskSiren = 490;
    static constexpr int kTitleAskSiren = 309;
    // Light-panel customer flag: light clicks on the HTTP road open the deterrence-light panels.
    static constexpr int kCustomerLightPanels = 73;

    explicit zqDeviceControls(QWidget *page);
    ~zqDeviceControls() override;

    void setStrip(zqflexiblewidget *strip);
    // The brightness and siren pop-ups, and the sound pop-up a level pop-up hides.
    void setLevelPopups(zqvolumewidget *light, zqvolumewidget *siren, QWidget *sound);
    void setLightPanels(zqlightwidget *flood, zqlightwidget *redBlue);
    // The page's current channel, and the channel of the video wall's selected window.
    void setChannelSources(ChannelSource current, ChannelSource selected);
    // Replaces the confirmation box (tests); an empty function restores it.
    static void setConfirm(Confirm confirm);
    // The logged-in user may work the channel's device outputs; fails closed, the administrator may always.
    static bool mayControl(const zqchanneldata *channel);

    // Where the light-state record and its flags live: the page's own members once bound, else this object's.
    struct State
    {
        QJsonObject *lightStatus = nullptr;
        bool *lightClickPending = nullptr;
        bool *redBlueClickPending = nullptr;
        bool *floodLightHasValue = nullptr;
        bool *sirenHasValue = nullptr;
        QString *statusChannel = nullptr;
    };
    // Ignored unless every member is set.
    void bindState(const State &state);
    QJsonObject lightStatus() const { return *m_state.lightStatus; }
    bool lightClickPending() const { return *m_state.lightClickPending; }
    bool redBlueClickPending() const { return *m_state.redBlueClickPending; }
    bool floodLightHasValue() const { return *m_state.floodLightHasValue; }
    bool sirenHasValue() const { return *m_state.sirenHasValue; }
    QString statusChannel() const { return *m_state.statusChannel; }

    // Roads. relay: through the cloud session with this object as receiver; false when nothing left.
    bool relay(const QString &path, const QJsonObject &body, const DeviceIteminfo &device);
    bool sendChannelRequest(zqchanneldata *channel, int cmd, QJsonObject body);
    bool queryChannelStatus(zqchanneldata *channel, int cmd);

    // Privacy (3), mirrors (4, 5) and lullaby (6) from the strip: relayed for a cloud device, the privacy cover
    // alone over the HTTP API otherwise.
    void stripMode(int index, bool checked);
    // The mirror states of a channel that has mirrors, asked through the cloud relay.
    void queryMirrors();
    // A window with a channel became the selected one: pop-ups hidden, light states asked again.
    void channelSelected();
    void queryLightStatus();
    void querySirenStatus();

    // Strip buttons 0, 1 and 2 with the button's new state.
    void onFloodLightClicked(bool checked);
    void onBtnRBLightClicked(bool checked);
    void onSirenClicked(bool checked);
    // One handler for the floodlight and the siren that works from the light-state record: switches to the
    // opposite of what the record says.
    void lightOrBuzzerClick(bool siren);
    // The level pop-ups and the light panels.
    void setLightResp(bool bOpen);
    void setLightValueResp(int value);
    void setAudioAlarmResp(bool bOpen);
    void setAudioAlarmValueResp(int value);
    void openLightorRed(bool open, int type);

    // Answers.
    void recHttpResp(int index, const QJsonObject &obj, int res);
    void onLightStatus(const QJsonObject &answer, int res);
    void lightAudioStatusChanged(const DeviceIteminfo *sender, int ch, const QJsonObject &floodlight);
    void OnUpdateFloodLightBtnStaus(const QJsonObject &obj);
    void RecvCloudParamInfo(const QJsonObject &headobj, const QJsonDocument &bodydoc, const QString &code,
                            const QJsonObject &requestObj, const QString &did);
    void RecvCloudInfo(const QJsonObject &headobj, const QJsonDocument &bodydoc, const QString &code,
                       const QJsonObject &requestObj, const QString &did);
    void sendLightParam(const QJsonObject &state);
    // The relay callback of this object's own calls: the answer goes to the receiver while it still is one.
    static void cloudCallback(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                              const QString &code, const QJsonObject &request, const QString &did);

signals:
    // A message of the language table for the pop-up.
    void message(int text, bool success);
    // Answers that belong to other controls of the page.
    void babyModeStatus(const QJsonObject &answer, int result);
    void manualAlarmAnswer(DeviceIteminfo *device, const QJsonObject &answer);

protected:
    void customEvent(QEvent *event) override;

private:
    zqchanneldata *current() const;
    zqchanneldata *selected() const;
    DeviceIteminfo *currentDevice() const;
    QString currentName() const;
    bool confirm();
    // False (and the button set back) when the user may not work the outputs.
    bool allowed(int button, bool checked);
    void setButton(int index, bool checked);
    void placeAbove(QWidget *popup, int button);
    void showLevelPopup(zqvolumewidget *popup, int button, zqvolumewidget *other);
    QJsonObject lightData() const;
    void setLightData(const QJsonObject &data);
    void sendLightSet(const QJsonObject &data);
    void queryLightMessage(DeviceIteminfo &device, int channelNo);
    void lightAnswer(int result, const QByteArray &payload);
    void applySwitches(bool flood, bool redBlue, bool siren);

    QWidget *m_page = nullptr;
    QPointer<zqflexiblewidget> m_strip;
    QPointer<zqvolumewidget> m_pLightValueWidget;
    QPointer<zqvolumewidget> m_pAudioAlarmWidget;
    QPointer<QWidget> m_pVolumeWidget;
    QPointer<zqlightwidget> m_pFloodLightPanel;
    QPointer<zqlightwidget> m_pRedBlueLightPanel;
    ChannelSource m_current;
    ChannelSource m_selected;

    QJsonObject m_lightStatus;
    bool m_bLightClickPending = false;
    bool m_bRedBlueClickPending = false;
    bool m_bFloodLightHasValue = false;
    bool m_bSirenHasValue = false;
    QString m_strStatusChannel;
    State m_state{&m_lightStatus,         &m_bLightClickPending, &m_bRedBlueClickPending,
                  &m_bFloodLightHasValue, &m_bSirenHasValue,     &m_strStatusChannel};
    // The channel the last message 715 query asked for; its answer is dropped once another one is selected.
    QPointer<DeviceIteminfo> m_lightQueryDevice;
    int m_lightQueryChannel = -1;
};
