// The device ability model: loading from login replies and cloud descriptions, the ability queries, channel
// abilities and states from the device's messages, and the own SDK's binary status records.

#include "deviceiteminfo.h"
#include "zqclientconfig.h"
#include "zqdevparamwrap.h"
#include "zqdevparamwrap_records.h"
#include "zqjsonlog.h"
#include "zqloginmode.h"
#include "zqtesthome.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtEndian>

#include <functional>

namespace {

QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray(text), &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text);
    return o;
}

// Login replies as the SDK wrapper and the device API give them.
const char kNvrReply[] = R"({"ProductName":"NP-N408","ChannelNum":8,"AnalogChNum":0,"HighType":1515257856,
  "LowType":260,"AlarmInNum":4,"UiType":7,"PageControl":2048,"PageControl2":4104,"ControlBit":33554436,
  "ControlBit2":130,"ControlBitArray":[192,257,0,2048,268435456],"DualtalkShowTag":0,"TalkMode":4,"AudioNum":2,
  "UserSetRight":528,"RemoteSearchLogFlag":true,"RemoteFtpUpgradeSupport":1,"ISAdmin":1,"PreviewNum":0,
  "GetAlarmChns":1,"Password":"hunter2","Token":"abc"})";
const char kDvrReply[] = R"({"ProductName":"NP-D404","ChannelNum":4,"AnalogChNum":4,"AlarmInNum":16,
  "PageControl":0,"TalkMode":4,"AudioNum":2})";
const char kIpcReply[] = R"({"ProductName":"NP-C100","ChannelNum":1,"AnalogChNum":0,"AlarmInNum":0,"UiType":2,
  "PageControl2":402653248,"ControlBit":4,"DualtalkShowTag":1,"TalkMode":2,"PtzHiddenFlag":true,
  "FishEye":{"isFishEye":1},"autoFocus":{"PTZVersion":2}})";
const char kApiReply[] = R"({"device_type":"NP-C210","ChannelNum":2,"AlarmInNum":17,"support_backward_play":true,
  "support_face_config":true,"support_pir_record":true,"talkback":"half","https_port":443,
  "http_api_version":"1.0","support_record_tag":true})";

QByteArray record(int size)
{
    return QByteArray(size, '\0');
}

void putU32(QByteArray &r, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, r.data() + offset);
}

void putU8(QByteArray &r, int offset, quint8 v)
{
    r[offset] = char(v);
}

void putText(QByteArray &r, int offset, const QByteArray &text)
{
    std::copy(text.begin(), text.end(), r.begin() + offset);
}

} // namespace

class tst_devparamwrap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void initFromLoginReply_data();
    void initFromLoginReply();
    void reloginKeepsRecordsAndRecordState();
    void zeroChannelAndStatusReapplied();
    void replyIsLoggedWithoutSecrets();
    void isCtrlBit_data();
    void isCtrlBit();
    void cloudDescription();
    void channelRights_data();
    void channelRights();
    void queries_data();
    void queries();
    void streamChoice_data();
    void streamChoice();
    void validStreamType_data();
    void validStreamType();
    void abilityNames_data();
    void abilityNames();
    void aiAbilityNames();
    void channelParamReply();
    void channelAbilityNotification();
    void channelStatusNumbers_data();
    void channelStatusNumbers();
    void lightStatus();
    void offlineAndLogout();
    void channelReport_data();
    void channelReport();
    void channelAlarmVideoLossOnlyFirst();
    void channelAlarmIpc();
    void channelInformation();
    void channelInformationBadSizes_data();
    void channelInformationBadSizes();
    void fixedRecords_data();
    void fixedRecords();
    void deviceName_data();
    void deviceName();

private:
    void setCustomer(int n, bool on) { zqClientConfig::instance()->customer[n] = on; }
};

void tst_devparamwrap::init()
{
    qRegisterMetaType<QSet<int>>();
    qRegisterMetaType<QMap<int, QString>>();
    for (int n : {1, 2, 5})
        setCustomer(n, false);
    zqClientConfig::instance()->streamChoiceOffered = false;
    g_loginMode = kLocalLoginMode;
}

void tst_devparamwrap::initFromLoginReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("devType");
    QTest::addColumn<bool>("api");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("uiType");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("alarmInValid");
    QTest::addColumn<bool>("bit11");
    QTest::addColumn<int>("stateSignals");

    QTest::newRow("own SDK NVR") << QByteArray(kNvrReply) << 3 << false << "NP-N408" << 7 << 8
                                 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << true << true << 0;
    QTest::newRow("all-analogue DVR, no UiType") << QByteArray(kDvrReply) << 6 << false << "NP-D404" << 0 << 4
                                                 << QList<int>{2, 2, 2, 2} << true << false << 1;
    QTest::newRow("IPC, AlarmInNum 0") << QByteArray(kIpcReply) << 4 << false << "NP-C100" << 2 << 1
                                       << QList<int>{2} << false << true << 1;
    QTest::newRow("API device, AlarmInNum 17") << QByteArray(kApiReply) << 4 << true << "NP-C210" << 0 << 2
                                               << QList<int>{2, 2} << false << false << 1;
}

void tst_devparamwrap::initFromLoginReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, devType);
    QFETCH(bool, api);
    QFETCH(QString, name);
    QFETCH(int, uiType);
    QFETCH(int, channels);
    QFETCH(QList<int>, states);
    QFETCH(bool, alarmInValid);
    QFETCH(bool, bit11);
    QFETCH(int, stateSignals);

    zqdevparamwrap model;
    QCOMPARE(model.getUiType(), 3);
    QSignalSpy spy(&model, &zqdevparamwrap::updateChState);
    model.init(devType, json(reply.constData()), 0, api);
    QCOMPARE(model.isInited(), true);
    QCOMPARE(model.isApiDev(), api);
    QCOMPARE(model.m_DeviceNameType, name);
    QCOMPARE(model.getUiType(), uiType);
    QCOMPARE(model.channelCount(), channels);
    QList<int> got;
    for (int ch = 0; ch < channels; ++ch) {
        got << model.getChState(ch);
        QCOMPARE(model.chnInfo(ch)->userRight, 63u);
    }
    QCOMPARE(got, states);
    QCOMPARE(model.getChState(channels), -1);
    QCOMPARE(model.getChState(-1), -1);
    QCOMPARE(model.isAlarmInValid(), alarmInValid);
    QCOMPARE(model.m_pageControlBit11, bit11);
    QCOMPARE(spy.count(), stateSignals);
    if (stateSignals)
        QCOMPARE(spy.first(), (QList<QVariant>{-1, 0}));
}

void tst_devparamwrap::reloginKeepsRecordsAndRecordState()
{
    zqdevparamwrap model;
    model.init(3, json(kNvrReply), 0, false);
    model.chnInfo(5)->recordState = 1;
    model.chnInfo(5)->motionAlarm = 1;
    ChannelAbility *before = model.chnInfo(1);
    model.init(3, json(R"({"ChannelNum":6,"AlarmInNum":1})"), 0, false);
    QCOMPARE(model.channelCount(), 8);
    QCOMPARE(model.chnInfo(1), before);
    QCOMPARE(model.getChRecordState(5), 1);
    QCOMPARE(model.chnInfo(5)->motionAlarm, quint8(0));
    QVERIFY(model.isAlarmInValid());
    // A reply that names absurdly many channels is bounded instead of exhausting memory.
    model.init(3, json(R"({"ChannelNum":2000000000})"), 0, false);
    QVERIFY(model.channelCount() <= 1024);
}

void tst_devparamwrap::zeroChannelAndStatusReapplied()
{
    zqdevparamwrap model;
    model.m_hasZeroChannel = true;
    model.init(3, json(R"({"ChannelNum":5})"), 0, false);
    QCOMPARE(model.getChState(4), 2);
    QCOMPARE(model.getChState(3), 0);
    QVERIFY(model.isZeroChannel(4));
    QVERIFY(!model.isZeroChannel(3));

    model.parseChannelStatus(json(R"({"channel status":[{"online":1},{"online":5,"dwChannelNo":7}]})"));
    QCOMPARE(model.getChState(0), 2);
    QCOMPARE(model.getChState(1), 7);
    QCOMPARE(model.chnInfo(1)->channelNo, 7u);
    // A new login clears the states, then applies the kept status message again.
    model.init(3, json(R"({"ChannelNum":5})"), 0, false);
    QCOMPARE(model.getChState(0), 2);
    QCOMPARE(model.getChState(1), 7);
}

void tst_devparamwrap::replyIsLoggedWithoutSecrets()
{
    zqCaptureLog();
    zqdevparamwrap model;
    model.init(3, json(kNvrReply), 0, false);
    const QString log = zqTakeCapturedLog().join(QLatin1Char('\n'));
    QVERIFY(log.contains(QLatin1String("NP-N408")));
    QVERIFY(!log.contains(QLatin1String("hunter2")));
    QVERIFY(!log.contains(QLatin1String("\"abc\"")));
    const QJsonObject masked = zqjsonlog::withoutSecrets(
        json(R"({"a":{"cookie":"c1","list":[{"pwd":"p1"}]},"http_token":"t","user":"admin"})"));
    QCOMPARE(QJsonDocument(masked).toJson(QJsonDocument::Compact),
             QByteArray(R"({"a":{"cookie":"***","list":[{"pwd":"***"}]},"http_token":"***","user":"admin"})"));
}

void tst_devparamwrap::isCtrlBit_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("expected");
    const QByteArray words = R"({"ControlBit":4,"ControlBit2":2147483648,"PageControl":2048,"PageControl2":8,
        "ControlBitArray":[1,512,"x"]})";
    QTest::newRow("ControlBit bit 2") << words << 0 << 2 << true;
    QTest::newRow("ControlBit bit 3") << words << 0 << 3 << false;
    QTest::newRow("ControlBit2 bit 31") << words << 1 << 31 << true;
    QTest::newRow("PageControl bit 11") << words << 2 << 11 << true;
    QTest::newRow("PageControl2 bit 3") << words << 3 << 3 << true;
    QTest::newRow("word bit 32 is false") << words << 0 << 32 << false;
    QTest::newRow("array bit 0") << words << 4 << 0 << true;
    QTest::newRow("array bit 41 is bit 9 of element 1") << words << 4 << 41 << true;
    QTest::newRow("array element of the wrong type") << words << 4 << 64 << false;
    QTest::newRow("array element beyond the array") << words << 4 << 200 << false;
    QTest::newRow("negative bit") << words << 4 << -1 << false;
    QTest::newRow("unknown kind") << words << 5 << 0 << false;
    QTest::newRow("array given as a number") << QByteArray(R"({"ControlBitArray":512})") << 4 << 9 << false;
}

void tst_devparamwrap::isCtrlBit()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, kind);
    QFETCH(int, bit);
    QFETCH(bool, expected);
    zqdevparamwrap model;
    model.init(3, json(reply.constData()), 0, false);
    QCOMPARE(model.isCtrlBit(kind, bit), expected);
}

void tst_devparamwrap::cloudDescription()
{
    zqdevparamwrap model;
    // Without its device the description is not taken.
    model.parseChannelInfo(json(R"({"max_channel_num":4})"));
    QCOMPARE(model.channelCount(), 0);

    DeviceIteminfo device;
    model.setDevice(&device);
    QSignalSpy names(&model, &zqdevparamwrap::channelNamesReported);
    QSignalSpy states(&model, &zqdevparamwrap::updateChState);
    model.parseChannelInfo(json(R"({"dev_type":"4398046511104","speed_playback":[["1x"],["reverse 1x"]],
      "channel_info":[
        {"channel":"CH1","channel_name":"Door","preview_stream":["Main","Sub"],"speak_mode":"Full",
         "support":["spotlight","privacy","siren"],"ptz_mode":["PTZ Control"],"ptz_version":"ptz2.0",
         "mirror_mode":["Vertical"],"door_status":[1]},
        {"channel":"CH2","channel_name":"Yard","speak_mode":"Half","ptz_mode":[]},
        {"channel":"CH0","channel_name":"Ghost"}]})"));
    QCOMPARE(model.getDevType(), 4);
    QVERIFY(model.isApiDev());
    QVERIFY(model.isSupportReversePlay());
    QVERIFY(zqClientConfig::instance()->streamChoiceOffered);
    QCOMPARE(model.channelCount(), 3);
    QCOMPARE(states.count(), 1);
    const ChannelAbility *c0 = model.chnInfo(0);
    QCOMPARE(c0->mainStream, quint8(1));
    QCOMPARE(c0->subStream, quint8(1));
    QCOMPARE(c0->mobileStream, quint8(0));
    QCOMPARE(c0->talkFull, quint8(1));
    QCOMPARE(c0->floodlight, quint8(1));
    QCOMPARE(c0->privacy, quint8(1));
    QCOMPARE(c0->siren, quint8(1));
    QCOMPARE(c0->ptz, quint8(1));
    QCOMPARE(c0->ptzControl, quint8(1));
    QCOMPARE(c0->ptzVersion, quint8(2));
    QCOMPARE(c0->mirrorVertical, quint8(1));
    QCOMPARE(c0->doorStatus, quint8(1));
    QCOMPARE(model.chnInfo(1)->talkHalf, quint8(1));
    QCOMPARE(model.chnInfo(1)->ptzVersion, quint8(0));
    QCOMPARE(names.count(), 1);
    const auto map = names.first().first().value<QMap<int, QString>>();
    QCOMPARE(map.value(0), QStringLiteral("Door"));
    QCOMPARE(map.value(1), QStringLiteral("Yard"));
    QCOMPARE(map.value(-1), QStringLiteral("Ghost"));

    // A second description rewrites the abilities but keeps the states.
    model.chnInfo(0)->state = 5;
    model.parseChannelInfo(json(R"({"max_channel_num":2,"channel_info":[{"channel":"CH1"}]})"));
    QCOMPARE(model.channelCount(), 3);
    QCOMPARE(model.getChState(0), 5);
    QCOMPARE(model.chnInfo(0)->mainStream, quint8(0));
    QCOMPARE(model.chnInfo(0)->userRight, 63u);
}

void tst_devparamwrap::channelRights_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<QList<int>>("userRights");
    QTest::addColumn<QList<int>>("groupRights");
    QTest::newRow("one right for every channel")
        << QByteArray(R"({"right":{"UserRight":3,"GroupRight":"members"}})") << QList<int>{3, 3, 3}
        << QList<int>{1, 1, 1};
    QTest::newRow("per channel, others keep all")
        << QByteArray(R"({"is_nch":true,"chn_info":[{"chn":1,"right":{"UserRight":1,"GroupRight":"administrators"}},
            {"chn":9,"right":{"UserRight":0}},{"right":{"UserRight":0}},{"chn":2,"right":{}}]})")
        << QList<int>{63, 1, 63} << QList<int>{0, 2, 0};
    QTest::newRow("unknown group word keeps the value")
        << QByteArray(R"({"right":{"GroupRight":"owners"}})") << QList<int>{63, 63, 63} << QList<int>{0, 0, 0};
}

void tst_devparamwrap::channelRights()
{
    QFETCH(QByteArray, rights);
    QFETCH(QList<int>, userRights);
    QFETCH(QList<int>, groupRights);
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":3})"), 0, true);
    model.chnInfo(0)->groupRight = 2;
    model.parseChannelRights(json(rights.constData()));
    for (int ch = 0; ch < 3; ++ch) {
        QCOMPARE(int(model.chnInfo(ch)->userRight), userRights.at(ch));
        QCOMPARE(int(model.chnInfo(ch)->groupRight), groupRights.at(ch));
    }
    QCOMPARE(model.isChnLiveViewRight(1), bool(userRights.at(1) & 1));
    QCOMPARE(model.isChnLiveViewRight(3), false);
}

// --- Queries ---

using Query = std::function<QVariant(const zqdevparamwrap &)>;
Q_DECLARE_METATYPE(Query)

void tst_devparamwrap::queries_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("sdkType");
    QTest::addColumn<bool>("api");
    QTest::addColumn<int>("customer");
    QTest::addColumn<Query>("query");
    QTest::addColumn<QVariant>("expected");

    const QByteArray nvr(kNvrReply), ipc(kIpcReply), api(kApiReply), dvr(kDvrReply);
    const auto row = [&](const char *name, const QByteArray &reply, int devType, bool isApi, Query q, QVariant v,
                         int customer = 0, int sdk = 0) {
        QTest::newRow(name) << reply << devType << sdk << isApi << customer << q << v;
    };
    using M = const zqdevparamwrap &;
    row("upgrade mode srp6 by CBA[1] bit 8", nvr, 3, false, [](M m) { return m.getUpgradeMode(); }, "srp6");
    row("upgrade mode normal with one element", R"({"ControlBitArray":[5]})", 3, false,
        [](M m) { return m.getUpgradeMode(); }, "normal");
    row("upgrade mode srp6 without array", dvr, 6, false, [](M m) { return m.getUpgradeMode(); }, "srp6");
    row("upgrade mode [0,256] srp6", R"({"ControlBitArray":[0,256]})", 3, false,
        [](M m) { return m.getUpgradeMode(); }, "srp6");
    row("https port", api, 4, true, [](M m) { quint16 p = 0; return m.getHttpsPort(&p) ? int(p) : -1; }, 443);
    row("no https port", nvr, 3, false, [](M m) { quint16 p = 0; return m.getHttpsPort(&p) ? int(p) : -1; }, -1);
    row("http api version", api, 4, true, [](M m) { return m.hasHttpApiVersion(); }, true);
    row("preview num falls back to channels", nvr, 3, false,
        [](M m) { int n = 0; return m.getPreviewNum(&n) ? n : -n; }, -8);
    row("ptz version SDK", ipc, 4, false, [](M m) { return m.getPtzVersion(); }, 2);
    row("ptz version API", api, 4, true, [](M m) { return m.getPtzVersion(); }, 0);
    row("new rec detail bit 7", nvr, 3, false, [](M m) { return m.isSupportPlaybackNewRecDetail(); }, true);
    row("user set right bit 9", nvr, 3, false, [](M m) { return m.getUserSetRight(); }, true);
    row("skip permission by CBA bit 41", nvr, 3, false, [](M m) { return m.isSkipDevPermission(); }, false);
    row("skip permission API", api, 4, true, [](M m) { return m.isSkipDevPermission(); }, true);
    row("page control2 bit 3", nvr, 3, false, [](M m) { return m.isPageControl2Bit3(); }, true);
    row("IPC control bit 2", ipc, 4, false, [](M m) { return m.isIpcControlBit2(); }, true);
    row("face config CBA[0] bit 6", nvr, 3, false, [](M m) { return m.isSupportFaceConfig(); }, true);
    row("face config ex CBA[0] bit 7", nvr, 3, false, [](M m) { return m.isSupportFaceConfigEx(); }, true);
    row("face config off for flag 11", R"({"HighType":1515913216,"ControlBitArray":[192]})", 3, false,
        [](M m) { return m.isSupportFaceConfig(); }, false);
    row("face config API", api, 4, true, [](M m) { return m.isSupportFaceConfig(); }, true);
    row("human vehicle search CBA[1] bit 0", nvr, 3, false, [](M m) { return m.isSupportHumanVehicleSearch(); },
        true);
    row("CBA[3] bit 11", nvr, 3, false, [](M m) { return m.isSupportCtrlArray3Bit11(); }, true);
    row("ftp upgrade", nvr, 3, false, [](M m) { return m.isSupportFtpUpgrade(); }, true);
    row("http upgrade ControlBit 25", nvr, 3, false, [](M m) { return m.isSupportHttpUpgrade(); }, true);
    row("http upgrade customer 2", dvr, 6, false, [](M m) { return m.isSupportHttpUpgrade(); }, true, 2);
    row("pir record bit 12", nvr, 3, false, [](M m) { return m.isSupportPirRecord(); }, true);
    row("pir record bit 5 under customer 5", nvr, 3, false, [](M m) { return m.isSupportPirRecord(); }, false, 5);
    row("pir record API", api, 4, true, [](M m) { return m.isSupportPirRecord(); }, true);
    row("remote log search", nvr, 3, false, [](M m) { return m.isSupportRemoteLogSearch(); }, true);
    row("reverse play ControlBit2 bit 1", nvr, 3, false, [](M m) { return m.isSupportReversePlay(); }, true);
    row("reverse play API", api, 4, true, [](M m) { return m.isSupportReversePlay(); }, true);
    row("smart record", nvr, 3, false, [](M m) { return m.isSupportSmartRecord(); }, false);
    row("talkback SDK", ipc, 4, false, [](M m) { return m.isSupportTalkback(); }, true);
    row("talkback API", api, 4, true, [](M m) { return m.isSupportTalkback(); }, true);
    row("talkback off for customer 5 non-IPC", R"({"DualtalkShowTag":1})", 3, false,
        [](M m) { return m.isSupportTalkback(); }, false, 5);
    row("alarm in by AlarmInNum", nvr, 3, false, [](M m) { return m.isSupportAlarmIn(); }, true);
    row("alarm in API", api, 4, true, [](M m) { return m.isSupportAlarmIn(); }, true);
    row("alarm in none", R"({"ChannelNum":2,"AnalogChNum":0})", 3, false, [](M m) { return m.isSupportAlarmIn(); },
        false);
    row("HD/SD model", dvr, 6, false, [](M m) { return m.isHdSdStreamModel(); }, true, 2);
    row("HD/SD needs customer 2", dvr, 6, false, [](M m) { return m.isHdSdStreamModel(); }, false);
    row("preview setting model", nvr, 3, false, [](M m) { return m.isPreviewSettingModel(); }, true, 2);
    row("preview setting model needs customer 2", nvr, 3, false, [](M m) { return m.isPreviewSettingModel(); },
        false);
    row("model family by LowType top byte", R"({"LowType":50331648})", 3, false,
        [](M m) { return m.isModelFamilyFlag(); }, true);
    row("model family flag 4", nvr, 3, false, [](M m) { return m.isModelFamilyFlag(); }, true);
    row("is IPC", ipc, 4, false, [](M m) { return m.isIpc(); }, true);

    // Per channel.
    row("IPC main stream", ipc, 4, false, [](M m) { return m.isChnSupportMainStream(0); }, true);
    row("IPC main stream beyond the list", ipc, 4, false, [](M m) { return m.isChnSupportMainStream(1); }, false);
    row("IPC mobile stream while PageControl2 bit 6", ipc, 4, false,
        [](M m) { return m.isChnSupportMobileStream(0); }, false);
    row("NVR channel is IP", nvr, 3, false, [](M m) { return m.isIpChannel(0); }, true);
    row("DVR channel is analogue", dvr, 6, false, [](M m) { return m.isIpChannel(0); }, false);
    row("auto connect API", api, 4, true, [](M m) { return m.isChnAutoConnect(0); }, true);
    row("auto connect without bit 25 and family", nvr, 3, false, [](M m) { return m.isChnAutoConnect(0); },
        false);
    row("IPC audio alarm PageControl2 bit 28", ipc, 4, false, [](M m) { return m.isChnSupportAudioAlarm(0); }, 1);
    row("IPC floodlight PageControl2 bit 27", ipc, 4, false, [](M m) { return m.isSupportFloodLight(0); }, 1);
    row("IPC red-blue light CBA[4] bit 28", R"({"ChannelNum":1,"ControlBitArray":[0,0,0,0,268435456]})", 4, false,
        [](M m) { return m.isSupportRedBlueLight(0); }, 1);
    row("IPC red-blue light short array", R"({"ChannelNum":1,"ControlBitArray":[0,0,0,0]})", 4, false,
        [](M m) { return m.isSupportRedBlueLight(0); }, 0);
    row("red-blue light off for the customer-2 model", R"({"ProductName":"NP-R800","ChannelNum":1,
        "ControlBitArray":[0,0,0,0,268435456]})", 4, false, [](M m) { return m.isSupportRedBlueLight(0); }, 0, 2);
    row("IPC ptz hidden", ipc, 4, false, [](M m) { return m.isChnPtzShown(0); }, false);
    row("IPC fisheye", ipc, 4, false, [](M m) { return m.isFishEye(0); }, true);
    row("record tag asks the device key", api, 4, true,
        [](M m) { m.chnInfo(0)->recordTag = 2; return m.isSupportRecordTag(0); }, true);
    row("IPC talk by DualtalkShowTag", ipc, 4, false, [](M m) { return m.isSupportTalk(0, false); }, true);
    row("DVR analogue talk by TalkMode 4", dvr, 6, false, [](M m) { return m.isSupportTalk(1, false); }, true);
    row("DVR analogue talk beyond AudioNum", dvr, 6, false, [](M m) { return m.isSupportTalk(2, false); }, false);
    row("API talk needs the talk right", api, 4, true,
        [](M m) {
            m.chnInfo(0)->talkHalf = 1;
            m.chnInfo(0)->userRight = 63 & ~4u;
            return m.isSupportTalk(0, false);
        },
        false);
    row("IPC talk mode 2 is full duplex", ipc, 4, false,
        [](M m) {
            int mode = 0;
            const QString text = m.getTalkMode(&mode, 0);
            return text + QString::number(mode);
        },
        "full duplex2");
    row("NVR talk mode 4", nvr, 3, false, [](M m) { int mode = 0; return m.getTalkMode(&mode, 0); },
        "analogue audio");
    row("API talk mode of no channel", api, 4, true, [](M m) { int mode = 9; return m.getTalkMode(&mode, -1); },
        "old mode");
    row("ptz right version without bit 4", api, 4, true,
        [](M m) {
            m.chnInfo(0)->ptzVersion = 2;
            m.chnInfo(0)->userRight = 15;
            return m.getChPtzRightVersion(0);
        },
        0);
    row("ptz right version with bit 4", api, 4, true,
        [](M m) { m.chnInfo(0)->ptzVersion = 2; return m.getChPtzRightVersion(0); }, 2);
    row("alarm active motion", nvr, 3, false,
        [](M m) { m.chnInfo(1)->motionAlarm = 1; return m.isChnAlarmActive(1, zqdevparamwrap::kAlarmMotion); }, true);
    row("alarm active unknown type", nvr, 3, false,
        [](M m) { m.chnInfo(1)->motionAlarm = 1; return m.isChnAlarmActive(1, 5); }, false);
    row("floodlight of the zero channel", R"({"ChannelNum":2})", 3, false,
        [](M m) {
            const_cast<zqdevparamwrap &>(m).m_hasZeroChannel = true;
            m.chnInfo(1)->abilityWord = 1u << 26;
            return m.isSupportFloodLight(1);
        },
        0);
    row("stream names", nvr, 3, false,
        [](M) {
            return zqdevparamwrap::streamTypeName(0) + "/" + zqdevparamwrap::streamTypeName(1) + "/"
                   + zqdevparamwrap::streamTypeName(2);
        },
        "main stream/sub stream/mobile stream");
}

void tst_devparamwrap::queries()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, devType);
    QFETCH(int, sdkType);
    QFETCH(bool, api);
    QFETCH(int, customer);
    QFETCH(Query, query);
    QFETCH(QVariant, expected);
    if (customer)
        setCustomer(customer, true);
    zqdevparamwrap model;
    model.init(devType, json(reply.constData()), sdkType, api);
    QCOMPARE(query(model), expected);
}

void tst_devparamwrap::streamChoice_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("sdkType");
    QTest::addColumn<bool>("api");
    QTest::addColumn<int>("loginMode");
    QTest::addColumn<bool>("offered");
    QTest::newRow("API device") << QByteArray("{}") << 0 << true << 2 << true;
    QTest::newRow("own SDK, PageControl bit 11") << QByteArray(R"({"PageControl":2048})") << 0 << false << 2 << true;
    QTest::newRow("own SDK, bit 11 clear, cloud login") << QByteArray(R"({"PageControl":1})") << 6 << false << 2
                                                        << false;
    QTest::newRow("own SDK, local login") << QByteArray("{}") << 7 << false << 0 << true;
    QTest::newRow("other SDK kind") << QByteArray(R"({"PageControl":2048})") << 1 << false << 0 << false;
}

void tst_devparamwrap::streamChoice()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, sdkType);
    QFETCH(bool, api);
    QFETCH(int, loginMode);
    QFETCH(bool, offered);
    g_loginMode = loginMode;
    zqdevparamwrap model;
    model.init(3, json(reply.constData()), sdkType, api);
    QCOMPARE(zqClientConfig::instance()->streamChoiceOffered, offered);
}

void tst_devparamwrap::validStreamType_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("devType");
    QTest::addColumn<bool>("api");
    QTest::addColumn<QStringList>("streams");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected");
    const QByteArray two(R"({"ChannelNum":2})");
    QTest::newRow("API mobile without Mobile, Main listed") << two << 3 << true << QStringList{"Main"} << 0 << 2 << 0;
    QTest::newRow("API mobile without Mobile or Main") << two << 3 << true << QStringList{"Sub"} << 0 << 2 << 1;
    QTest::newRow("API mobile listed") << two << 3 << true << QStringList{"Mobile"} << 0 << 2 << 2;
    QTest::newRow("API sub falls to main") << two << 3 << true << QStringList{"Main"} << 0 << 1 << 0;
    QTest::newRow("API main falls to mobile") << two << 3 << true << QStringList{} << 0 << 0 << 2;
    QTest::newRow("IPC beyond the list keeps the type") << two << 4 << false << QStringList{} << 5 << 2 << 2;
    QTest::newRow("IPC sub") << two << 4 << false << QStringList{} << 1 << 1 << 1;
    QTest::newRow("other type unchanged") << two << 3 << true << QStringList{} << 0 << 7 << 7;
}

void tst_devparamwrap::validStreamType()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, devType);
    QFETCH(bool, api);
    QFETCH(QStringList, streams);
    QFETCH(int, ch);
    QFETCH(int, type);
    QFETCH(int, expected);
    zqdevparamwrap model;
    model.init(devType, json(reply.constData()), 0, api);
    QStringList names;
    for (const QString &s : streams)
        names << s + QStringLiteral("stream");
    model.AnalysisAbilityArray(0, QJsonArray::fromStringList(names));
    QCOMPARE(model.getValidStreamType(ch, type), expected);
}

void tst_devparamwrap::abilityNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    QTest::newRow("Floodlight then disable") << QStringList{"Floodlight", "FloodlightDisable"} << "floodlight" << 4;
    QTest::newRow("floodlight lower case") << QStringList{"floodlight"} << "floodlight" << 1;
    QTest::newRow("Floodlight prefix only") << QStringList{"FloodlightX"} << "floodlight" << 0;
    QTest::newRow("AudioAlarmDisable leaves siren") << QStringList{"AudioAlarmDisable"} << "siren" << 0;
    QTest::newRow("AudioAlarmDisable") << QStringList{"AudioAlarmDisable"} << "audioAlarmDisable" << 4;
    QTest::newRow("AudioAlarm") << QStringList{"AudioAlarm"} << "siren" << 1;
    QTest::newRow("Ptz_3D only 3D") << QStringList{"Ptz_3D"} << "ptz" << 0;
    QTest::newRow("Ptz_3D") << QStringList{"Ptz_3D"} << "ptz3D" << 1;
    QTest::newRow("PTZ is case-sensitive") << QStringList{"PTZ"} << "ptz" << 0;
    QTest::newRow("Ptz") << QStringList{"Ptz"} << "ptz" << 1;
    QTest::newRow("RedBlueLight any case") << QStringList{"redbluelight"} << "redBlueLight" << 1;
    QTest::newRow("BabyMode") << QStringList{"BabyMode"} << "babyMode" << 1;
    QTest::newRow("mainstream") << QStringList{"MAINSTREAM"} << "mainStream" << 1;
    QTest::newRow("talk full") << QStringList{"TalkFull"} << "talkFull" << 1;
    QTest::newRow("not a text") << QStringList{} << "fisheye" << 0;
}

void tst_devparamwrap::abilityNames()
{
    QFETCH(QStringList, names);
    QFETCH(QString, field);
    QFETCH(int, expected);
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":2})"), 0, true);
    model.chnInfo(0)->groupRight = 2;
    QJsonArray array = QJsonArray::fromStringList(names);
    array.append(42);
    model.AnalysisAbilityArray(0, array);
    model.AnalysisAbilityArray(5, array);
    const ChannelAbility *c = model.chnInfo(0);
    const QMap<QString, int> fields = {
        {"floodlight", c->floodlight}, {"siren", c->siren},         {"audioAlarmDisable", c->audioAlarmDisable},
        {"ptz", c->ptz},               {"ptz3D", c->ptz3D},         {"redBlueLight", c->redBlueLight},
        {"babyMode", c->babyMode},     {"mainStream", c->mainStream}, {"talkFull", c->talkFull},
        {"fisheye", c->fisheye},
    };
    QCOMPARE(fields.value(field, -1), expected);
    QCOMPARE(c->groupRight, quint8(0));
}

void tst_devparamwrap::aiAbilityNames()
{
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":1})"), 0, true);
    model.parseAiAbilityArray(0, QJsonArray{"crosscount", "HeatMap", "TempMeasure", "x"});
    const ChannelAiAbility *ai = model.chnAiInfo(0);
    QCOMPARE(ai->crossCount, quint8(1));
    QCOMPARE(ai->heatMap, quint8(1));
    QCOMPARE(ai->tempMeasure, quint8(1));
    QCOMPARE(ai->fireDetect, quint8(0));
    model.parseAiAbilityArray(0, QJsonArray{"FireDetect"});
    QCOMPARE(ai->crossCount, quint8(0));
    QCOMPARE(ai->fireDetect, quint8(1));
    model.parseAiAbilityArray(3, QJsonArray{"FireDetect"});
    QCOMPARE(model.chnAiInfo(3), nullptr);
}

void tst_devparamwrap::channelParamReply()
{
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":3})"), 0, true);
    QSignalSpy states(&model, &zqdevparamwrap::updateChState);
    QSignalSpy privacy(&model, &zqdevparamwrap::privacyChannelsChanged);
    model.parseChannelParam(json(R"({"result":"fail","data":{"channel_param":{"items":[{"connect_status":"Online"}]}}})"));
    QCOMPARE(states.count(), 0);
    model.parseChannelParam(json(R"({"result":"success","data":{"channel_param":{"items":[
        {"connect_status":"Online","ability":["PrivacyProtection","Mainstream"],"abilityEx":{"tag":false},
         "intelligent_ability":["HeatMap"]},
        {"connect_status":"Privacy_Mode","hide_instant_playback":true,"is_support_show_timeformat":false},
        {"connect_status":"Whatever"},{"connect_status":"Online"}]}}})"));
    QCOMPARE(model.getChState(0), 2);
    QCOMPARE(model.getChState(1), 7);
    QCOMPARE(model.getChState(2), -1);
    QCOMPARE(model.chnInfo(0)->privacy, quint8(1));
    QCOMPARE(model.chnInfo(1)->privacy, quint8(3));
    QCOMPARE(model.chnInfo(0)->mainStream, quint8(1));
    QCOMPARE(model.chnAiInfo(0)->heatMap, quint8(1));
    QVERIFY(!model.isSupportRecordTag(0));
    QVERIFY(model.isChnHideInstantPlayback(1));
    QVERIFY(!model.isChnShowTimeFormat(1));
    QVERIFY(model.isChnShowTimeFormat(2));
    QCOMPARE(states.count(), 1);
    QCOMPARE(privacy.count(), 2);
    QCOMPARE(privacy.at(0).first().value<QSet<int>>(), QSet<int>{0});
    QCOMPARE(privacy.at(1).first().value<QSet<int>>(), QSet<int>{1});

    // Privacy already on stays on and is not refreshed again.
    privacy.clear();
    model.chnInfo(0)->privacy = 3;
    model.AnalysisAbilityArray(0, QJsonArray{"PrivacyProtection"});
    QCOMPARE(model.chnInfo(0)->privacy, quint8(3));
    QCOMPARE(privacy.count(), 0);
}

void tst_devparamwrap::channelAbilityNotification()
{
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":2})"), 0, true);
    QSignalSpy privacy(&model, &zqdevparamwrap::privacyChannelsChanged);
    model.parseChannelAbility(json(R"({"channel ability":[
        {"channel":1,"ability":["BabyMode"],"preview_control_btn":{"baby_mode":true,"privacy_protection":false},
         "abilityEx":{"tag":true}},
        {"channel":7,"ability":["Ptz"]},{"channel":"0","ability":["Ptz"]}]})"));
    QCOMPARE(model.chnInfo(1)->babyMode, quint8(3));
    QCOMPARE(model.chnInfo(1)->privacy, quint8(1));
    QVERIFY(model.isSupportRecordTag(1));
    QCOMPARE(model.chnInfo(0)->ptz, quint8(0));
    QVERIFY(privacy.count() >= 1);
    QCOMPARE(privacy.last().first().value<QSet<int>>(), QSet<int>{1});
}

void tst_devparamwrap::channelStatusNumbers_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QList<int>>("states");
    QTest::newRow("channel status online numbers")
        << QByteArray(R"({"channel status":[{"online":0},{"online":1},{"online":3},{"online":10},{"online":17}]})")
        << QList<int>{-1, 2, 6, 3, 25};
    QTest::newRow("chn_status") << QByteArray(R"({"status":{"chn_status":[0,1,6,14,99]}})")
                                << QList<int>{5, 2, 13, 7, -1};
    QTest::newRow("channel_status") << QByteArray(R"({"status":{"channel_status":[0,2,9,16,"x"]}})")
                                    << QList<int>{8, 6, 11, 26, 8};
    QTest::newRow("chn_status null falls to channel_status")
        << QByteArray(R"({"status":{"chn_status":null,"channel_status":[1,1,1,1,1,1,1]}})")
        << QList<int>{2, 2, 2, 2, 2};
}

void tst_devparamwrap::channelStatusNumbers()
{
    QFETCH(QByteArray, message);
    QFETCH(QList<int>, states);
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":5})"), 0, true);
    QSignalSpy spy(&model, &zqdevparamwrap::updateChState);
    const QJsonObject msg = json(message.constData());
    if (msg.contains(QLatin1String("status")))
        model.parseDevStatus(msg);
    else
        model.parseChannelStatus(msg);
    QList<int> got;
    for (int ch = 0; ch < 5; ++ch)
        got << model.getChState(ch);
    QCOMPARE(got, states);
    QCOMPARE(spy.count(), 1);
}

void tst_devparamwrap::lightStatus()
{
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":4})"), 0, true);
    QSignalSpy controls(&model, &zqdevparamwrap::channelControlsChanged);
    QSignalSpy privacy(&model, &zqdevparamwrap::privacyChannelsChanged);
    // Without its device nothing is read.
    model.parseLightStatus(json(R"({"spotlight":[2]})"));
    QCOMPARE(model.chnInfo(2)->floodlight, quint8(0));

    DeviceIteminfo device;
    model.setDevice(&device);
    model.parseLightStatus(json(R"({"spotlight":[2,9,-1,"1"],"siren":[{"channel":1,"type":["Manual"]},
        {"channel":3,"type":["Auto"]}],"lullaby":[{"channel":0,"index":1}],"privacy":[3],
        "mirror":[{"channel":0,"horizontal":true}]})"));
    QCOMPARE(model.chnInfo(2)->floodlight, quint8(3));
    QCOMPARE(model.chnInfo(1)->siren, quint8(3));
    QCOMPARE(model.chnInfo(3)->siren, quint8(0));
    QCOMPARE(model.chnInfo(0)->lullaby, quint8(3));
    QCOMPARE(model.chnInfo(3)->privacy, quint8(3));
    QCOMPARE(model.chnInfo(0)->mirrorHorizontal, quint8(3));
    QCOMPARE(controls.count(), 1);
    QCOMPARE(controls.first().first().value<QSet<int>>(), (QSet<int>{0, 1, 2, 3}));
    QCOMPARE(privacy.first().first().value<QSet<int>>(), QSet<int>{3});

    // Channel 2's light is no longer listed: back to off, and the pages hear of it.
    controls.clear();
    privacy.clear();
    model.parseLightStatus(json(R"({"siren":[{"channel":1,"type":["Manual"]}],"lullaby":[{"channel":0}],
        "privacy":[3]})"));
    QCOMPARE(model.chnInfo(2)->floodlight, quint8(1));
    QCOMPARE(model.chnInfo(1)->siren, quint8(3));
    QVERIFY(controls.first().first().value<QSet<int>>().contains(2));
    QCOMPARE(privacy.count(), 0);
}

void tst_devparamwrap::offlineAndLogout()
{
    zqdevparamwrap model;
    model.init(4, json(R"({"ChannelNum":3})"), 0, false);
    model.chnInfo(1)->state = -1;
    QSignalSpy spy(&model, &zqdevparamwrap::updateChState);
    model.setDevOffline(false);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(model.getChState(0), 8);
    QCOMPARE(model.getChState(1), -1);
    model.chnInfo(2)->state = 2;
    model.setDevOffline(true);
    QCOMPARE(spy.count(), 1);
    model.setDevOffline(true);
    QCOMPARE(spy.count(), 1);
    model.setAllChState(-1);
    QCOMPARE(model.getChState(2), -1);
    QCOMPARE(spy.count(), 1);
}

// --- Own-SDK status records ---

void tst_devparamwrap::channelReport_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("recordingEnabled");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("recordState");
    QTest::newRow("extended, full record") << true << 1 << 600 << true << true << 1;
    QTest::newRow("extended, recording switched off") << true << 1 << 600 << false << true << 0;
    QTest::newRow("extended, short record") << true << 2 << 18 << true << true << 0;
    QTest::newRow("extended, long record") << true << 0 << 4000 << true << true << 1;
    QTest::newRow("extended, channel beyond the records") << true << 5 << 600 << true << false << 0;
    QTest::newRow("extended, negative channel") << true << -1 << 600 << true << false << 0;
    QTest::newRow("legacy, channel equal to ChannelNum below the records") << false << 3 << 32 << true << true << 0;
    QTest::newRow("legacy, channel above ChannelNum") << false << 5 << 32 << true << false << 0;
    QTest::newRow("legacy, negative channel") << false << -2 << 32 << true << false << 0;
}

void tst_devparamwrap::channelReport()
{
    QFETCH(bool, extended);
    QFETCH(int, channel);
    QFETCH(int, size);
    QFETCH(bool, recordingEnabled);
    QFETCH(bool, applied);
    QFETCH(int, recordState);
    zqdevparamwrap model;
    // ChannelNum 3 with a zero channel on top: four records.
    model.init(3, QJsonObject{{"ChannelNum", 3}, {"GetAlarmChns", extended ? 1 : 0}}, 0, false);
    model.init(3, QJsonObject{{"ChannelNum", 4}, {"GetAlarmChns", extended ? 1 : 0}}, 0, false);
    model.init(3, QJsonObject{{"ChannelNum", 3}, {"GetAlarmChns", extended ? 1 : 0}}, 0, false);
    QCOMPARE(model.channelCount(), 4);
    QByteArray r = record(qMax(size, 600));
    putU32(r, 0, quint32(channel));
    putU8(r, 4, 2);
    if (extended) {
        putU8(r, 16, 1);
        putU8(r, 19, recordingEnabled ? 1 : 0);
        putU32(r, 20, 0x12345678);
        putU32(r, 24, 0x3);
        putU8(r, 92, 9);
        putU8(r, 564, 1);
        putU8(r, 568, 0xAB);
        putU8(r, 599, 0xCD);
    } else {
        putU32(r, 16, 0x12345678);
        putU32(r, 20, 0x3);
        putU8(r, 28, 9);
    }
    QSignalSpy states(&model, &zqdevparamwrap::updateChState);
    QSignalSpy query(&model, &zqdevparamwrap::queryDevStatus);
    model.inputStrcut(zqdevparamwrap::kMsgChannelReport, r.constData(), size);
    QCOMPARE(states.count(), applied ? 1 : 0);
    QCOMPARE(query.count(), applied ? 1 : 0);
    if (!applied) {
        for (int ch = 0; ch < 4; ++ch)
            QCOMPARE(model.chnInfo(ch)->abilityWord, 0u);
        return;
    }
    const ChannelAbility *c = model.chnInfo(channel);
    QCOMPARE(states.first(), (QList<QVariant>{channel, 0}));
    QCOMPARE(model.getChState(channel), 2);
    QCOMPARE(model.getChRecordState(channel), recordState);
    if (size >= 600 || !extended) {
        QCOMPARE(c->sdkWord12, 0x12345678u);
        QCOMPARE(c->abilityWord, 3u);
        QCOMPARE(c->sdkByte9, quint8(9));
        QVERIFY(model.isChnSupportMainStream(channel));
    } else {
        QCOMPARE(c->abilityWord, 0u);
    }
    if (extended && size >= 600) {
        QCOMPARE(c->mainStreamOnly, quint8(1));
        QCOMPARE(c->abilityWords2[0], quint8(0xAB));
        QCOMPARE(c->abilityWords3[15], quint8(0xCD));
    }
}

void tst_devparamwrap::channelAlarmVideoLossOnlyFirst()
{
    zqdevparamwrap model;
    model.m_hasZeroChannel = true;
    model.init(3, json(R"({"ChannelNum":34})"), 0, false);
    QByteArray r = record(zqdevrecords::kChannelAlarmSize);
    putU32(r, 20, 1u << 3);        // motion, channel 3
    putU32(r, 28, 1u << 4);        // input, channel 4
    putU32(r, 1412, 1u << 5);      // PIR, channel 5
    putU32(r, 384, 1u << 1);       // motion, channel 33
    putU32(r, 348, 1u << 0);       // alarm8, channel 32
    putU32(r, 32, 1u << 2);        // video loss, channel 2
    putU8(r, 36, 1);
    putU8(r, 300 + 6, 1);          // recording, channel 6
    putU8(r, 448 + 1, 1);          // recording, channel 33
    putU8(r, 335, 5);              // zero channel state
    QSignalSpy loss(&model, &zqdevparamwrap::videoLossReq);
    QSignalSpy states(&model, &zqdevparamwrap::updateChState);
    QSignalSpy hdd(&model, &zqdevparamwrap::hddAlaramSig);
    model.inputStrcut(zqdevparamwrap::kMsgChannelAlarm, r.constData(), r.size());
    QVERIFY(model.isChnAlarmActive(3, zqdevparamwrap::kAlarmMotion));
    QVERIFY(model.isChnAlarmActive(4, zqdevparamwrap::kAlarmIo));
    QVERIFY(model.isChnAlarmActive(5, zqdevparamwrap::kAlarmPir));
    QVERIFY(model.isChnAlarmActive(33, zqdevparamwrap::kAlarmMotion));
    QVERIFY(model.isChnAlarmActive(32, zqdevparamwrap::kAlarmType194));
    QVERIFY(model.isChnAlarmActive(0, zqdevparamwrap::kAlarmType213));
    QVERIFY(!model.isChnAlarmActive(0, zqdevparamwrap::kAlarmMotion));
    QCOMPARE(model.getChRecordState(6), 1);
    QCOMPARE(model.getChRecordState(33), 1);
    QCOMPARE(model.getChState(33), 5);
    QCOMPARE(model.chnInfo(2)->videoLoss, quint8(1));
    QCOMPARE(loss.count(), 1);
    QCOMPARE(loss.first(), (QList<QVariant>{true, 2}));
    QCOMPARE(states.first(), (QList<QVariant>{-1, 1}));
    QCOMPARE(hdd.first(), (QList<QVariant>{-1, false}));
    QVERIFY(!model.isInited());

    // Later changes arrive as alarms, not from this message.
    putU32(r, 32, 0);
    model.inputStrcut(zqdevparamwrap::kMsgChannelAlarm, r.constData(), 40);
    QCOMPARE(model.chnInfo(2)->videoLoss, quint8(0));
    QCOMPARE(loss.count(), 1);
    QCOMPARE(states.count(), 2);
}

void tst_devparamwrap::channelAlarmIpc()
{
    zqdevparamwrap model;
    model.init(4, json(R"({"ChannelNum":1})"), 0, false);
    QByteArray r = record(zqdevrecords::kChannelAlarmSize);
    putU32(r, 8, 1);
    putU32(r, 12, 1);
    putU32(r, 16, 0);
    putU32(r, 20, 1);
    putU32(r, 24, 1);
    putU32(r, 28, 1);
    putU32(r, 1408, 1);
    putU32(r, 1412, 1);
    model.inputStrcut(zqdevparamwrap::kMsgChannelAlarm, r.constData(), r.size());
    QCOMPARE(model.getChRecordState(0), 1);
    QVERIFY(!model.isChnAlarmActive(0, zqdevparamwrap::kAlarmMotion));
    QVERIFY(model.isChnAlarmActive(0, zqdevparamwrap::kAlarmIo));
    QVERIFY(model.isChnAlarmActive(0, zqdevparamwrap::kAlarmPir));
}

void tst_devparamwrap::channelInformation()
{
    setCustomer(1, true);
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":2})"), 0, false);
    model.m_DevVersion = QStringLiteral("V1.2-20160101");
    QByteArray r = record(3 * 256);
    for (int i = 0; i < 3; ++i) {
        putU32(r, i * 256, 256);
        putU8(r, i * 256 + 36, i == 0 ? 1 : 5);
        putU8(r, i * 256 + 41, 1);
        putU32(r, i * 256 + 52, 0x5);
        putU8(r, i * 256 + 184, 1);
        putU8(r, i * 256 + 227, 0x77);
    }
    QSignalSpy states(&model, &zqdevparamwrap::updateChState);
    model.inputStrcut(zqdevparamwrap::kMsgChannelInfo, r.constData(), r.size());
    QCOMPARE(model.channelCount(), 2);
    // Not authorised on that firmware counts as online for customer 1.
    QCOMPARE(model.getChState(0), 2);
    QCOMPARE(model.getChState(1), 5);
    QCOMPARE(model.chnInfo(1)->videoLoss, quint8(1));
    QCOMPARE(model.chnInfo(1)->abilityWord, 5u);
    QCOMPARE(model.chnInfo(1)->autoConnect, quint8(1));
    QCOMPARE(model.chnInfo(1)->abilityWords3[15], quint8(0x77));
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first(), (QList<QVariant>{-1, 0}));
}

void tst_devparamwrap::channelInformationBadSizes_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("signalCount");
    QByteArray good = record(2 * 64);
    putU32(good, 0, 64);
    putU8(good, 36, 2);
    putU32(good, 64, 64);
    putU8(good, 64 + 36, 3);
    QByteArray zeroFirst = good;
    putU32(zeroFirst, 0, 0);
    QByteArray negativeSecond = good;
    putU32(negativeSecond, 64, quint32(-4));
    QByteArray overlong = good;
    putU32(overlong, 64, 1000);
    QTest::newRow("short records read their fields as zero beyond their end") << good << QList<int>{2, 3} << 1;
    QTest::newRow("empty payload") << QByteArray() << QList<int>{0, 0} << 0;
    QTest::newRow("three bytes") << QByteArray(3, '\1') << QList<int>{0, 0} << 0;
    QTest::newRow("first size zero") << zeroFirst << QList<int>{0, 0} << 0;
    QTest::newRow("second size negative ends") << negativeSecond << QList<int>{2, 0} << 1;
    QTest::newRow("second record beyond the payload ends") << overlong << QList<int>{2, 0} << 1;
}

void tst_devparamwrap::channelInformationBadSizes()
{
    QFETCH(QByteArray, payload);
    QFETCH(QList<int>, states);
    QFETCH(int, signalCount);
    zqdevparamwrap model;
    model.init(3, json(R"({"ChannelNum":2})"), 0, false);
    QSignalSpy spy(&model, &zqdevparamwrap::updateChState);
    model.inputStrcut(zqdevparamwrap::kMsgChannelInfo, payload.isEmpty() ? nullptr : payload.constData(),
                      payload.size());
    QCOMPARE((QList<int>{model.getChState(0), model.getChState(1)}), states);
    QCOMPARE(spy.count(), signalCount);
}

void tst_devparamwrap::fixedRecords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");

    QByteArray lock = record(zqdevrecords::kLoginLockSize);
    putU32(lock, 4, 3);
    lock[8] = char(0xEA);
    lock[9] = char(0x07);
    putU8(lock, 10, 12);
    putU8(lock, 11, 17);
    putU8(lock, 12, 18);
    putU8(lock, 13, 5);
    putU8(lock, 14, 9);
    putText(lock, 16, "00:11:22:33:44:55");
    putText(lock, 48, QByteArray(32, 'S')); // no NUL: read to the field's end only
    putU32(lock, 80, 5);
    putU32(lock, 84, 300);
    QTest::newRow("113 login lock") << 113 << lock
                                    << QByteArray(R"({"Day":17,"Hour":18,"Minute":5,"Month":12,"Second":9,"Year":2026,)"
                                                  R"("locktime":300,"loginlimitcount":5,"mac":"00:11:22:33:44:55",)"
                                                  R"("serialNumber":"SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS","times":3})");
    QTest::newRow("113 short record") << 113 << lock.left(6)
                                      << QByteArray(R"({"Day":0,"Hour":0,"Minute":0,"Month":0,"Second":0,"Year":0,)"
                                                    R"("locktime":0,"loginlimitcount":0,"mac":"","serialNumber":"",)"
                                                    R"("times":3})");
    QTest::newRow("203 ftp upgrade") << 203 << QByteArray("\x32\x01", 2)
                                     << QByteArray(R"({"UpgradeProcess":50,"UpgradeStatus":1})");
    QByteArray hdd = record(zqdevrecords::kHddStatusSize + 10);
    putU8(hdd, 0, 2);
    putText(hdd, 4, QByteArray(50, 'H'));
    QTest::newRow("213 disk status, long record cut") << 213 << hdd
                                                      << QByteArray(R"({"HddSN":"HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH",)"
                                                                    R"("HddStatus":2})");
    QByteArray lens = record(zqdevrecords::kPtzLensSize);
    putU32(lens, 4, 0x80000001u);
    putU32(lens, 8, 120);
    putU32(lens, 12, 5);
    putU32(lens, 16, 300);
    putU32(lens, 20, 7);
    putU8(lens, 24, 1);
    QTest::newRow("253 lens") << 253 << lens
                              << QByteArray(R"({"ChannelMask":2147483649,"autoFocusState":1,"curFocusValue":300,)"
                                            R"("curZoomValue":120,"focusStep":7,"zoomStep":5})");
    QByteArray group = record(zqdevrecords::kGroupParamSize);
    putU32(group, 4, 2);
    putU32(group, 8, 14);
    QTest::newRow("257 group parameter") << 257 << group << QByteArray(R"({"chn":2,"pageType":14})");
    QByteArray light = record(zqdevrecords::kLightStatusSize);
    putU32(light, 4, 1);
    for (int i = 8; i < 16; ++i)
        putU8(light, i, quint8(i));
    QTest::newRow("258 light") << 258 << light
                               << QByteArray(R"({"AudioAlarmSwitch":10,"FlashFrequency":13,"FlashLight":11,)"
                                             R"("FloodLightMode":8,"FloodLightValue":9,"LineOutVolume":12,)"
                                             R"("RedBlueLightSwitch":15,"chn":1,"isDualtalkWorking":14})");
    QByteArray version = record(zqdevrecords::kVersionInfoSize);
    putText(version, 0, "V1.0.0.1");
    putText(version, 8, "V2");
    putText(version, 16, "NP-N408");
    putText(version, 32, QByteArray(512, 'm'));
    putText(version, 544, "tail");
    QTest::newRow("615 version, message without NUL")
        << 615 << version
        << QByteArray(R"({"NewVersion":"V2","OldVersion":"V1.0.0.1","message":")") + QByteArray(512, 'm')
               + QByteArray(R"(","model":"NP-N408"})");
}

void tst_devparamwrap::fixedRecords()
{
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);
    zqdevparamwrap model;
    QJsonObject got;
    bool emitted = false;
    const auto take = [&](const QJsonObject &o) {
        got = o;
        emitted = true;
    };
    connect(&model, &zqdevparamwrap::updateLoginForbidIP, this, take);
    connect(&model, &zqdevparamwrap::updateUpgradeStatus, this, take);
    connect(&model, &zqdevparamwrap::updateHddStatus, this, take);
    connect(&model, &zqdevparamwrap::updatePTZIpcStat, this, take);
    connect(&model, &zqdevparamwrap::GroupParamChanged, this, take);
    connect(&model, &zqdevparamwrap::updateFloodLight, this, take);
    connect(&model, &zqdevparamwrap::httpUgradeInfo, this, [&](QJsonObject &o, bool pop) {
        QVERIFY(!pop);
        take(o);
    });
    QSignalSpy hddAlarm(&model, &zqdevparamwrap::updateHddAlarm);
    model.inputStrcut(type, payload.constData(), payload.size());
    QVERIFY(emitted);
    QCOMPARE(QJsonDocument(got).toJson(QJsonDocument::Compact), expected);
    QCOMPARE(hddAlarm.count(), type == zqdevparamwrap::kMsgHddStatus ? 1 : 0);
    if (hddAlarm.count()) {
        QCOMPARE(hddAlarm.first().at(0).toInt(), 3);
        QCOMPARE(hddAlarm.first().at(1).toInt(), 2);
    }
}

void tst_devparamwrap::deviceName_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("leading NULs skipped") << QByteArray("\0\0Gate\0junk", 11) << QStringList{"Gate"};
    QTest::newRow("UTF-8 up to the end") << QByteArray("Tor\xc3\xbc") << QStringList{QString::fromUtf8("Tor\xc3\xbc")};
    QTest::newRow("only NULs") << QByteArray(8, '\0') << QStringList{};
    QTest::newRow("long name cut") << QByteArray(300, 'n') << QStringList{QString(256, QLatin1Char('n'))};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void tst_devparamwrap::deviceName()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, names);
    zqdevparamwrap model;
    QStringList got;
    connect(&model, &zqdevparamwrap::DeviceNameChanged, this, [&](const QString &n) { got << n; });
    model.inputStrcut(zqdevparamwrap::kMsgDeviceName, payload.constData(), payload.size());
    // An unknown type changes nothing.
    model.inputStrcut(999, payload.constData(), payload.size());
    QCOMPARE(got, names);
}

ZQ_TEST_MAIN(tst_devparamwrap)
#include "tst_devparamwrap.moc"
