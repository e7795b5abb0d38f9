#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct PtzParamVer2;
struct PtzPresetBook;

// The PTZ requests of the control bar: bodies for the device's JSON API and texts for the device adapter.
// Pure functions; the control bar manager picks the channel, checks the right and sends.
namespace ptzreq {

extern const char kRangePath[];
extern const char kGetPath[];
extern const char kControlPath[];
extern const char kProgressPath[];

// Command numbers the device object routes back with the answer.
enum Command {
    CmdUnread = 253,  // words whose answer nobody reads
    CmdRange = 97,
    CmdControl = 98,
    CmdProgress = 126,
    CmdLensStart = 127,
    CmdLensStop = 128,
    CmdLensButton = 129,
    CmdLensPosition = 130,
    CmdStateVer2 = 185,
    CmdControlVer2 = 186,
    CmdLensState = 252,
    CmdLensRefresh = 253
};
// The PTZ page shown last.
enum Page { PageLens = 0, PageClassic = 1, PageVer2 = 2, PageConsumer = 3, PageCloud = 4 };
// Preset operations of the pages.
enum PresetOp { OpPresetSet = 16, OpPresetClear = 17, OpPresetCall = 18, OpPresetRename = 23, OpCruiseTime = 25 };
// How a request reaches the device: its JSON API (cloud devices through the cloud relay) or its adapter.
enum class Road { DeviceApi, Adapter };

constexpr int kTimeoutSeconds = 20;
constexpr int kIpcPresetLimit = 32;
constexpr int kDwellDefault = 15;
constexpr int kDwellCustomer = 3;  // under customer flag 41
constexpr int kCustomerShortDwell = 41;
// Results of the adapter's PTZ call.
constexpr int kAdapterOk = 0;
constexpr int kAdapterRefused = -18;
constexpr int kAdapterBufferSmall = -6;
constexpr int kNoAdapter = -1000;

struct HttpRequest
{
    QString path;
    QJsonObject body;  // {"version": "1.0", "data": {...}}
    int command = 0;
    bool isValid() const { return !path.isEmpty(); }
};

// The lens page's step and slider values; other pages send these defaults.
struct LensValues
{
    int zoomStep = 1;
    int zoomSlider = 50;
    int focusStep = 1;
    int focusSlider = 50;
};

// protocol: 0 HTTP, 1 HTTPS, 2 the media port.
Road roadFor(int protocol, bool cloudDevice);

QJsonObject envelope(const QJsonObject &data);
HttpRequest rangeQuery(const QString &channelName);
HttpRequest stateQuery(const QString &channelName, int command);
HttpRequest progressQuery(const QString &channelName);

// Movement and lens commands.
HttpRequest normalRequest(const QString &channelName, const QString &cmd, bool start, int speed, int page,
                          const LensValues &lens = LensValues());
QString adapterOperation(int type);
QByteArray normalAdapterText(int channelNo, int type, bool start, int speed);

bool isLineScanCommand(const QString &cmd);
bool isPatternScanCommand(const QString &cmd);
HttpRequest ver2Request(const QString &channelName, const PtzParamVer2 &param);

// A dwell time of 0 takes the default.
int dwellTime(int time, bool shortDwell);
QString presetWord(int type);
// Classic page; invalid for operations other than set, clear and call.
HttpRequest presetRequest(const QString &channelName, int row, int type, int time, int speed);
// The adapter road's dwell: a call always takes the default, whatever the page asked.
int adapterPresetDwell(int type, int time, bool shortDwell);
QByteArray presetAdapterText(int channelNo, int row, int type, int token, const QString &name, int time);
// Version 2 page; invalid for unknown operations.
HttpRequest presetVer2Request(const QString &channelName, int row, int type, int time, int speed, const QString &name);

HttpRequest cruiseRequest(const QString &channelName, bool start, int speed);
QByteArray cruiseAdapterText(int channelNo, bool start, int speed, int intervals, bool ipc, const PtzPresetBook &book);

// Coaxial commands; invalid for disc codes without a coaxial word.
HttpRequest utcRequest(const QString &channelName, int type, const QString &utc);

// Preset lists of Hikvision (SDK kind 1) and ONVIF (kind 3) devices.
constexpr int kSdkHik = 1;
constexpr int kSdkOnvif = 3;
constexpr int kOnvifListBuffer = 50000;
constexpr int kHikListBuffer = 31200;
constexpr int kRetryListBuffer = 100000;
QByteArray presetListQuery(int channelNo);
int presetListBufferSize(int sdkKind);
QByteArray hikPresetSetText(int channelNo);

// Focus settings of the lens and classic pages.
constexpr int kAfMessage = 714;
QByteArray afHeaderText(int channelNo);
QByteArray afJsonText(int channelNo, int afMode, int powerMode, int tdnAf);

} // namespace ptzreq
