#include "ptzrequests.h"

#include "ptzpresetbook.h"
#include "ptzreqtypes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ptzreq {

const char kRangePath[] = "/API/PreviewChannel/PTZ/Range";
const char kGetPath[] = "/API/PreviewChannel/PTZ/Get";
const char kControlPath[] = "/API/PreviewChannel/PTZ/Control";
const char kProgressPath[] = "/API/PreviewChannel/PTZ/Control/Progress";

namespace {

const QString kChannel = QStringLiteral("channel");
const QString kCmd = QStringLiteral("cmd");
const QString kSpeed = QStringLiteral("speed");
const QString kState = QStringLiteral("state");

QString word(const char *text) { return QString::fromLatin1(text); }

QByteArray compact(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

HttpRequest request(const char *path, const QJsonObject &data, int command)
{
    return HttpRequest{word(path), envelope(data), command};
}

// The four lens keys and the speed that most control bodies carry.
void putLensKeys(QJsonObject &data, int speed, const LensValues &lens = LensValues())
{
    data.insert(kSpeed, speed);
    data.insert(QStringLiteral("zoom_step"), lens.zoomStep);
    data.insert(QStringLiteral("zoom_slider"), lens.zoomSlider);
    data.insert(QStringLiteral("focus_step"), lens.focusStep);
    data.insert(QStringLiteral("focus_slider"), lens.focusSlider);
}

bool oneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (text == QLatin1String(w))
            return true;
    return false;
}

QJsonObject channelOnly(const QString &channelName) { return QJsonObject{{kChannel, channelName}}; }

} // namespace

Road roadFor(int protocol, bool cloudDevice)
{
    constexpr int kMediaPort = 2;
    return protocol == kMediaPort && !cloudDevice ? Road::Adapter : Road::DeviceApi;
}

QJsonObject envelope(const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")}, {QStringLiteral("data"), data}};
}

HttpRequest rangeQuery(const QString &channelName) { return request(kRangePath, channelOnly(channelName), CmdRange); }

HttpRequest stateQuery(const QString &channelName, int command)
{
    return request(kGetPath, channelOnly(channelName), command);
}

HttpRequest progressQuery(const QString &channelName)
{
    return request(kProgressPath, channelOnly(channelName), CmdProgress);
}

HttpRequest normalRequest(const QString &channelName, const QString &cmd, bool start, int speed, int page,
                          const LensValues &lens)
{
    QJsonObject data{{kChannel, channelName}, {kCmd, cmd}};
    putLensKeys(data, speed, page == PageLens ? lens : LensValues());
    if (!oneOf(cmd, {"Ptz_Btn_Refresh", "Ptz_QuickUse_PtzReset", "Ptz_QuickUse_AutoFocus", "Ptz_QuickUse_LensReset",
                     "Ptz_Zoom_Position", "Ptz_Focus_Position"}))
        data.insert(kState, start ? QStringLiteral("Start") : QStringLiteral("Stop"));
    int command = CmdControl;
    if (page != PageLens) {
        if (cmd == QLatin1String("Ptz_QuickUse_PtzReset"))
            command = CmdControlVer2;
    } else if (cmd == QLatin1String("Ptz_Btn_Refresh")) {
        command = CmdLensRefresh;
    } else if (oneOf(cmd, {"Ptz_Cmd_ZoomMinus", "Ptz_Cmd_ZoomAdd", "Ptz_Cmd_FocusMinus", "Ptz_Cmd_FocusAdd"})) {
        command = start ? CmdLensStart : CmdLensStop;
    } else if (oneOf(cmd, {"Ptz_Btn_Default", "Ptz_Btn_AutoFocus", "Ptz_Zoom_Position", "Ptz_Focus_Position"})) {
        command = CmdLensPosition;
    } else {
        // Command 0 would come back as the device-information answer and be read as such.
        command = CmdUnread;
    }
    return request(kControlPath, data, command);
}

QString adapterOperation(int type)
{
    static const char *const kWords[] = {"restore",    "up",         "up right",   "right",     "down right",
                                         "auto scan",  "down",       "down left",  "left",      "up left",
                                         "zoom in",    "zoom out",   "focus near", "focus far", "iris open",
                                         "iris close", "",           "",           "",          "auto focus",
                                         "refresh",    "zoom position", "focus position"};
    if (type < 0 || type >= int(sizeof(kWords) / sizeof(kWords[0])))
        return QString();
    return word(kWords[type]);
}

QByteArray normalAdapterText(int channelNo, int type, bool start, int speed)
{
    return compact(QJsonObject{{QStringLiteral("ptz type"), QStringLiteral("normal")},
                               {kChannel, channelNo},
                               {QStringLiteral("operation"), adapterOperation(type)},
                               {QStringLiteral("flag"), start ? QStringLiteral("start") : QStringLiteral("stop")},
                               {kSpeed, speed}});
}

bool isLineScanCommand(const QString &cmd)
{
    return oneOf(cmd, {"Ptz_LineScan_StartPoint", "Ptz_LineScan_EndPoint", "Ptz_Cmd_LineScanSetSpeed",
                       "Ptz_LineScan_CruiseStart", "Ptz_LineScan_CruiseStop", "Ptz_LineScan_Save"});
}

bool isPatternScanCommand(const QString &cmd)
{
    return oneOf(cmd, {"Ptz_Pattern_CruiseStart", "Ptz_Pattern_CruiseStop", "Ptz_Pattern_RecordStart",
                       "Ptz_Pattern_RecordStop", "Ptz_Pattern_Delete"});
}

HttpRequest ver2Request(const QString &channelName, const PtzParamVer2 &param)
{
    QJsonObject data{{kChannel, channelName}, {kCmd, param.cmd}};
    const QString &cmd = param.cmd;
    if (oneOf(cmd, {"Ptz_QuickUse_3DPosition", "Ptz_QuickUse_ManualHumanTrace", "Ptz_3DPosition"})) {
        data.insert(kState, QStringLiteral("Stop"));
        const QRect &r = param.rect;
        int x1 = r.left(), x2 = r.right(), y1 = r.top(), y2 = r.bottom();
        bool corner = true;
        switch (param.rectDirection) {
        case 0: break;
        case 1: std::swap(y1, y2); break;
        case 2: std::swap(x1, x2); std::swap(y1, y2); break;
        case 3: std::swap(x1, x2); break;
        default: corner = false;
        }
        if (corner) {
            data.insert(QStringLiteral("x1"), x1);
            data.insert(QStringLiteral("x2"), x2);
            data.insert(QStringLiteral("y1"), y1);
            data.insert(QStringLiteral("y2"), y2);
        }
    } else if (isLineScanCommand(cmd)) {
        putLensKeys(data, param.speed);
        data.insert(QStringLiteral("line_scan_speed"), param.lineScanSpeed);
    } else if (isPatternScanCommand(cmd)) {
        putLensKeys(data, param.speed);
        data.insert(QStringLiteral("pattern_scan_number"), param.patternScanNumber);
    } else if (oneOf(cmd, {"Ptz_Tour_Start", "Ptz_Tour_Stop", "Ptz_Tour_Save"})) {
        putLensKeys(data, param.speed);
        data.insert(QStringLiteral("trace_number"), param.traceNumber);
        if (cmd != QLatin1String("Ptz_Tour_Stop")) {
            data.insert(QStringLiteral("trace_interval"), param.traceInterval);
            data.insert(QStringLiteral("trace_preset_point"), param.tracePresetPoints);
        }
    } else if (oneOf(cmd, {"Ptz_WatchMode_CruiseStart", "Ptz_WatchMode_CruiseStop", "Ptz_WatchMode_Save"})) {
        putLensKeys(data, param.speed);
        data.insert(QStringLiteral("watch_mode_mode"), param.watchModeMode);
        data.insert(QStringLiteral("watch_mode_time"), param.watchModeTime);
        if (param.watchModeMode == QLatin1String("Mode_Line_Scan"))
            data.insert(QStringLiteral("watch_mode_num"), param.watchModeNum);
        else if (param.watchModeMode != QLatin1String("Mode_Default_Cruise"))
            data.insert(QStringLiteral("watch_mode_num"), param.watchModeNum.toInt());
    } else if (oneOf(cmd, {"Ptz_QuickUse_WatchModeStart", "Ptz_QuickUse_WatchModeStop"})) {
        putLensKeys(data, param.speed);
    } else if (cmd == QLatin1String("Ptz_Cmd_AutoCalibration")) {
        putLensKeys(data, param.speed);
        data.insert(kState, QStringLiteral("Start"));
    }
    return request(kControlPath, data, CmdControl);
}

int dwellTime(int time, bool shortDwell)
{
    return time != 0 ? time : shortDwell ? kDwellCustomer : kDwellDefault;
}

QString presetWord(int type)
{
    switch (type) {
    case OpPresetSet: return QStringLiteral("Ptz_Cmd_AddPreset");
    case OpPresetClear: return QStringLiteral("Ptz_Cmd_ClearPreset");
    case OpPresetCall: return QStringLiteral("Ptz_Cmd_CallPreset");
    case OpPresetRename: return QStringLiteral("Ptz_PresetPoint_ChangeName");
    case OpCruiseTime: return QStringLiteral("Ptz_Change_CruiseTime");
    default: return QString();
    }
}

HttpRequest presetRequest(const QString &channelName, int row, int type, int time, int speed)
{
    if (type != OpPresetSet && type != OpPresetClear && type != OpPresetCall)
        return HttpRequest();
    QJsonObject data{{kChannel, channelName}, {kCmd, presetWord(type)}};
    putLensKeys(data, speed);
    data.insert(QStringLiteral("preset_point_index"), row + 1);
    data.insert(QStringLiteral("preset_point_time"), time);
    return request(kControlPath, data, CmdControl);
}

int adapterPresetDwell(int type, int time, bool shortDwell)
{
    return type == OpPresetCall ? dwellTime(0, shortDwell) : dwellTime(time, shortDwell);
}

QByteArray presetAdapterText(int channelNo, int row, int type, int token, const QString &name, int time)
{
    const char *operation = type == OpPresetSet ? "set" : type == OpPresetClear ? "clear" : type == OpPresetCall ? "call" : "";
    return compact(QJsonObject{{QStringLiteral("ptz type"), QStringLiteral("preset")},
                               {kChannel, channelNo},
                               {QStringLiteral("operation"), word(operation)},
                               {QStringLiteral("index"), row},
                               {QStringLiteral("token"), token},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("time"), time}});
}

HttpRequest presetVer2Request(const QString &channelName, int row, int type, int time, int speed, const QString &name)
{
    const QString cmd = presetWord(type);
    if (cmd.isEmpty())
        return HttpRequest();
    QJsonObject data{{kChannel, channelName}, {kCmd, cmd}};
    putLensKeys(data, speed);
    data.insert(QStringLiteral("preset_point_no"), row + 1);
    data.insert(QStringLiteral("preset_point_name"), name);
    data.insert(QStringLiteral("preset_point_time"), time);
    return request(kControlPath, data, CmdControlVer2);
}

HttpRequest cruiseRequest(const QString &channelName, bool start, int speed)
{
    QJsonObject data{{kChannel, channelName}, {kCmd, QStringLiteral("Ptz_Cmd_Cruise")}};
    putLensKeys(data, speed);
    data.insert(kState, start ? QStringLiteral("Start") : QStringLiteral("Stop"));
    return request(kControlPath, data, CmdControl);
}

QByteArray cruiseAdapterText(int channelNo, bool start, int speed, int intervals, bool ipc, const PtzPresetBook &book)
{
    QJsonObject text{{QStringLiteral("ptz type"), ipc ? QStringLiteral("ptzcruise") : QStringLiteral("cruise")},
                     {QStringLiteral("flag"), start ? QStringLiteral("start") : QStringLiteral("stop")},
                     {kChannel, channelNo},
                     {QStringLiteral("line speed"), speed},
                     {QStringLiteral("time"), intervals},
                     {QStringLiteral("no"), 1}};
    if (ipc) {
        QJsonArray numbers;
        for (int n : book.numbers)
            numbers.append(n);
        text.insert(QStringLiteral("Ppsarray"), numbers);
        text.insert(QStringLiteral("PpCount"), book.count);
    }
    return compact(text);
}

HttpRequest utcRequest(const QString &channelName, int type, const QString &utc)
{
    const char *cmd = type == 1 ? "Coax_Cmd_Up" : type == 3 ? "Coax_Cmd_Right" : type == 5 ? "Coax_Cmd_Menu"
                    : type == 6 ? "Coax_Cmd_Down" : type == 8 ? "Coax_Cmd_Left" : nullptr;
    if (!cmd)
        return HttpRequest();
    return request(kControlPath,
                   QJsonObject{{kChannel, channelName}, {QStringLiteral("utc_cmd"), word(cmd)},
                               {QStringLiteral("utc_protocol"), utc}},
                   CmdControl);
}

QByteArray presetListQuery(int channelNo)
{
    return compact(QJsonObject{{kChannel, channelNo}, {QStringLiteral("flag"), 0}, {QStringLiteral("type"), QStringLiteral("PTZPreset")}});
}

int presetListBufferSize(int sdkKind)
{
    return sdkKind == kSdkOnvif ? kOnvifListBuffer : sdkKind == kSdkHik ? kHikListBuffer : 0;
}

QByteArray hikPresetSetText(int channelNo)
{
    return compact(QJsonObject{{kChannel, channelNo}, {QStringLiteral("type"), QStringLiteral("PTZPreset")}});
}

QByteArray afHeaderText(int channelNo)
{
    return compact(QJsonObject{{QStringLiteral("message"), kAfMessage}, {QStringLiteral("type"), channelNo},
                               {QStringLiteral("data"), QString()}});
}

QByteArray afJsonText(int channelNo, int afMode, int powerMode, int tdnAf)
{
    const QJsonObject channel{{QStringLiteral("Channel"), channelNo}, {QStringLiteral("FocusMode"), afMode},
                              {QStringLiteral("PowerMode"), powerMode}, {QStringLiteral("TDNAF"), tdnAf}};
    return compact(QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("Channel"), QJsonArray{channel}}}},
                               {QStringLiteral("msgType"), QStringLiteral("setAfocusInfo")}});
}

} // namespace ptzreq
