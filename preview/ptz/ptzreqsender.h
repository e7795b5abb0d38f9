#pragma once

#include "ptzrequests.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class DeviceIteminfo;
class zqchanneldata;
class zqdevthread;
struct HikPresetRecord;
struct PtzParamVer2;
struct PtzPresetInfo;

// The sending half of the control bar manager's PTZ slots: each operation takes the selected channel (the
// manager has checked its PTZ right), picks the road by the device and sends. What the pages show of the
// outcome comes back as signals. Lives on the GUI thread; the adapter's PTZ calls, which wait for the device,
// run on the device work thread when one is set, and their outcome comes back in the order they were made.
class PtzReqSender : public QObject
{
    Q_OBJECT
public:
    // Relays a device-API request of a cloud device; true when it was sent.
    using CloudRelay = std::function<bool(DeviceIteminfo &, const ptzreq::HttpRequest &)>;

    explicit PtzReqSender(QObject *parent = nullptr);
    ~PtzReqSender() override;

    void setCloudRelay(CloudRelay relay) { m_cloudRelay = std::move(relay); }
    // Without a running work thread the adapter is called on the GUI thread.
    void setWorkThread(zqdevthread *thread);

    static ptzreq::Road roadOf(const DeviceIteminfo &device);
    static QString channelName(const zqchanneldata &channel);
    // Device-API road; false when nothing was sent (no HTTP object, or a cloud device without a relay).
    bool sendPtzHttp(DeviceIteminfo &device, const ptzreq::HttpRequest &request);
    // Each returns whether a request left (or, on the adapter road, was handed to the adapter).
    // page: the PTZ page shown last; lens: the lens page's values, read on that page only.
    bool ptzNormalRes(zqchanneldata *channel, int type, bool start, int speed, const QString &cmd, int page,
                      const ptzreq::LensValues &lens = ptzreq::LensValues());
    bool ptzNormalResVer2(zqchanneldata *channel, const PtzParamVer2 &param);
    bool ptzPresetRes(zqchanneldata *channel, int row, int type, int time, int speed, int token, const QString &name);
    bool ptzPresetResVer2(zqchanneldata *channel, int row, int type, int time, int speed, const QString &name);
    bool ptzCruiseRes(zqchanneldata *channel, int intervals, bool start, int speed);
    bool ptzUtcProtocol(zqchanneldata *channel, int type, const QString &utc);
    bool queryRange(zqchanneldata *channel);
    bool queryPtzState(zqchanneldata *channel, int command);
    bool queryProgress(zqchanneldata *channel);

    // Preset lists of Hikvision and ONVIF devices on the adapter road.
    bool queryDevicePresets(DeviceIteminfo &device, int channelNo, QList<PtzPresetInfo> &list, int &maxPresets);
    bool changehikPresetInfo(zqchanneldata *channel, int token, const QString &name);
    const QVector<HikPresetRecord> &hikPresets() const { return m_hikPresets; }

signals:
    // A message of the language table for the pop-up.
    void message(int text, bool success);
    // The classic page marks or unmarks a preset row, or takes every dwell time again.
    void presetMarked(int row, bool set);
    void presetTimesChanged(const QMap<int, int> &times);
    // An operation the manager writes to the operation log.
    void operationDone(zqchanneldata *channel);

private:
    bool sendForChannel(zqchanneldata *channel, const ptzreq::HttpRequest &request);
    // done gets the adapter's result on the GUI thread, unless this object is gone by then.
    void callAdapter(DeviceIteminfo &device, const QByteArray &text, std::function<void(int)> done);
    static bool shortDwell();
    // The outcome of a movement, lens or cruise command on the adapter road.
    void adapterAnswered(zqchanneldata *channel, int result, bool start);

    CloudRelay m_cloudRelay;
    QPointer<zqdevthread> m_workThread;
    QVector<HikPresetRecord> m_hikPresets;
};
