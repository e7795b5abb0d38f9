// The control bar's PTZ requests and the handling of their answers: bodies and adapter texts over the road
// and page matrix, answers good and bad, preset bookkeeping and lists, and both roads against virtual devices.
#include "sdkwrapper.h"
#include "zqnettestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "ptzcontrolwidgetver2.h"
#include "ptzpresetbook.h"
#include "ptzreqanswers.h"
#include "ptzreqsender.h"
#include "ptzreqtypes.h"
#include "ptzrequests.h"
#include "zqchanneldata.h"
#include "zqclientbasecombobox.h"
#include "zqclientsvgpushbtn.h"
#include "zqdatabase.h"
#include "zqdevsession.h"
#include "zqdevthread.h"
#include "zqhttptestkit.h"
#include "zqloginmode.h"
#include "zqmediadevicebed.h"
#include "zqtesthome.h"
#include "zqtreenodehost.h"
// The cloud and consumer PTZ pages and their relayed requests.
#include "cloudptzrequests.h"
#include "presetcruisemodel.h"
#include "previewvideoframe.h"
#include "zqclientslider.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudmanage.h"
#include "zqcloudptzwidget.h"
#include "zqcloudsim.h"
#include "zqconsumptzwidget.h"
#include "zqcontrolbarmanager.h"
#include "zqcurrentuser.h"
#include "zqdialogbase.h"
#include "zqturnptzbutton.h"
#include "zquser.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QUuid>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstring>
#include <functional>

using namespace ptzreq;

Q_DECLARE_METATYPE(ptzreq::HttpRequest)
Q_DECLARE_METATYPE(cloudptzreq::Request)
Q_DECLARE_METATYPE(zqcloudsim::Packing)

namespace {

using deviceHost = zqTestDeviceHost;

QJsonObject parse(const QByteArray &text) { return QJsonDocument::fromJson(text).object(); }

QJsonObject lensKeys(int speed, int zs = 1, int zl = 50, int fs = 1, int fl = 50)
{
    return QJsonObject{{"speed", speed}, {"zoom_step", zs}, {"zoom_slider", zl}, {"focus_step", fs}, {"focus_slider", fl}};
}

QJsonObject merged(QJsonObject a, const QJsonObject &b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

PtzParamVer2 ver2(const QString &cmd, int speed = 30)
{
    PtzParamVer2 p;
    p.cmd = cmd;
    p.speed = speed;
    return p;
}

// The actions of an answer as one line, for the tables.
QString describe(const AnswerActions &a)
{
    QStringList s;
    if (a.text)
        s << QStringLiteral("text %1%2").arg(a.text).arg(a.textSuccess ? "+" : "");
    if (a.showReason)
        s << QStringLiteral("reason '%1'").arg(a.reason);
    if (a.disablePage)
        s << "disable";
    if (a.presetCruising)
        s << "cruising";
    if (a.lensError)
        s << "lensError";
    if (a.lensData)
        s << "lensData";
    if (a.progressAnswered)
        s << "progressAnswered";
    if (a.queryProgress)
        s << "queryProgress";
    if (a.queryState)
        s << "queryState";
    if (a.ver2State)
        s << "ver2State";
    if (a.logOperation)
        s << "log";
    if (a.openRange)
        s << "openRange";
    if (a.storeRange)
        s << QStringLiteral("range %1x%2").arg(a.rangeX).arg(a.rangeY);
    if (a.preset.kind != PresetMark::None)
        s << QStringLiteral("%1 row %2%3")
                 .arg(a.preset.kind == PresetMark::Set ? "set" : "cleared")
                 .arg(a.preset.row)
                 .arg(a.preset.timesChanged ? " times" : "");
    return s.join(", ");
}

QJsonObject presetEcho(const char *cmd, int number, int time)
{
    return QJsonObject{{"data", QJsonObject{{"cmd", cmd}, {"preset_point_index", number}, {"preset_point_time", time}}}};
}

HikPresetRecord hikRecord(int number, const QByteArray &name)
{
    HikPresetRecord r;
    std::memset(&r, 0xA5, sizeof r);
    r.number[0] = uchar(number & 0xFF);
    r.number[1] = uchar(number >> 8);
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name.constData(), size_t(qMin(name.size(), 32)));
    return r;
}

const QString kCloudEmail = QStringLiteral("ptz@example.org");
const QString kCloudPassword = QStringLiteral("Pan-Tilt-Zoom-9");
const QString kCloudDid = QStringLiteral("ZQCLOUD-PTZ-0001");

// The capabilities of a camera with every group, its speed range min to max.
QJsonObject fullCapabilities(int min = 1, int max = 8)
{
    return QJsonObject{
        {"ptz_operation",
         QJsonObject{{"items", QJsonObject{{"ptz_direction_control", QJsonObject{}},
                                           {"zoom_minus_add", QJsonObject{}},
                                           {"focus_minus_add", QJsonObject{}},
                                           {"iris_minus_add", QJsonObject{}}}}}},
        {"more_operation", QJsonObject{{"items", QJsonObject{{"speed", QJsonObject{{"min", min}, {"max", max}}}}}}},
        {"preset_point_operation",
         QJsonObject{{"items", QJsonObject{{"preset_point_obj", QJsonObject{{"items", QJsonArray{QJsonObject{}}}}}}}}}};
}

// A device answer for a channel name.
QJsonObject channelAnswer(const QString &name, const QJsonValue &entry, const QString &result = "success")
{
    return QJsonObject{{"result", result}, {"data", QJsonObject{{"channel_info", QJsonObject{{name, entry}}}}}};
}

QJsonObject setBody(const QString &name, const QJsonObject &entry)
{
    return QJsonObject{{"version", "1.0"}, {"data", QJsonObject{{"channel_info", QJsonObject{{name, entry}}}}}};
}

int g_replies = 0;
void countReply(QObject *receiver, const QJsonObject &, const QJsonDocument &, const QString &, const QJsonObject &,
                const QString &)
{
    if (receiver)
        ++g_replies;
}

// Counts the Show events of the object it filters.
struct ShowCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

} // namespace

class tst_ptzrequests : public QObject
{
    Q_OBJECT

    deviceHost host;
    std::unique_ptr<zqHttpTestBed> bed;
    QString m_token, m_cookie;
    zqMediaDeviceBed m_media;
    DeviceIteminfo *m_camera = nullptr;
    DeviceIteminfo m_apiDevice;
    zqchanneldata m_apiChannel;

    // A camera of the cloud account, selected in a window of a control bar manager with both cloud pages.
    QTemporaryDir m_cloudDir;
    zqcloudsim m_cloud;
    DeviceIteminfo m_cloudDevice;
    zqchanneldata m_cloudChannel;
    QWidget m_wallStandIn;
    VideoControlBarManager *m_manager = nullptr;
    PreviewVideoFrame *m_cloudFrame = nullptr;
    zqcloudptzwidget *m_cloudPage = nullptr;
    zqconsumptzwidget *m_consumerPage = nullptr;
    ShowCounter m_shows;

    QString cloudName() const { return m_cloudDevice.getDefaultChnName(0); }
    static zqcloudmanage *cloud() { return zqcloudmanage::getInstance(); }

    void setUpCloud()
    {
        auto admin = std::make_shared<zquser>();
        admin->id = 1;
        admin->type = 0;
        admin->rightId = 1;
        admin->name = QStringLiteral("admin");
        zqCurrentUser::set(admin);

        QString error;
        QVERIFY2(m_cloud.start(m_cloudDir.path(), &error), qPrintable(error));
        m_cloud.configureClient();
        m_cloud.addAccount(kCloudEmail, kCloudPassword);
        cloud()->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"), QStringLiteral("a06"));
        QSignalSpy login(cloud(), &zqcloudmanage::sendcloudloginstatussig);
        cloud()->AuthByPassword(kCloudEmail, kCloudPassword, QString(), QString(), QStringLiteral("desk"), 30);
        QTRY_VERIFY_WITH_TIMEOUT(cloud()->isLoggedIn(), 30000);

        m_cloudDevice.m_id = 73;
        m_cloudDevice.m_factoryType = DeviceIteminfo::kCloudSdk;
        m_cloudDevice.m_did = kCloudDid;
        m_cloudDevice.m_devType = DeviceIteminfo::DevIpc;
        m_cloudDevice.m_channelNum = 2;
        host.devices.insert(73, &m_cloudDevice);
        m_cloudChannel.m_deviceId = 73;
        m_cloudChannel.m_channelNo = 0;
        QVERIFY(!cloudName().isEmpty());

        m_manager = new VideoControlBarManager(&m_wallStandIn);
        m_cloudFrame = new PreviewVideoFrame(&m_wallStandIn);
        m_cloudFrame->setChannel(&m_cloudChannel);
        m_manager->setCurrentFrame(m_cloudFrame);
        m_cloudPage = qobject_cast<zqcloudptzwidget *>(m_manager->cloudPtzPanel());
        m_consumerPage = qobject_cast<zqconsumptzwidget *>(m_manager->consumerPtzPanel());
        QVERIFY(m_cloudPage && m_consumerPage);
        // Attached again, as a later caller might: still one request per action.
        m_manager->attachCloudPtzPages(m_consumerPage, m_cloudPage);
        m_manager->ptzDialog()->installEventFilter(&m_shows);
    }

    // Runs action, which relays count requests, then a marker query; returns what the loopback cloud received, once
    // every answer to it is back.
    QList<zqcloudsim::request> relayedBy(const std::function<void()> &action, int count)
    {
        m_cloud.clearReceived();
        QSignalSpy infos(cloud(), &zqcloudmanage::sendcloudinfosig);
        action();
        m_manager->queryCloudPtz(&m_cloudDevice, &m_cloudChannel, cloudptzreq::QuerySettings);
        m_cloud.waitForRequests(zqcloudmanage::kDevNormalPath, count + 1);
        const QList<zqcloudsim::request> out = m_cloud.received();
        const auto answered = [&] {
            QSet<QString> ids;
            for (const QList<QVariant> &args : qAsConst(infos))
                ids.insert(args.at(3).toJsonObject().value("msg_id").toString());
            for (const zqcloudsim::request &r : out) {
                if (!ids.contains(r.body.value("msg_id").toString()))
                    return false;
            }
            return true;
        };
        QDeadlineTimer deadline(30000);
        while (!answered() && !deadline.hasExpired())
            QTest::qWait(10);
        return out;
    }

    // Presses and waits for the answer of what the press relayed.
    void pressAndDrain(const std::function<void()> &press)
    {
        QSignalSpy infos(cloud(), &zqcloudmanage::sendcloudinfosig);
        press();
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), 1, 30000);
        m_cloud.clearReceived();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QJsonObject>();
        qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
        qRegisterMetaType<zqchanneldata *>();
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        QVERIFY(bed->apiLogin(0, m_token, m_cookie));
        m_apiDevice.m_id = 71;
        m_apiDevice.m_address = QStringLiteral("127.0.0.1");
        m_apiDevice.m_webPort = quint16(bed->port(0).toInt());
        m_apiDevice.m_protocol = DeviceIteminfo::ProtocolHttp;
        m_apiDevice.m_devType = DeviceIteminfo::DevIpc;
        m_apiDevice.m_user = QStringLiteral("admin");
        m_apiDevice.m_password = QStringLiteral("admin123");
        m_apiDevice.m_token = m_token;
        m_apiDevice.m_cookie = m_cookie;
        zqdevsession::instance()->ensureHttp(m_apiDevice);
        host.devices.insert(71, &m_apiDevice);
        m_apiChannel.m_deviceId = 71;
        m_apiChannel.m_channelNo = 0;

        // An IP camera on its media port.
        std::string error;
        QVERIFY2(m_media.start(zqTestDevice("ipc", 1), 72, &error), error.c_str());
        m_camera = m_media.device.get();
        host.devices.insert(72, m_camera);
        QVERIFY(m_media.login(1));
        m_camera->m_channels.first()->m_deviceId = 72;

        setUpCloud();
    }
    void cleanupTestCase()
    {
        QVERIFY(m_media.stop());
        cloud()->shutdownCloud();
        m_cloud.stop();
        host.devices.clear();
        zqCurrentUser::clear();
    }

    void roads_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("adapter");
        QTest::newRow("http") << 0 << false << false;
        QTest::newRow("https") << 1 << false << false;
        QTest::newRow("media port") << 2 << false << true;
        QTest::newRow("cloud on the media port") << 2 << true << false;
        QTest::newRow("cloud over http") << 0 << true << false;
    }
    void roads()
    {
        QFETCH(int, protocol);
        QFETCH(bool, cloud);
        QFETCH(bool, adapter);
        QCOMPARE(roadFor(protocol, cloud) == Road::Adapter, adapter);
    }

    // Bodies of the device API: path, command number and "data", over the pages and flags that choose them.
    void apiBodies_data()
    {
        QTest::addColumn<HttpRequest>("request");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("command");
        QTest::addColumn<QJsonObject>("data");
        const QString ch = QStringLiteral("CH1");
        const QJsonObject head{{"channel", ch}};
        const LensValues lens{2, 60, 3, 70};
        const QString control = kControlPath;
        auto add = [&](const char *name, const HttpRequest &r, const QString &path, int command, const QJsonObject &d) {
            QTest::newRow(name) << r << path << command << merged(head, d);
        };
        add("lens page zoom press", normalRequest(ch, "Ptz_Cmd_ZoomAdd", true, 40, PageLens, lens), control, 127,
            merged(lensKeys(40, 2, 60, 3, 70), {{"cmd", "Ptz_Cmd_ZoomAdd"}, {"state", "Start"}}));
        add("lens page zoom release", normalRequest(ch, "Ptz_Cmd_ZoomAdd", false, 40, PageLens, lens), control, 128,
            merged(lensKeys(40, 2, 60, 3, 70), {{"cmd", "Ptz_Cmd_ZoomAdd"}, {"state", "Stop"}}));
        add("lens page slider", normalRequest(ch, "Ptz_Zoom_Position", true, 40, PageLens, lens), control, 130,
            merged(lensKeys(40, 2, 60, 3, 70), {{"cmd", "Ptz_Zoom_Position"}}));
        add("lens page refresh", normalRequest(ch, "Ptz_Btn_Refresh", true, 40, PageLens, lens), control, 253,
            merged(lensKeys(40, 2, 60, 3, 70), {{"cmd", "Ptz_Btn_Refresh"}}));
        add("lens page other word: an answer nobody reads", normalRequest(ch, "Ptz_Cmd_Up", true, 40, PageLens, lens),
            control, CmdUnread, merged(lensKeys(40, 2, 60, 3, 70), {{"cmd", "Ptz_Cmd_Up"}, {"state", "Start"}}));
        add("version 2 page zoom: lens defaults", normalRequest(ch, "Ptz_Cmd_ZoomAdd", true, 40, PageVer2, lens),
            control, 98, merged(lensKeys(40), {{"cmd", "Ptz_Cmd_ZoomAdd"}, {"state", "Start"}}));
        add("classic reset", normalRequest(ch, "Ptz_QuickUse_PtzReset", true, 40, PageClassic), control, 186,
            merged(lensKeys(40), {{"cmd", "Ptz_QuickUse_PtzReset"}}));
        add("device speed above 100", normalRequest(ch, "Ptz_Cmd_Left", false, 200, PageClassic), control, 98,
            merged(lensKeys(200), {{"cmd", "Ptz_Cmd_Left"}, {"state", "Stop"}}));

        PtzParamVer2 rect = ver2("Ptz_QuickUse_3DPosition");
        rect.rect = QRect(QPoint(10, 20), QPoint(110, 220));
        rect.rectDirection = 2;
        add("3D direction 2", ver2Request(ch, rect), control, 98,
            {{"cmd", "Ptz_QuickUse_3DPosition"}, {"state", "Stop"}, {"x1", 110}, {"x2", 10}, {"y1", 220}, {"y2", 20}});
        rect.rectDirection = 1;
        add("3D direction 1", ver2Request(ch, rect), control, 98,
            {{"cmd", "Ptz_QuickUse_3DPosition"}, {"state", "Stop"}, {"x1", 10}, {"x2", 110}, {"y1", 220}, {"y2", 20}});
        rect.rectDirection = 7;
        add("3D unknown direction", ver2Request(ch, rect), control, 98, {{"cmd", "Ptz_QuickUse_3DPosition"}, {"state", "Stop"}});
        PtzParamVer2 line = ver2("Ptz_LineScan_Save");
        line.lineScanSpeed = "middle";
        add("line scan", ver2Request(ch, line), control, 98,
            merged(lensKeys(30), {{"cmd", "Ptz_LineScan_Save"}, {"line_scan_speed", "middle"}}));
        PtzParamVer2 pattern = ver2("Ptz_Pattern_Delete");
        pattern.patternScanNumber = 2;
        add("pattern", ver2Request(ch, pattern), control, 98,
            merged(lensKeys(30), {{"cmd", "Ptz_Pattern_Delete"}, {"pattern_scan_number", 2}}));
        PtzParamVer2 tour = ver2("Ptz_Tour_Start");
        tour.traceNumber = 1;
        tour.traceInterval = 9;
        tour.tracePresetPoints = QJsonArray{QJsonArray{1, 2}};
        add("tour start", ver2Request(ch, tour), control, 98,
            merged(lensKeys(30), {{"cmd", "Ptz_Tour_Start"}, {"trace_number", 1}, {"trace_interval", 9},
                                  {"trace_preset_point", QJsonArray{QJsonArray{1, 2}}}}));
        tour.cmd = "Ptz_Tour_Stop";
        add("tour stop", ver2Request(ch, tour), control, 98,
            merged(lensKeys(30), {{"cmd", "Ptz_Tour_Stop"}, {"trace_number", 1}}));
        PtzParamVer2 watch = ver2("Ptz_WatchMode_Save");
        watch.watchModeTime = 30;
        watch.watchModeMode = "Mode_Watch_Point";
        watch.watchModeNum = "3";
        const QJsonObject watchKeys = merged(lensKeys(30), {{"cmd", "Ptz_WatchMode_Save"}, {"watch_mode_time", 30}});
        add("watch point", ver2Request(ch, watch), control, 98,
            merged(watchKeys, {{"watch_mode_mode", "Mode_Watch_Point"}, {"watch_mode_num", 3}}));
        watch.watchModeNum = "x";
        add("watch point not a number", ver2Request(ch, watch), control, 98,
            merged(watchKeys, {{"watch_mode_mode", "Mode_Watch_Point"}, {"watch_mode_num", 0}}));
        watch.watchModeMode = "Mode_Line_Scan";
        watch.watchModeNum = "high";
        add("watch line scan", ver2Request(ch, watch), control, 98,
            merged(watchKeys, {{"watch_mode_mode", "Mode_Line_Scan"}, {"watch_mode_num", "high"}}));
        watch.watchModeMode = "Mode_Default_Cruise";
        add("watch default cruise", ver2Request(ch, watch), control, 98,
            merged(watchKeys, {{"watch_mode_mode", "Mode_Default_Cruise"}}));
        add("auto calibration", ver2Request(ch, ver2("Ptz_Cmd_AutoCalibration", 50)), control, 98,
            merged(lensKeys(50), {{"cmd", "Ptz_Cmd_AutoCalibration"}, {"state", "Start"}}));
        add("unknown version 2 word", ver2Request(ch, ver2("Ptz_Other")), control, 98, {{"cmd", "Ptz_Other"}});

        add("classic preset set, time 0", presetRequest(ch, 4, OpPresetSet, dwellTime(0, false), 20), control, 98,
            merged(lensKeys(20), {{"cmd", "Ptz_Cmd_AddPreset"}, {"preset_point_index", 5}, {"preset_point_time", 15}}));
        add("classic preset call, short dwell", presetRequest(ch, 0, OpPresetCall, dwellTime(0, true), 20), control, 98,
            merged(lensKeys(20), {{"cmd", "Ptz_Cmd_CallPreset"}, {"preset_point_index", 1}, {"preset_point_time", 3}}));
        add("version 2 preset rename", presetVer2Request(ch, 2, OpPresetRename, 8, 20, "Door"), control, 186,
            merged(lensKeys(20), {{"cmd", "Ptz_PresetPoint_ChangeName"}, {"preset_point_no", 3},
                                  {"preset_point_name", "Door"}, {"preset_point_time", 8}}));
        add("cruise", cruiseRequest(ch, true, 25), control, 98,
            merged(lensKeys(25), {{"cmd", "Ptz_Cmd_Cruise"}, {"state", "Start"}}));
        add("coaxial up", utcRequest(ch, 1, "COAX2"), control, 98, {{"utc_cmd", "Coax_Cmd_Up"}, {"utc_protocol", "COAX2"}});
        add("range", rangeQuery(ch), kRangePath, 97, {});
        add("lens state", stateQuery(ch, CmdLensState), kGetPath, 252, {});
        add("version 2 state", stateQuery(ch, CmdStateVer2), kGetPath, 185, {});
        add("progress", progressQuery(ch), kProgressPath, 126, {});
    }
    void apiBodies()
    {
        QFETCH(HttpRequest, request);
        QFETCH(QString, path);
        QFETCH(int, command);
        QFETCH(QJsonObject, data);
        QCOMPARE(request.path, path);
        QCOMPARE(request.command, command);
        QCOMPARE(request.body.value("version").toString(), QStringLiteral("1.0"));
        QCOMPARE(request.body.value("data").toObject(), data);
    }

    void nothingSent()
    {
        QVERIFY(!presetRequest("CH1", 0, 26, 5, 5).isValid());
        QVERIFY(!presetVer2Request("CH1", 0, 26, 5, 5, "x").isValid());
        QVERIFY(!utcRequest("CH1", 2, "COAX1").isValid());
    }

    void adapterTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("move right") << normalAdapterText(2, 3, true, 40)
                                    << QJsonObject{{"ptz type", "normal"}, {"channel", 2}, {"operation", "right"},
                                                   {"flag", "start"}, {"speed", 40}};
        QTest::newRow("type 17 still sends") << normalAdapterText(0, 17, false, 5)
                                             << QJsonObject{{"ptz type", "normal"}, {"channel", 0}, {"operation", ""},
                                                            {"flag", "stop"}, {"speed", 5}};
        QTest::newRow("preset call keeps the default dwell")
            << presetAdapterText(1, 4, OpPresetCall, 7, QString::fromUtf8("Tür"), adapterPresetDwell(OpPresetCall, 40, false))
            << QJsonObject{{"ptz type", "preset"}, {"channel", 1}, {"operation", "call"}, {"index", 4},
                           {"token", 7}, {"name", QString::fromUtf8("Tür")}, {"time", 15}};
        QTest::newRow("preset set") << presetAdapterText(0, 0, OpPresetSet, 0, "A", adapterPresetDwell(OpPresetSet, 0, true))
                                    << QJsonObject{{"ptz type", "preset"}, {"channel", 0}, {"operation", "set"},
                                                   {"index", 0}, {"token", 0}, {"name", "A"}, {"time", 3}};
        PtzPresetBook book;
        book.count = 2;
        book.numbers = {3, 1};
        QTest::newRow("camera cruise") << cruiseAdapterText(0, true, 6, 15, true, book)
                                       << QJsonObject{{"ptz type", "ptzcruise"}, {"flag", "start"}, {"channel", 0},
                                                      {"line speed", 6}, {"time", 15}, {"no", 1},
                                                      {"Ppsarray", QJsonArray{3, 1}}, {"PpCount", 2}};
        QTest::newRow("recorder cruise") << cruiseAdapterText(3, false, 6, 15, false, book)
                                         << QJsonObject{{"ptz type", "cruise"}, {"flag", "stop"}, {"channel", 3},
                                                        {"line speed", 6}, {"time", 15}, {"no", 1}};
        QTest::newRow("preset list") << presetListQuery(2)
                                     << QJsonObject{{"channel", 2}, {"flag", 0}, {"type", "PTZPreset"}};
        QTest::newRow("focus set") << afJsonText(1, 2, 3, 4)
                                   << QJsonObject{{"data", QJsonObject{{"Channel", QJsonArray{QJsonObject{
                                                      {"Channel", 1}, {"FocusMode", 2}, {"PowerMode", 3}, {"TDNAF", 4}}}}}},
                                                  {"msgType", "setAfocusInfo"}};
    }
    void adapterTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QJsonObject, expected);
        QVERIFY(!text.contains('\n'));
        QVERIFY(!text.contains(".0"));  // integers stay integers
        QCOMPARE(parse(text), expected);
    }

    // What an answer asks of the manager. Page 1 is the classic page, 2 the version 2 page.
    void answers_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("res");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("actions");
        const QJsonObject ok{{"result", "success"}, {"data", QJsonObject{{"zoom", 1}}}};
        const QJsonObject failed{{"result", "failed"}, {"reason", "busy now"}};
        const QJsonObject noRight{{"result", "failed"}, {"reason", "no permission"}, {"error_code", "no_permission"}};
        const QJsonObject cruising{{"result", "failed"}, {"error_code", "preset_point_cruising"}};
        auto echo = [](QJsonObject a, const char *cmd) {
            a.insert("vmssendobj", QJsonObject{{"data", QJsonObject{{"cmd", cmd}}}});
            return a;
        };
        QTest::newRow("cruising, any command") << 252 << cruising << 0 << 1 << "text 3207";
        QTest::newRow("cruising on the version 2 page") << 186 << cruising << 0 << 2 << "text 3207, cruising";
        QTest::newRow("tour saved") << 98 << echo(ok, "Ptz_Tour_Save") << 0 << 2 << "text 222+";
        QTest::newRow("tour save refused") << 98 << echo(failed, "Ptz_Tour_Save") << 0 << 2 << "reason 'busy now'";
        QTest::newRow("tour save, transport failed") << 98 << echo(ok, "Ptz_Tour_Save") << 2 << 2 << "";
        QTest::newRow("pattern deleted") << 98 << echo(ok, "Ptz_Pattern_Delete") << 0 << 2 << "text 1307+";
        QTest::newRow("control without permission") << 98 << echo(noRight, "Ptz_Cmd_Up") << 0 << 1 << "text 1972, disable";
        QTest::newRow("calibration busy")
            << 98 << echo(QJsonObject{{"result", "failed"}, {"reason", "data_saving_busy"}}, "Ptz_Cmd_AutoCalibration") << 0
            << 2 << "text 3982";
        QTest::newRow("calibration failed")
            << 98 << echo(QJsonObject{{"result", "failed"}, {"reason", "operater faild"}}, "Ptz_Cmd_AutoCalibration") << 0
            << 2 << "text 2506";
        QTest::newRow("calibration, other reason")
            << 98 << echo(QJsonObject{{"result", "failed"}, {"reason", "x"}}, "Ptz_Cmd_AutoCalibration") << 0 << 2 << "";
        QTest::newRow("preset refused") << 98 << echo(failed, "Ptz_Cmd_AddPreset") << 0 << 1 << "reason 'busy now'";
        QTest::newRow("lens state") << 252 << ok << 0 << 0 << "lensData, queryProgress, log";
        QTest::newRow("lens state failed") << 252 << failed << 0 << 0 << "lensError, queryProgress, log";
        QTest::newRow("progress") << 126 << ok << 0 << 0 << "lensData, progressAnswered, queryProgress, log";
        QTest::newRow("progress without permission")
            << 126 << noRight << 0 << 0 << "disable, lensError, progressAnswered, log";
        QTest::newRow("lens start failed: nothing") << 127 << failed << 0 << 0 << "";
        QTest::newRow("lens stop failed") << 128 << failed << 0 << 0 << "lensError";
        QTest::newRow("lens position") << 130 << ok << 0 << 0 << "lensData";
        QTest::newRow("lens position failed") << 129 << failed << 1 << 0 << "lensError";
        QTest::newRow("version 2 state") << 185 << ok << 0 << 2 << "ver2State";
        QTest::newRow("version 2 state refused, empty reason")
            << 185 << QJsonObject{{"result", "failed"}} << 0 << 2 << "reason ''";
        QTest::newRow("version 2 state, transport failed") << 185 << QJsonObject() << 2 << 2 << "";
        QTest::newRow("version 2 preset") << 186 << ok << 0 << 2 << "queryState";
        QTest::newRow("version 2 preset refused") << 186 << failed << 0 << 2 << "reason 'busy now'";
        QTest::newRow("version 2 preset, no permission") << 186 << noRight << 0 << 2 << "text 1972, disable";
        QTest::newRow("refresh answer unread") << 253 << failed << 0 << 0 << "";
        const QString longReason(5000, QLatin1Char('r'));
        QTest::newRow("reason bounded")
            << 186 << QJsonObject{{"result", "failed"}, {"reason", longReason}} << 0 << 2
            << QStringLiteral("reason '%1'").arg(longReason.left(kMaxReasonLength));
    }
    void answers()
    {
        QFETCH(int, command);
        QFETCH(QJsonObject, answer);
        QFETCH(int, res);
        QFETCH(int, page);
        QFETCH(QString, actions);
        AnswerContext ctx;
        ctx.page = page;
        ctx.hasChannel = true;
        ctx.channelName = "CH1";
        QCOMPARE(describe(routeAnswer(command, answer, res, ctx)), actions);
    }

    void rangeAnswers_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<QString>("actions");
        const QJsonObject x{{"min", 0}, {"max", 3600}};
        const QJsonObject y{{"min", -900}, {"max", 900}};
        QTest::newRow("spans") << QJsonObject{{"channel", "CH1"}, {"x1", x}, {"y1", y}} << false << "range 3600x1800";
        QTest::newRow("opening") << QJsonObject{{"channel", "CH1"}, {"x1", x}, {"y1", y}} << true << "openRange";
        QTest::newRow("other channel, opening") << QJsonObject{{"channel", "CH2"}, {"x1", x}} << true << "";
        QTest::newRow("no y1") << QJsonObject{{"channel", "CH1"}, {"x1", x}} << false << "";
        QTest::newRow("oversize span")
            << QJsonObject{{"channel", "CH1"}, {"x1", QJsonObject{{"min", -2e9}, {"max", 2e9}}}, {"y1", y}} << false << "";
        QTest::newRow("text values")
            << QJsonObject{{"channel", "CH1"}, {"x1", QJsonObject{{"min", "0"}, {"max", "9"}}}, {"y1", y}} << false << "";
        QTest::newRow("fractional") << QJsonObject{{"channel", "CH1"}, {"x1", QJsonObject{{"min", 0}, {"max", 9.5}}}, {"y1", y}}
                                    << false << "";
        QTest::newRow("empty span") << QJsonObject{{"channel", "CH1"}, {"x1", QJsonObject{{"min", 5}, {"max", 5}}}, {"y1", y}}
                                    << false << "";
    }
    void rangeAnswers()
    {
        QFETCH(QJsonObject, data);
        QFETCH(bool, opening);
        QFETCH(QString, actions);
        AnswerContext ctx;
        ctx.hasChannel = true;
        ctx.channelName = "CH1";
        ctx.opening = opening;
        QCOMPARE(describe(routeAnswer(CmdRange, QJsonObject{{"result", "success"}, {"data", data}}, 0, ctx)), actions);
    }

    // 3D positioning aims nowhere until the device has told its range.
    void positioningWaitsForRange()
    {
        QRect scaled;
        QVERIFY(!scale3DRect(QRect(10, 10, 20, 20), 320, 180, 0, 0, scaled));
        QVERIFY(!scale3DRect(QRect(10, 10, 20, 20), 0, 180, 3600, 1800, scaled));
        QVERIFY(scale3DRect(QRect(QPoint(32, 18), QPoint(160, 90)), 320, 180, 3600, 1800, scaled));
        QCOMPARE(scaled, QRect(QPoint(360, 180), QPoint(1800, 900)));
    }

    void spans_data()
    {
        QTest::addColumn<QJsonObject>("span");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("def");
        QTest::newRow("plain") << QJsonObject{{"min", 1}, {"max", 60}, {"default_value", 15}} << true << 1 << 60 << 15;
        QTest::newRow("huge: clamped items") << QJsonObject{{"min", 1}, {"max", 2e9}} << true << 1 << kMaxSpanItems << 1;
        QTest::newRow("default outside") << QJsonObject{{"min", 5}, {"max", 9}, {"default_value", 50}} << true << 5 << 9 << 9;
        QTest::newRow("reversed") << QJsonObject{{"min", 9}, {"max", 5}} << false << 0 << 0 << 0;
        QTest::newRow("texts") << QJsonObject{{"min", "1"}, {"max", "5"}} << false << 0 << 0 << 0;
        QTest::newRow("missing") << QJsonObject{{"max", 5}} << false << 0 << 0 << 0;
    }
    void spans()
    {
        QFETCH(QJsonObject, span);
        QFETCH(bool, valid);
        const Span s = readSpan(span);
        QCOMPARE(s.valid, valid);
        if (!valid)
            return;
        QTEST(s.min, "min");
        QTEST(s.max, "max");
        QTEST(s.defaultValue, "def");
    }

    // The limit of an IP camera stops new presets only.
    void presetLimit_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("ipc");
        QTest::addColumn<int>("verdict");
        QTest::newRow("new preset on a full camera") << int(OpPresetSet) << 40 << true << int(PresetVerdict::Refuse);
        QTest::newRow("moving a preset it holds") << int(OpPresetSet) << 4 << true << int(PresetVerdict::Send);
        QTest::newRow("clear") << int(OpPresetClear) << 4 << true << int(PresetVerdict::Send);
        QTest::newRow("call") << int(OpPresetCall) << 4 << true << int(PresetVerdict::Send);
        QTest::newRow("recorder") << int(OpPresetSet) << 40 << false << int(PresetVerdict::Send);
        QTest::newRow("clear all") << 26 << 0 << true << int(PresetVerdict::Ignore);
        QTest::newRow("negative row") << int(OpPresetCall) << -1 << false << int(PresetVerdict::Ignore);
    }
    void presetLimit()
    {
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(bool, ipc);
        PtzPresetBook book;
        for (int n = 1; n <= kIpcPresetLimit; ++n)
            bookPresetSet(book, n, 15);
        QCOMPARE(book.count, kIpcPresetLimit);
        QTEST(int(presetVerdict(type, row, ipc, book)), "verdict");
    }

    // The classic page's bookkeeping follows the device's confirmation, on the classic page only.
    void presetAnswers()
    {
        PtzPresetBook book;
        AnswerContext ctx;
        ctx.page = PageClassic;
        ctx.hasChannel = true;
        ctx.book = &book;
        QJsonObject ok{{"result", "success"}};
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_AddPreset", 7, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QStringLiteral("set row 6"));
        QCOMPARE(book.numbers, QList<int>{7});
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_AddPreset", 7, 20));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QStringLiteral("set row 6 times"));
        QCOMPARE(book.count, 1);
        QCOMPARE(book.times.value(7), 20);
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_ClearPreset", 3, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QString());
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_CallPreset", 7, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QString());
        QJsonObject refused{{"result", "failed"}};
        refused.insert("vmssendobj", presetEcho("Ptz_Cmd_ClearPreset", 7, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, refused, 0, ctx)), QString());
        QCOMPARE(book.count, 1);
        ctx.page = PageVer2;
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_AddPreset", 9, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QString());
        ctx.page = PageClassic;
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_ClearPreset", 7, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QStringLiteral("cleared row 6"));
        QCOMPARE(book.count, 0);
        QVERIFY(book.numbers.isEmpty() && book.times.isEmpty());
        ok.insert("vmssendobj", QJsonObject{{"data", QJsonObject{{"cmd", "Ptz_Cmd_AddPreset"}, {"preset_point_index", "7"}}}});
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QString());
        ctx.hasChannel = false;
        ok.insert("vmssendobj", presetEcho("Ptz_Cmd_AddPreset", 7, 15));
        QCOMPARE(describe(routeAnswer(CmdControl, ok, 0, ctx)), QString());
        QCOMPARE(book.count, 0);
    }

    void onvifPresets()
    {
        QList<PtzPresetInfo> list;
        int max = -1;
        QByteArray buffer(500, '\0');
        const QByteArray json = R"({"data":{"presets":[{"name":"Gate","token":"t1"},{"name":5,"token":"t2"}],"max presets":64}})";
        buffer.replace(0, json.size(), json);
        QVERIFY(parseOnvifPresets(buffer, list, max));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("Gate"));
        QCOMPARE(list.at(0).token, QStringLiteral("t1"));
        QCOMPARE(list.at(1).name, QString());
        QCOMPARE(max, 64);
        QVERIFY(parseOnvifPresets(R"({"data":{"presets":[]}})", list, max));
        QCOMPARE(max, 0);
        QVERIFY(list.isEmpty());
        list.append(PtzPresetInfo());
        QVERIFY(!parseOnvifPresets("<html>", list, max));
        QCOMPARE(list.size(), 1);
        QVERIFY(parseOnvifPresets(R"({"data":{"max presets":1e12}})", list, max));
        QCOMPARE(max, kMaxPresetList);
    }

    void hikPresets()
    {
        QByteArray buffer(kHikListBuffer, '\0');
        const HikPresetRecord full = hikRecord(1, QByteArray(32, 'N'));
        const HikPresetRecord utf8 = hikRecord(2, QString::fromUtf8("Tor Süd").toUtf8());
        const HikPresetRecord gbk = hikRecord(300, QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8("大门")));
        std::memcpy(buffer.data(), &full, sizeof full);
        std::memcpy(buffer.data() + 104, &utf8, sizeof utf8);
        std::memcpy(buffer.data() + 104 * 299, &gbk, sizeof gbk);
        QVector<HikPresetRecord> records;
        QList<PtzPresetInfo> list;
        QVERIFY(parseHikPresets(buffer, records, list));
        QCOMPARE(list.size(), kHikRecordCount);
        QCOMPARE(list.at(0).name, QString(32, 'N'));
        QCOMPARE(list.at(0).token, QStringLiteral("1"));
        QCOMPARE(list.at(1).name, QString::fromUtf8("Tor Süd"));
        QCOMPARE(list.at(299).name, QString::fromUtf8("大门"));
        QCOMPARE(list.at(299).token, QStringLiteral("300"));
        // A short buffer reads as zeros beyond its end.
        QVERIFY(parseHikPresets(buffer.left(104), records, list));
        QCOMPARE(list.at(1).token, QStringLiteral("0"));

        QVERIFY(parseHikPresets(buffer, records, list));
        QByteArray record;
        QVERIFY(!renameHikPreset(records, 77, "x", record));
        QVERIFY(record.isEmpty());
        QVERIFY(renameHikPreset(records, 2, QString(40, 'a'), record));
        QCOMPARE(record.size(), 104);
        QCOMPARE(record.mid(8, 32), QByteArray(32, 'a'));
        QCOMPARE(record.left(8), QByteArray::fromHex("a5a5a5a50200a5a5"));
        QCOMPARE(record.mid(40), QByteArray(64, char(0xA5)));
        // 31 ASCII bytes and a two-byte letter: cut before the letter, not inside it.
        QVERIFY(renameHikPreset(records, 2, QString(31, 'b') + QString::fromUtf8("ü"), record));
        QCOMPARE(record.mid(8, 32), QByteArray(31, 'b') + QByteArray(1, '\0'));
        QCOMPARE(hikPresetName(records.at(1)), QString(31, 'b'));
    }

    void focusAnswer()
    {
        QCOMPARE(afSetResult(R"({"msgType":"setAfocusInfo","data":{"result":"success"}})"), 1);
        QCOMPARE(afSetResult(R"({"msgType":"setAfocusInfo","data":{"result":"failed"}})"), 0);
        QCOMPARE(afSetResult(R"({"msgType":"setAfocusInfo","data":{}})"), -1);
        QCOMPARE(afSetResult(R"({"msgType":"other","data":{"result":"success"}})"), -1);
        QCOMPARE(afSetResult("not json"), -1);
    }

    // Over HTTP: the range, a move, a preset set, call and clear confirmed by the device, and a refusal.
    void deviceApiRoad()
    {
        zqdevsimdevice *device = bed->device(0);
        device->clearApiRequests();
        PtzReqSender sender;
        QSignalSpy answers(&m_apiDevice, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        AnswerContext ctx;
        ctx.page = PageClassic;
        ctx.hasChannel = true;
        ctx.channelName = PtzReqSender::channelName(m_apiChannel);
        ctx.book = &m_apiChannel.m_presetBook;
        QCOMPARE(ctx.channelName, QStringLiteral("CH1"));
        auto next = [&](int command) -> AnswerActions {
            const int at = answers.size();
            if (!QTest::qWaitFor([&] { return answers.size() > at; }, 10000))
                return AnswerActions();
            const QList<QVariant> a = answers.at(at);
            if (a.at(0).toInt() != command)
                qWarning("answer of command %d, not %d", a.at(0).toInt(), command);
            return routeAnswer(a.at(0).toInt(), a.at(1).toJsonObject(), a.at(2).toInt(), ctx);
        };

        QVERIFY(sender.queryRange(&m_apiChannel));
        QCOMPARE(describe(next(CmdRange)), QStringLiteral("range 3600x1800"));

        QVERIFY(sender.ptzNormalRes(&m_apiChannel, 1, true, 60, "Ptz_Cmd_Up", PageClassic));
        QCOMPARE(describe(next(CmdControl)), QString());
        QVERIFY(sender.ptzNormalRes(&m_apiChannel, 1, false, 60, "Ptz_Cmd_Up", PageClassic));
        QCOMPARE(describe(next(CmdControl)), QString());
        const auto log = device->log();
        QVERIFY(std::find(log.begin(), log.end(), "api ptz ch=CH1 cmd=Ptz_Cmd_Up state=Start") != log.end());
        QVERIFY(std::find(log.begin(), log.end(), "api ptz ch=CH1 cmd=Ptz_Cmd_Up state=Stop") != log.end());

        QSignalSpy logged(&sender, &PtzReqSender::operationDone);
        QVERIFY(sender.ptzPresetRes(&m_apiChannel, 4, OpPresetSet, 0, 50, 0, QString()));
        QCOMPARE(m_apiChannel.m_presetBook.count, 0);  // not before the device confirms
        QCOMPARE(describe(next(CmdControl)), QStringLiteral("set row 4"));
        QCOMPARE(m_apiChannel.m_presetBook.numbers, QList<int>{5});
        QCOMPARE(m_apiChannel.m_presetBook.times.value(5), 15);
        QVERIFY(sender.queryPtzState(&m_apiChannel, CmdStateVer2));
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 5, 10000);
        QCOMPARE(answers.last().at(1).toJsonObject().value("data").toObject().value("preset_point").toArray(),
                 QJsonArray{5});
        QVERIFY(sender.ptzPresetRes(&m_apiChannel, 4, OpPresetCall, 0, 50, 0, QString()));
        QCOMPARE(describe(next(CmdControl)), QString());

        // A refusal leaves the bookkeeping as it was and says why.
        zqdevsimhttpfault cruising = zqdevsimhttpfault::refusal("failed", "cruising");
        cruising.errorCode = "preset_point_cruising";
        cruising.count = 1;
        device->setHttpFault(kControlPath, cruising);
        QVERIFY(sender.ptzPresetRes(&m_apiChannel, 4, OpPresetClear, 0, 50, 0, QString()));
        QCOMPARE(describe(next(CmdControl)), QStringLiteral("text 3207"));
        QCOMPARE(m_apiChannel.m_presetBook.count, 1);

        QVERIFY(sender.ptzPresetRes(&m_apiChannel, 4, OpPresetClear, 0, 50, 0, QString()));
        QCOMPARE(describe(next(CmdControl)), QStringLiteral("cleared row 4"));
        QCOMPARE(m_apiChannel.m_presetBook.count, 0);
        QCOMPARE(logged.size(), 4);

        // A 3D rectangle scaled to the range the device told, and a coaxial command.
        PtzParamVer2 aim = ver2("Ptz_3DPosition");
        QVERIFY(scale3DRect(QRect(QPoint(32, 18), QPoint(160, 90)), 320, 180, 3600, 1800, aim.rect));
        QVERIFY(sender.ptzNormalResVer2(&m_apiChannel, aim));
        QCOMPARE(describe(next(CmdControl)), QString());
        QVERIFY(sender.ptzUtcProtocol(&m_apiChannel, 5, "COAX1"));
        QCOMPARE(describe(next(CmdControl)), QString());
        const auto aimed = device->apiRequests(kControlPath);
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(aimed.at(aimed.size() - 2).body))
                     .object().value("data").toObject().value("x2").toInt(), 1800);
        const auto after = device->log();
        QVERIFY(std::find(after.begin(), after.end(), "api ptz ch=CH1 cmd=Coax_Cmd_Menu") != after.end());

        zqdevsimhttpfault denied = zqdevsimhttpfault::refusal("failed", "no permission");
        denied.count = 1;
        device->setHttpFault(kProgressPath, denied);
        ctx.page = PageLens;
        QVERIFY(sender.queryProgress(&m_apiChannel));
        QCOMPARE(describe(next(CmdProgress)), QStringLiteral("lensError, progressAnswered, queryProgress, log"));
        QVERIFY(sender.queryProgress(&m_apiChannel));
        QCOMPARE(describe(next(CmdProgress)), QStringLiteral("lensData, progressAnswered, queryProgress, log"));
        device->clearHttpFaults();
    }

    // The version 2 panel filled from the device's range and state; its trace, pattern and line-scan commands
    // reach the device, which refuses a trace out of its range, and the next state shows what was taken.
    void ver2PanelAgainstDevice()
    {
        PtzReqSender sender;
        QSignalSpy answers(&m_apiDevice, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
        auto next = [&answers](int command) -> QJsonObject {
            const int at = answers.size();
            if (!QTest::qWaitFor([&] { return answers.size() > at; }, 10000) || answers.at(at).at(0).toInt() != command)
                return QJsonObject();
            return answers.at(at).at(1).toJsonObject();
        };
        const auto data = [](const QJsonObject &answer) { return answer.value("data").toObject(); };
        const auto success = [](const QJsonObject &answer) { return answer.value("result").toString() == "success"; };
        PTZControlWidgetVer2 panel;
        QList<PtzParamVer2> sent;
        connect(&panel, &PTZControlWidgetVer2::ptzNormalCtrlVer2, this, [&](PtzParamVer2 *p) {
            sent << *p;
            QVERIFY(sender.ptzNormalResVer2(&m_apiChannel, *p));
        });
        QVERIFY(sender.queryRange(&m_apiChannel));
        panel.setPtzRange(data(next(CmdRange)), &m_apiChannel);
        QCOMPARE(panel.rangeX(), 3600);
        QCOMPARE(panel.combo("comboxSpeedLc")->count(), 3);
        QVERIFY(sender.queryPtzState(&m_apiChannel, CmdStateVer2));
        panel.setPtzState(data(next(CmdStateVer2)));
        QCOMPARE(panel.combo("comboxTrackTour")->count(), 4);
        QCOMPARE(panel.combo("comboxTrackPs")->count(), 4);
        QCOMPARE(panel.combo("comboxTimeIntervalTour")->currentText(), QStringLiteral("15s"));
        QVERIFY(!panel.button("btn_LineScanCruise")->isEnabled());

        panel.combo("comboxTrackTour")->setCurrentIndex(1);
        panel.button("btn_addPreset")->click();
        panel.button("btn_TourSave")->click();
        QVERIFY(success(next(CmdControl)));
        panel.combo("comboxTrackPs")->setCurrentIndex(2);
        panel.button("btn_PatternScanRecord")->click();
        QVERIFY(success(next(CmdControl)));
        panel.button("btn_PatternScanRecord")->click();
        QVERIFY(success(next(CmdControl)));
        panel.button("btn_LineScanSet")->click();
        QVERIFY(success(next(CmdControl)));
        panel.button("btn_LineScanSet")->click();
        QVERIFY(success(next(CmdControl)));
        QCOMPARE(sent.size(), 5);

        PtzParamVer2 beyond = sent.first();
        beyond.traceNumber = 9;
        QVERIFY(sender.ptzNormalResVer2(&m_apiChannel, beyond));
        QCOMPARE(next(CmdControl).value("result").toString(), QStringLiteral("illegal_param"));

        PTZControlWidgetVer2 again;
        QVERIFY(sender.queryRange(&m_apiChannel));
        again.setPtzRange(data(next(CmdRange)), &m_apiChannel);
        QVERIFY(sender.queryPtzState(&m_apiChannel, CmdStateVer2));
        again.setPtzState(data(next(CmdStateVer2)));
        QCOMPARE(again.traces(), (QJsonArray{QJsonArray(), QJsonArray{1}, QJsonArray(), QJsonArray()}));
        QVERIFY(again.patternRecorded(2) && !again.patternRecorded(1));
        QVERIFY(again.button("btn_LineScanCruise")->isEnabled());
    }

    // Over the camera's media port: a move, a preset set, call and clear, a refusal, and the camera's cruise.
    void adapterRoad()
    {
        zqchanneldata *channel = m_camera->m_channels.first();
        m_camera->m_devType = DeviceIteminfo::DevIpc;
        QCOMPARE(PtzReqSender::roadOf(*m_camera), Road::Adapter);
        zqdevsimdevice *device = m_media.sim->device(0);
        PtzReqSender sender;
        QSignalSpy messages(&sender, &PtzReqSender::message);
        QSignalSpy marks(&sender, &PtzReqSender::presetMarked);
        QSignalSpy times(&sender, &PtzReqSender::presetTimesChanged);
        auto logged = [&](const std::string &line) {
            const auto log = device->log();
            return std::find(log.begin(), log.end(), line) != log.end();
        };

        // Without a work thread the call is made at once.
        QVERIFY(sender.ptzNormalRes(channel, 3, true, 40, "Ptz_Cmd_Right", PageClassic));
        QVERIFY(logged("ptz op=4 ch=0 values=0,40,0,0"));
        sender.setWorkThread(m_media.thread);

        QVERIFY(sender.ptzPresetRes(channel, 4, OpPresetSet, 0, 40, 0, "Gate"));
        QTRY_COMPARE_WITH_TIMEOUT(marks.size(), 1, 10000);
        QVERIFY(logged("ptz op=91 ch=0 values=5,15,0,0"));
        QCOMPARE(channel->m_presetBook.numbers, QList<int>{5});
        QCOMPARE(marks.last(), (QList<QVariant>{4, true}));
        QVERIFY(sender.ptzPresetRes(channel, 4, OpPresetSet, 30, 40, 0, "Gate"));
        QTRY_COMPARE_WITH_TIMEOUT(times.size(), 1, 10000);
        QCOMPARE(channel->m_presetBook.times.value(5), 30);
        QCOMPARE(channel->m_presetBook.count, 1);

        QVERIFY(sender.ptzPresetRes(channel, 1, OpPresetCall, 99, 40, 0, "Gate"));
        QTRY_VERIFY_WITH_TIMEOUT(logged("ptz op=93 ch=0 values=2,15,0,0"), 10000);

        // The device refuses a set: nothing is booked or marked, and the user is told.
        device->refusePtz(91);
        QVERIFY(sender.ptzPresetRes(channel, 8, OpPresetSet, 0, 40, 0, "Yard"));
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QCOMPARE(messages.last().at(0).toInt(), int(TextNoRight));
        QCOMPARE(channel->m_presetBook.count, 1);
        QCOMPARE(marks.size(), 2);
        device->refusePtz(0);

        QVERIFY(sender.ptzCruiseRes(channel, 15, true, 6));
        QTRY_VERIFY_WITH_TIMEOUT(logged("ptz op=54 ch=0 values=1,0,0,0"), 10000);

        // An answer that comes after its sender is gone changes nothing; the next sender's answer comes after it.
        auto gone = std::make_unique<PtzReqSender>();
        gone->setWorkThread(m_media.thread);
        QVERIFY(gone->ptzPresetRes(channel, 9, OpPresetSet, 0, 40, 0, "Late"));
        gone.reset();
        QVERIFY(sender.ptzPresetRes(channel, 4, OpPresetClear, 0, 40, 0, "Gate"));
        QTRY_COMPARE_WITH_TIMEOUT(marks.last(), (QList<QVariant>{4, false}), 10000);
        QVERIFY(logged("ptz op=91 ch=0 values=10,15,0,0"));
        QVERIFY(logged("ptz op=92 ch=0 values=5,15,0,0"));
        QCOMPARE(channel->m_presetBook.count, 0);

        // The version 2 page reaches only devices of the JSON API.
        QVERIFY(!sender.ptzNormalResVer2(channel, ver2("Ptz_Cmd_AutoCalibration")));
        QCOMPARE(messages.size(), 1);
    }

    // The codes of the cloud and consumer pages as relayed bodies; codes without a word send nothing.
    void cloudBodies_data()
    {
        QTest::addColumn<cloudptzreq::Request>("request");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("entry");
        using namespace cloudptzreq;
        const QString ch = QStringLiteral("CH1");
        const QString set = kSetPath;
        QTest::newRow("zoom in press") << lensRequest(ch, 10, true) << set
                                       << QJsonObject{{"control_command", "cmd_zoom_add"}, {"state", "Start"}};
        QTest::newRow("focus near release") << lensRequest(ch, 12, false) << set
                                            << QJsonObject{{"control_command", "cmd_focus_minus"}, {"state", "Stop"}};
        QTest::newRow("iris close") << lensRequest(ch, 15, true) << set
                                    << QJsonObject{{"control_command", "cmd_iris_minus"}, {"state", "Start"}};
        QTest::newRow("auto focus has no word") << lensRequest(ch, 19, true) << QString() << QJsonObject();
        QTest::newRow("rename row 2") << presetRequest(ch, 2, 23, 6, "Door") << set
                                      << QJsonObject{{"control_command", "preset_point_change_name"},
                                                     {"preset_point_no", 3}, {"preset_point_name", "Door"}, {"speed", 6}};
        QTest::newRow("call row 0") << presetRequest(ch, 0, 18, 1, "Gate") << set
                                    << QJsonObject{{"control_command", "cmd_call_preset"}, {"preset_point_no", 1},
                                                   {"preset_point_name", "Gate"}, {"speed", 1}};
        QTest::newRow("clear all has no word") << presetRequest(ch, 0, 26, 1, "") << QString() << QJsonObject();
        QTest::newRow("turn right at speed 7") << turnRequest(ch, 2, true, 7) << set
                                               << QJsonObject{{"control_command", "continued_turn_right"}, {"speed", 7}};
        QTest::newRow("consumer turn left: no speed") << turnRequest(ch, 4, true, -1) << set
                                                      << QJsonObject{{"control_command", "continued_turn_left"}};
        QTest::newRow("stop of direction 0") << turnRequest(ch, 0, false, -1) << set
                                             << QJsonObject{{"control_command", "continued_turn_stop"}};
        QTest::newRow("start of direction 0") << turnRequest(ch, 0, true, -1) << QString() << QJsonObject();
        QTest::newRow("start of direction 5") << turnRequest(ch, 5, true, 3) << QString() << QJsonObject();
        QTest::newRow("go to position 0") << keepWatchRequest(ch, 1, 0) << QString(kKeepWatchPath)
                                          << QJsonObject{{"command", "go_to_position"}, {"index", 0}};
        QTest::newRow("set position 0") << keepWatchRequest(ch, 0, 0) << QString(kKeepWatchPath)
                                        << QJsonObject{{"command", "set_position"}, {"index", 0}};
        QTest::newRow("keep watch 2") << keepWatchRequest(ch, 2, 0) << QString() << QJsonObject();
        QTest::newRow("no channel name") << lensRequest(QString(), 10, true) << QString() << QJsonObject();
    }
    void cloudBodies()
    {
        QFETCH(cloudptzreq::Request, request);
        QFETCH(QString, path);
        QFETCH(QJsonObject, entry);
        QCOMPARE(request.path, path);
        if (!path.isEmpty())
            QCOMPARE(request.body, setBody("CH1", entry));
    }

    void cloudQueries()
    {
        using namespace cloudptzreq;
        const QJsonObject body{{"version", "1.0"}, {"data", QJsonObject{{"channel", "CH2"}}}};
        QCOMPARE(queryRequest("CH2", QueryRange).path, QString(cloudptzreq::kRangePath));
        QCOMPARE(queryRequest("CH2", QueryRange).body, body);
        QCOMPARE(queryRequest("CH2", QuerySettings).path, QString(cloudptzreq::kGetPath));
        QVERIFY(!queryRequest("CH2", 2).isValid());
        QVERIFY(!queryRequest(QString(), QueryRange).isValid());
    }

    // What the pages' actions send through the cloud session, as the loopback cloud receives it.
    void cloudRelay_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("entry");
        const QString set = cloudptzreq::kSetPath;
        const QString keep = cloudptzreq::kKeepWatchPath;
        QTest::newRow("zoom in clicked on the cloud page")
            << 0 << 2 << set << QJsonObject{{"control_command", "cmd_zoom_add"}, {"state", "Start"}};
        QTest::newRow("zoom in held, pointer leaves")
            << 1 << 1 << set << QJsonObject{{"control_command", "cmd_zoom_add"}, {"state", "Stop"}};
        QTest::newRow("cloud turntable up with a speed range")
            << 2 << 2 << set << QJsonObject{{"control_command", "continued_turn_up"}, {"speed", 33}};
        QTest::newRow("consumer turntable right: no speed")
            << 3 << 2 << set << QJsonObject{{"control_command", "continued_turn_right"}};
        QTest::newRow("consumer turntable hidden while held")
            << 4 << 1 << set << QJsonObject{{"control_command", "continued_turn_stop"}};
        QTest::newRow("rename row 2") << 5 << 1 << set
                                      << QJsonObject{{"control_command", "preset_point_change_name"},
                                                     {"preset_point_no", 3}, {"preset_point_name", "Door"},
                                                     {"speed", 33}};
        QTest::newRow("go to position") << 6 << 1 << keep << QJsonObject{{"command", "go_to_position"}, {"index", 0}};
        QTest::newRow("set position") << 7 << 1 << keep << QJsonObject{{"command", "set_position"}, {"index", 0}};
        QTest::newRow("turn start without direction") << 8 << 0 << QString() << QJsonObject();
        QTest::newRow("no account: refused") << 9 << 0 << QString() << QJsonObject();
        QTest::newRow("device without cloud id") << 10 << 0 << QString() << QJsonObject();
    }
    void cloudRelay()
    {
        QFETCH(int, action);
        QFETCH(int, count);
        QFETCH(QString, path);
        QFETCH(QJsonObject, entry);
        zqcloudptzwidget *page = m_cloudPage;
        zqclientsvgpushbtn *zoomIn = page->lensButton(zqcloudptzwidget::ZoomIn);
        zqturnptzbutton *consumerTurn = m_consumerPage->turntable();
        page->speedSlider()->setRange(1, 100);
        page->speedSlider()->setValue(33, true);
        const QString did = m_cloudDevice.m_did;
        const auto requests = relayedBy([&] {
            switch (action) {
            case 0:
                QTest::mouseClick(zoomIn, Qt::LeftButton);
                break;
            case 1: {
                pressAndDrain([&] { QTest::mousePress(zoomIn, Qt::LeftButton); });
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(zoomIn, &leave);
                break;
            }
            case 2:
                page->applyPtzRange(fullCapabilities(1, 100), &m_cloudChannel);
                page->speedSlider()->setValue(33, true);
                QTest::mouseClick(page->turntable(), Qt::LeftButton, Qt::NoModifier, QPoint(76, 20));
                break;
            case 3:
                QTest::mouseClick(consumerTurn, Qt::LeftButton, Qt::NoModifier, QPoint(130, 76));
                break;
            case 4:
                m_manager->ptzStack()->setCurrentIndex(VideoControlBarManager::ConsumerPage);
                m_manager->ptzDialog()->show();
                pressAndDrain([&] { QTest::mousePress(consumerTurn, Qt::LeftButton, Qt::NoModifier, QPoint(20, 76)); });
                m_manager->hidePtzDialog();
                QVERIFY(!consumerTurn->isTurning());
                break;
            case 5:
                page->RenamePresetPoint(2, "Door", 0);
                break;
            case 6:
                QTest::mouseClick(m_consumerPage->gotoPositionButton(), Qt::LeftButton);
                break;
            case 7:
                QTest::mouseClick(m_consumerPage->setPositionButton(), Qt::LeftButton);
                break;
            case 8:
                QVERIFY(!m_manager->ptzConsumeNormalRes(NewDirection_None, true));
                break;
            case 9: {
                const auto admin = zqCurrentUser::user();
                zqCurrentUser::clear();
                QVERIFY(!m_manager->ptzCloudFocusRes(10, true));
                zqCurrentUser::set(admin);
                break;
            }
            case 10:
                m_cloudDevice.m_did.clear();
                QVERIFY(!m_manager->ptzCloudFocusRes(10, true));
                m_cloudDevice.m_did = did;
                break;
            }
        }, count);
        QCOMPARE(requests.size(), count + 1);
        if (path.isEmpty())
            return;
        bool found = false;
        for (const zqcloudsim::request &r : requests) {
            QCOMPARE(r.body.value("did").toString(), did);
            QVERIFY(!r.body.value("msg_id").toString().isEmpty());
            found = found || (r.body.value("url").toString() == path && r.body.value("body").toObject() == setBody(cloudName(), entry));
        }
        QVERIFY2(found, qPrintable(QJsonDocument(entry).toJson(QJsonDocument::Compact)));
    }

    // The capability answer fills and opens the cloud page and asks once for the settings, whatever shape the
    // device gave it.
    void cloudAnswers_data()
    {
        QTest::addColumn<zqcloudsim::Packing>("packing");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("height"); // 0: not opened
        const QString name = QStringLiteral("CH1");
        using P = zqcloudsim::Packing;
        const QString range = cloudptzreq::kRangePath;
        QTest::newRow("every group") << P::Plain << channelAnswer(name, fullCapabilities()) << 578;
        QTest::newRow("gzip-packed") << P::Gzip << channelAnswer(name, fullCapabilities()) << 578;
        QTest::newRow("channel info in items")
            << P::Plain
            << QJsonObject{{"result", "success"},
                           {"data", QJsonObject{{"channel_info", QJsonObject{{"items", QJsonObject{{name, fullCapabilities()}}}}}}}}
            << 578;
        QJsonObject noZoom = fullCapabilities();
        noZoom["ptz_operation"] = QJsonObject{{"items", QJsonObject{{"ptz_direction_control", QJsonObject{}},
                                                                    {"focus_minus_add", QJsonObject{}},
                                                                    {"iris_minus_add", QJsonObject{}}}}};
        QTest::newRow("no zoom") << P::Plain << channelAnswer(name, noZoom) << 554;
        QTest::newRow("nothing reported") << P::Plain << channelAnswer(name, QJsonObject{}) << 40;
        QTest::newRow("items of the entry") << P::Plain << channelAnswer(name, QJsonObject{{"items", noZoom}}) << 554;
        QTest::newRow("the url the answer names is not trusted")
            << P::Raw << QJsonObject{{"url", "/API/Preview/Spotlight/Get"}, {"body", channelAnswer(name, noZoom)}} << 554;
        QTest::newRow("failed") << P::Plain << channelAnswer(name, fullCapabilities(), "not_support") << 0;
        QTest::newRow("no data") << P::Plain << QJsonObject{{"result", "success"}, {"data", QJsonObject{}}} << 0;
        QTest::newRow("data not an object") << P::Plain << QJsonObject{{"result", "success"}, {"data", "x"}} << 0;
        QTest::newRow("empty channel info")
            << P::Plain << QJsonObject{{"result", "success"}, {"data", QJsonObject{{"channel_info", QJsonObject{}}}}} << 0;
        QTest::newRow("another channel only") << P::Plain << channelAnswer("CH2", fullCapabilities()) << 0;
        QTest::newRow("entry null") << P::Plain << channelAnswer(name, QJsonValue::Null) << 0;
        QTest::newRow("entry a number") << P::Plain << channelAnswer(name, 7) << 0;
        QTest::newRow("gzip not base64") << P::Raw << QJsonObject{{"url", range}, {"gzip_body", "%%%not base64%%%"}} << 0;
        QTest::newRow("gzip not gzip") << P::Raw << QJsonObject{{"url", range}, {"gzip_body", "aGVsbG8="}} << 0;
        QTest::newRow("gzip a number") << P::Raw << QJsonObject{{"url", range}, {"gzip_body", 12}} << 0;
        QTest::newRow("neither body") << P::Raw << QJsonObject{{"url", range}} << 0;
        QJsonObject bomb = channelAnswer(name, fullCapabilities());
        bomb.insert("pad", QString(5 << 20, QLatin1Char('a')));
        QTest::newRow("gzip inflating beyond the bound") << P::Gzip << bomb << 0;
        QTest::newRow("result not text")
            << P::Plain << QJsonObject{{"result", true}, {"data", QJsonObject{{"channel_info", QJsonObject{{name, fullCapabilities()}}}}}}
            << 0;
    }
    void cloudAnswers()
    {
        QFETCH(zqcloudsim::Packing, packing);
        QFETCH(QJsonObject, answer);
        QFETCH(int, height);
        // Rows are written for the channel name CH1.
        QCOMPARE(cloudName(), QStringLiteral("CH1"));
        m_cloud.clearScripts();
        m_cloud.clearReceived();
        m_cloud.setDeviceAnswer(cloudptzreq::kRangePath, answer, packing);
        const QJsonObject preset{{"no", 2}, {"name", "Yard"}};
        m_cloud.setDeviceAnswer(cloudptzreq::kGetPath,
                                channelAnswer("CH1", QJsonObject{{"preset_point_operation", QJsonObject{{"preset_point_obj", QJsonArray{preset, preset}}}},
                                                                 {"more_operation", QJsonObject{{"speed", 5}}},
                                                                 {"point_times_use", 95}}),
                                zqcloudsim::Packing::Gzip);
        m_cloudPage->applyPtzSettings(QJsonObject{{"preset_point_operation", QJsonObject{}}});
        QCOMPARE(m_cloudPage->presetModel()->rowCount(), 0);

        m_manager->hidePtzDialog();
        m_shows.count = 0;
        QSignalSpy infos(cloud(), &zqcloudmanage::sendcloudinfosig);
        QVERIFY(m_manager->queryCloudPtz(&m_cloudDevice, &m_cloudChannel, cloudptzreq::QueryRange));
        QTRY_VERIFY_WITH_TIMEOUT(!infos.isEmpty(), 30000);
        if (!height) {
            QCOMPARE(m_shows.count, 0);
            QCOMPARE(m_cloud.count(zqcloudmanage::kDevNormalPath), 1);
            return;
        }
        QCOMPARE(m_shows.count, 1);
        QVERIFY(m_manager->ptzDialog()->isVisible());
        QCOMPARE(m_manager->ptzPage(), int(VideoControlBarManager::CloudPage));
        QCOMPARE(m_manager->ptzStack()->currentWidget(), m_cloudPage);
        QCOMPARE(m_manager->ptzStack()->baseHeight(), double(height));
        // The settings come without opening the page again, asked for once.
        m_manager->hidePtzDialog();
        QTRY_COMPARE_WITH_TIMEOUT(m_cloudPage->presetModel()->rowCount(), 2, 30000);
        QCOMPARE(m_cloudPage->pointUse(), 95);
        QCOMPARE(m_shows.count, 1);
        QVERIFY(!m_manager->ptzDialog()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), 2, 30000);
        QCOMPARE(m_cloud.count(zqcloudmanage::kDevNormalPath), 2);
        if (m_cloudPage->hasSpeed())
            QCOMPARE(m_cloudPage->speedSlider()->value(), 5);
    }

    // Answers that are not for the selected channel's device, or not relayed PTZ answers, change nothing.
    void cloudAnswerFilters_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("did");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("taken");
        const QString range = cloudptzreq::kRangePath;
        QTest::newRow("the selected channel's") << "/zq/dev/normal" << range << kCloudDid << "CH1" << true;
        QTest::newRow("broadcast without request") << "/zq/dev/normal" << range << kCloudDid << QString() << true;
        QTest::newRow("another device") << "/zq/dev/normal" << range << "ZQCLOUD-OTHER" << "CH1" << false;
        QTest::newRow("no device id") << "/zq/dev/normal" << range << QString() << "CH1" << false;
        QTest::newRow("asked for another channel") << "/zq/dev/normal" << range << kCloudDid << "CH2" << false;
        QTest::newRow("another message") << "/zq/usr/sub_dev_state" << range << kCloudDid << "CH1" << false;
        QTest::newRow("not a PTZ url") << "/zq/dev/normal" << "/API/Preview/Mirror/Get" << kCloudDid << "CH1" << false;
        QTest::newRow("PTZ url of another kind") << "/zq/dev/normal" << "/API/Preview/PtzControl/Set" << kCloudDid
                                                 << "CH1" << false;
    }
    void cloudAnswerFilters()
    {
        QFETCH(QString, msg);
        QFETCH(QString, url);
        QFETCH(QString, did);
        QFETCH(QString, asked);
        QFETCH(bool, taken);
        m_manager->hidePtzDialog();
        m_shows.count = 0;
        QSignalSpy infos(cloud(), &zqcloudmanage::sendcloudinfosig);
        const QJsonObject head{{"ret", "ok"}, {"msg", msg}};
        const QJsonDocument body(QJsonObject{{"url", url}, {"body", channelAnswer(cloudName(), fullCapabilities())}});
        QJsonObject request;
        if (!asked.isEmpty())
            request = QJsonObject{{"msg_id", QUuid::createUuid().toString()},
                                  {"body", QJsonObject{{"version", "1.0"}, {"data", QJsonObject{{"channel", asked}}}}}};
        m_manager->RecvPtzCloudInfo(head, body, QString(), request, did);
        QCOMPARE(m_shows.count, taken ? 1 : 0);
        // A second delivery of the same answer is not handled again.
        m_manager->RecvPtzCloudInfo(head, body, QString(), request, did);
        const int opened = taken ? (request.isEmpty() ? 2 : 1) : 0;
        QCOMPARE(m_shows.count, opened);
        // Each opening asked for the settings; their answers are let in before the next case.
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), opened, 30000);
    }

    // The relay hands the callback only a receiver that still exists, and sends nothing without a device id.
    void cloudRelayReceivers()
    {
        auto *receiver = new QObject;
        g_replies = 0;
        QSignalSpy infos(cloud(), &zqcloudmanage::sendcloudinfosig);
        QVERIFY(cloud()->SendDevNormalReq(cloudptzreq::kGetPath, QJsonObject(), kCloudDid, 0, &countReply, receiver) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), 1, 30000);
        QCOMPARE(g_replies, 1);
        QCOMPARE(infos.first().at(0).toJsonObject().value("msg").toString(), zqcloudmanage::kDevNormalPath);
        QVERIFY(cloud()->SendDevNormalReq(cloudptzreq::kGetPath, QJsonObject(), kCloudDid, 0, &countReply, receiver) > 0);
        delete receiver;
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), 2, 30000);
        QCOMPARE(g_replies, 1);
        QVERIFY(cloud()->SendDevNormalReq(cloudptzreq::kGetPath, QJsonObject(), QString(), 0, &countReply, nullptr) < 0);

        // The relayed call carries the account's sign-in: without one the cloud refuses it.
        cloud()->LogoutCloud(false);
        QVERIFY(cloud()->SendDevNormalReq(cloudptzreq::kGetPath, QJsonObject(), kCloudDid, 0, &countReply, nullptr) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), 3, 30000);
        QCOMPARE(infos.last().at(0).toJsonObject().value("ret").toString(), QStringLiteral("e_auth_token"));
        cloud()->AuthByPassword(kCloudEmail, kCloudPassword, QString(), QString(), QStringLiteral("desk"), 30);
        QTRY_VERIFY_WITH_TIMEOUT(cloud()->isLoggedIn(), 30000);
    }
};

ZQ_TEST_MAIN(tst_ptzrequests)
#include "tst_ptzrequests.moc"
