#pragma once

#include "ptzrequests.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QVector>

#include <functional>

class DeviceIteminfo;
class zqchanneldata;
struct HikPresetRecord;
struct PtzParamVer2;
struct PtzPresetInfo;

// The sending half of the control bar manager's PTZ slots: each operation takes the selected channel (the
// manager has checked its PTZ right), picks the road by the device and sends. What the pages show of the
// outcome comes back as signals. Lives on the GUI thread; the adapter's PTZ calls answer synchronously.
class PtzReqSender : public QObject
{
    Q_OBJECT
public:
    // Relays a device-API request of a cloud device; true when it was sent.
    using CloudRelay = std::function<bool(DeviceIteminfo &, const ptzreq::HttpRequest &)>;

    explicit PtzReqSender(QObject *parent = nullptr);
    ~PtzReqSender() override;

    void setCloudRelay(CloudRelay relay) { m_cloudRelay = std::move(relay); }

    static ptzreq::Road roadOf(const DeviceIteminfo &device);
    static QString channelName(const zqchanneldata &channel);
    // Device-API road; false when nothing was sent (no HTTP object, or a cloud device without a relay).
    bool sendPtzHttp(DeviceIteminfo &device, const ptzreq::HttpRequest &request);
    // Adapter road; ptzreq::kNoAdapter without an adapter.
    static int sendAdapter(DeviceIteminfo &device, const QByteArray &text);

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
    static bool shortDwell();

    CloudRelay m_cloudRelay;
    QVector<HikPresetRecord> m_hikPresets;
};
