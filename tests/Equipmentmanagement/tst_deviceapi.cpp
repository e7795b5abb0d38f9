#include "deviceiteminfo.h"
#include "httpobj.h"
#include "tnnetworkserial.h"
#include "zqappclosing.h"
#include "zqclientconfig.h"
#include "zqdevsession.h"
#include "zqhttptestkit.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"

#include <QApplication>
#include <QMetaMethod>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

// A device's HTTP side that answers only when the test says so, to see what is sent while an answer waits.
class zqHoldServer : public QTcpServer
{
public:
    struct Held
    {
        QTcpSocket *socket;
        QByteArray path;
        QJsonObject body;
    };
    QList<Held> requests;

    zqHoldServer() { listen(QHostAddress::LocalHost); }
    void answer(int index, int status, const QByteArray &contentType, const QByteArray &body)
    {
        QTcpSocket *s = requests.at(index).socket;
        s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
                 "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    void answerJson(int index, const QJsonObject &reply, int status = 200)
    {
        answer(index, status, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }
    QList<QByteArray> paths() const
    {
        QList<QByteArray> list;
        for (const Held &h : requests)
            list << h.path;
        return list;
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *s = new QTcpSocket(this);
        s->setSocketDescriptor(handle);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            QByteArray &in = m_buffers[s];
            in += s->readAll();
            const int end = in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = in.left(end).split('\n');
            int length = 0;
            for (const QByteArray &line : lines)
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toInt();
            if (in.size() < end + 4 + length)
                return;
            QByteArray path = lines.first().split(' ').value(1);
            path = path.left(path.indexOf('?'));
            requests.append({s, path, QJsonDocument::fromJson(in.mid(end + 4, length)).object()});
            in.clear();
        });
    }

private:
    std::map<QTcpSocket *, QByteArray> m_buffers;
};

// The device's JSON API queue and the routing of its answers, against a held HTTP side and virtual devices.
class tst_deviceapi : public QObject
{
    Q_OBJECT

    std::unique_ptr<zqHttpTestBed> bed;

    // Spies on every signal the device object declares, by name.
    struct Signals
    {
        std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
        explicit Signals(DeviceIteminfo &device)
        {
            const QMetaObject &meta = DeviceIteminfo::staticMetaObject;
            for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
                const QMetaMethod m = meta.method(i);
                if (m.methodType() == QMetaMethod::Signal)
                    spies[m.methodSignature()] = std::make_unique<QSignalSpy>(&device, m);
            }
        }
        QStringList fired() const
        {
            QStringList names;
            for (const auto &s : spies)
                if (!s.second->isEmpty())
                    names << QString::fromLatin1(s.first.left(s.first.indexOf('(')));
            return names;
        }
        void clear()
        {
            for (auto &s : spies)
                s.second->clear();
        }
        QSignalSpy &operator[](const char *signature) { return *spies.at(signature); }
    };

    static void pointAt(DeviceIteminfo &device, quint16 port)
    {
        device.m_address = "127.0.0.1";
        device.m_webPort = port;
        device.m_protocol = DeviceIteminfo::ProtocolHttp;
        device.m_user = "admin";
        device.m_password = "admin123";
        zqdevsession::instance()->ensureHttp(device);
    }
    // A device on a held HTTP side with two information queries queued, the first one sent.
    struct HeldDevice
    {
        zqHoldServer server;
        DeviceIteminfo device;
        QSignalSpy info{&device, &DeviceIteminfo::SendHttpDevInfo};
        HeldDevice() { pointAt(device, server.serverPort()); }
        bool queueTwo(int firstTimeoutSeconds)
        {
            device.postHttpRequest("/API/SystemInfo/Base/Get", {}, 228, firstTimeoutSeconds);
            device.QueryDevInfoByHttp(229);
            return QTest::qWaitFor([this] { return server.requests.size() == 1; }, 10000);
        }
    };

    static QJsonObject success(const QJsonObject &data = {})
    {
        return QJsonObject{{"result", "success"}, {"data", data}};
    }

private slots:
    void initTestCase()
    {
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        qRegisterMetaType<QJsonObject>();
        zqdevsession::instance();
        loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    }
    void cleanup()
    {
        g_appClosing = false;
        g_loginMode = kLocalLoginMode;
    }

    // Every command number reaches the signal the table names for it; parsers and dropped numbers emit none.
    void routing()
    {
        struct Row
        {
            int first;
            int last;
            const char *signal;
        };
        const Row table[] = {
            {1, 7, "sendHttpObjSigConfig"}, {9, 40, "sendHttpObjSigAlarmWidget"},
            {41, 74, "sendHttpObjSigSetupWidget"}, {75, 77, "sendHttpObjSigSceneCountWidget"},
            {78, 79, "sendHttpObjSigCognition"}, {80, 84, "sendHttpObjSigChangeGroup"},
            {85, 88, "sendHttpObjSigCognition"}, {89, 94, "sendHttpObjSigAISceneCC"},
            {97, 98, "sendHttpObjSigPreviewPTZ"}, {110, 115, "sendHttpObjSigVideoSetting"},
            {116, 122, "sendHttpObjSigAISceneCC"}, {124, 130, "sendHttpObjSigPreviewPTZ"},
            {131, 131, "sendPlayBackPic"}, {132, 132, "sendPicimage"}, {133, 133, "sendRemoteLog"},
            {136, 137, "sendSearchTagPlayBack"}, {138, 138, "sendAddTagName"}, {139, 139, "sendModifyTagName"},
            {140, 140, "sendDelTagPlayBack"}, {141, 141, "sendGetPreviewTime"}, {145, 145, "SetEncyPwdSuccess"},
            {146, 146, "switchBroadcastAnswer"}, {147, 159, "sendSwitchRemoteSetting"},
            {160, 160, "sendSwitchStatusInfo"}, {161, 162, "sendSwitchRemoteSetting"},
            {165, 165, "sendGetRangeRes"}, {168, 168, "sendGetPasswordRuleRes"}, {169, 169, "sendGetPublicKeyRes"},
            {172, 172, "getRecoverPwdRangeRes"}, {173, 173, "sendGetPbkSetRecvoerPwd"},
            {174, 174, "sendGetCertificate"}, {175, 175, "recvSetRecoverPwd"},
            {176, 176, "getRecoverPwdAuthRangeRes"}, {177, 177, "RecoverPwdAuthRes"},
            {178, 178, "GetSaltRecvoerPwdSetRes"}, {179, 179, "SetRecoverPwdAuthRes"},
            {180, 180, "sendSwitchRemoteSetting"}, {181, 181, "getDevChannelInfo"}, {182, 182, "sendSwitchStatusInfo"},
            {183, 183, "GetHttpObjSigPreviewManualAlarm"}, {184, 184, "SetHttpObjSigPreviewManualAlarm"},
            {185, 186, "sendHttpObjSigPreviewPTZ"}, {189, 192, "sendHttpObjSigCognition"},
            {193, 201, "sendLPDetectHttpObjSig"}, {202, 202, "searchPlateRes"}, {203, 203, "getPlateByIndexRes"},
            {204, 204, "getPlateByIdRes"}, {205, 205, "stopPlateSearchRes"}, {207, 207, "SearchAISceneFaceCount"},
            {211, 216, "sendPromptsPageRes"}, {217, 217, "SendHttpZeroChnInfo"}, {219, 221, "SendHttpkomandInfo"},
            {223, 223, "addPlatePicRes"}, {227, 227, "addPlatePicRes"}, {228, 231, "SendHttpDevInfo"},
            {237, 237, "recvSetRecoverPwd"}, {239, 240, "sendSwitchRemoteSetting"}, {242, 242, "sendSetEventLockState"},
            {243, 245, "SendHttpLightInfo"}, {246, 246, "SendGetMobiledevInfo"}, {247, 247, "SendSetMobiledevInfo"},
            {251, 251, "SendHttpDevInfo"}, {252, 252, "sendHttpObjSigPreviewPTZ"}, {255, 258, "SendDeviceConfig"},
            {262, 263, "sendVoiceChangeInfo"}, {266, 266, "sendHttpObjSigAISceneCC"},
            {275, 275, "sendHttpObjSigPreviewPTZ"}, {276, 277, "SendtHttpStitchSig"},
            {278, 278, "sendLPDetectHttpObjSig"}, {280, 280, "GetRemoteAdvChInfo"}, {282, 282, "sendLPDetectHttpObjSig"},
            {283, 284, "addPlatePicRes"}, {285, 286, "sendHttpObjSigPreviewPTZ"},
            {289, 290, "sendHttpCcStatisticsObjSig"}, {291, 291, "sendHttpCcReportFormsObjSig"},
            {292, 292, "searchPicbyID"}, {293, 293, "sendHttpObjSigAccess"}, {296, 316, "sendHttpObjSigAccess"},
            {317, 317, "sendHttpCcReportFormsMonthSig"}, {318, 318, "sendHttpObjSigPreviewPTZ"},
            {322, 322, "showMessageTip"}, {323, 323, "sendHttpCcStatisticsObjSig"},
        };
        DeviceIteminfo device;
        Signals spies(device);
        const QJsonObject refused{{"result", "not_support"}};
        for (int command = -1; command <= 1234; ++command) {
            QString expected;
            for (const Row &r : table)
                if (command >= r.first && command <= r.last)
                    expected = QString::fromLatin1(r.signal);
            if (command >= DeviceIteminfo::kFirstSeriesCommand)
                expected = "sendGetPreviewTimeSeq";
            spies.clear();
            device.recHttpResp(command, refused, 0, "raw");
            QCOMPARE(spies.fired().join(','), expected);
        }
        // The arguments as the pages receive them.
        spies.clear();
        device.recHttpResp(301, refused, 1, "raw");
        QCOMPARE(spies["sendHttpObjSigAccess(int,QJsonObject,int,QByteArray)"].first(),
                 (QVariantList{301, refused, 1, QByteArray("raw")}));
        device.recHttpResp(291, refused, 0, QByteArray());
        QCOMPARE(spies["sendHttpCcReportFormsObjSig(int,QJsonObject,int,DeviceIteminfo*)"].first().at(3)
                     .value<DeviceIteminfo *>(),
                 &device);
    }

    void routingWithParam()
    {
        const std::map<int, const char *> table{
            {141, "sendGetPreviewTime"},     {143, "sendGetPicRecordByMonth"}, {144, "sendGetTagRecordByMonth"},
            {166, "sendGetReordDevTime"},    {206, "LicensePlateMonthRes"},    {248, "FaceMonthSearchReq"},
            {249, "FaceMonthSearchReq"},     {250, "RepeatorMonthSearchReq"},  {273, "EmapTrackMonthSearchReq"},
            {287, "MultiMonthSearchReq"},    {319, "AccessControlMonthRes"},
        };
        DeviceIteminfo device;
        Signals spies(device);
        const QJsonObject param{{"row", 3}};
        for (int command = 0; command <= 1000; ++command) {
            spies.clear();
            device.recHttpRespWithParam(command, success(), 0, param);
            const auto it = table.find(command);
            QCOMPARE(spies.fired().join(','), QString::fromLatin1(it == table.end() ? "" : it->second));
        }
        spies.clear();
        device.recHttpRespWithParam(141, success(), 2, param);
        QCOMPARE(spies["sendGetPreviewTime(int,QJsonObject,int,QJsonObject)"].first(),
                 (QVariantList{141, success(), 2, param}));
        QVERIFY(spies["sendGetPreviewTime(int,QJsonObject,int)"].isEmpty());
    }

    void routingParsersAndGuards()
    {
        DeviceIteminfo device;
        Signals spies(device);
        device.recHttpResp(0, success({{"software_version", "V5.1"}, {"device_name", "Hall"}, {"p2p_id", "P2P7"}}), 0,
                           {});
        QCOMPARE(device.m_version, QString("V5.1"));
        QCOMPARE(device.m_name, QString("Hall"));
        QCOMPARE(device.m_p2pId, QString("P2P7"));
        // A refused answer changes nothing; a number where a text belongs is not taken.
        device.recHttpResp(0, QJsonObject{{"result", "no_permission"}, {"data", QJsonObject{{"software_version", "X"}}}},
                           0, {});
        device.recHttpResp(0, success({{"software_version", 7}}), 0, {});
        QCOMPARE(device.m_version, QString("V5.1"));
        // A channel password answer no change waits for tells nothing; a general-settings write only when it failed.
        device.recHttpResp(269, success(), 0, {});
        device.recHttpResp(269, QJsonObject{{"result", "fail"}}, 0, {});
        device.recHttpResp(322, success(), 0, {});
        device.recHttpResp(322, success(), 2, {});
        QSignalSpy &tips = spies["showMessageTip(int,bool)"];
        QCOMPARE(tips.size(), 1);
        QCOMPARE(tips.at(0), (QVariantList{929, false}));
        QVERIFY(spies["ipcPasswordFinished(int,bool,QString)"].isEmpty());
        // After the main window began to close nothing is routed.
        spies.clear();
        g_appClosing = true;
        device.recHttpResp(228, success(), 0, {});
        device.recHttpResp(1000, success(), 0, {});
        device.recHttpRespWithParam(143, success(), 0, {});
        QCOMPARE(spies.fired(), QStringList());
    }

    // Session requests go out one at a time, in order, and each answer moves the queue only for its own request.
    void oneAtATimeInOrder()
    {
        zqHoldServer server;
        DeviceIteminfo device;
        pointAt(device, server.serverPort());
        QSignalSpy info(&device, &DeviceIteminfo::SendHttpDevInfo);
        device.QueryDevInfoByHttp(228);
        device.QueryDevInfoByHttp(229);
        device.QueryDevInfoByHttp(230);
        QCOMPARE(device.m_serial->size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
        QCOMPARE(server.requests.first().body, (QJsonObject{{"version", "1.0"}, {"data", QJsonObject()}}));
        // A page's own request goes out beside the queue; once it has arrived, the waiting ones have not.
        device.m_httpObj->sendJsonRequest("/API/Transport/Echo", {}, 1234, 10, true);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 10000);
        QCOMPARE(server.paths(), (QList<QByteArray>{"/API/SystemInfo/Base/Get", "/API/Transport/Echo"}));
        server.answerJson(0, success({{"n", 1}}));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 3, 10000);
        QCOMPARE(server.requests.at(2).path, QByteArray("/API/SystemInfo/Channel/Get"));
        server.answerJson(2, success({{"n", 2}}));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 4, 10000);
        server.answerJson(3, success({{"n", 3}}));
        QTRY_COMPARE_WITH_TIMEOUT(info.size(), 3, 10000);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(info.at(i).at(0).toInt(), 228 + i);
            QCOMPARE(info.at(i).at(1).toJsonObject().value("data").toObject().value("n").toInt(), i + 1);
            QCOMPARE(info.at(i).at(2).toInt(), 0);
        }
        QVERIFY(device.m_serial->isEmpty());
    }

    // A page's request with the head's command number answered first: routed, but the head stays outstanding.
    void pageAnswerWithTheHeadsNumber()
    {
        HeldDevice held;
        zqHoldServer &server = held.server;
        DeviceIteminfo &device = held.device;
        QSignalSpy &info = held.info;
        QVERIFY(held.queueTwo(60));
        device.m_httpObj->sendJsonRequest("/API/SystemInfo/Base/Get", {}, 228, 10, true);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 10000);
        server.answerJson(1, success({{"from", "page"}}));
        QTRY_COMPARE_WITH_TIMEOUT(info.size(), 1, 10000);
        QCOMPARE(info.at(0).at(1).toJsonObject().value("data").toObject().value("from").toString(), QString("page"));
        QCOMPARE(device.m_serial->size(), 2);
        QCOMPARE(device.m_serial->entries().first().command, 228);
        server.answerJson(0, success({{"from", "queue"}}));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 3, 10000);
        QCOMPARE(server.requests.at(2).path, QByteArray("/API/SystemInfo/Channel/Get"));
        QCOMPARE(info.size(), 2);
        QCOMPARE(device.m_serial->size(), 1);
    }

    // A head that fails in any way is reported with its result and the queue goes on.
    void failedHead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("word");
        QTest::newRow("refused") << 200 << QByteArray("application/json") << QByteArray(R"({"result":"no_permission"})")
                                 << 0 << "no_permission";
        QTest::newRow("not JSON") << 200 << QByteArray("text/plain") << QByteArray("hello") << 1 << "";
        QTest::newRow("status 500") << 500 << QByteArray("application/json") << QByteArray(R"({"result":"busy"})")
                                    << 1 << "busy";
        QTest::newRow("silence") << 0 << QByteArray() << QByteArray() << 2 << "";
    }
    void failedHead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(QString, word);
        HeldDevice held;
        zqHoldServer &server = held.server;
        QSignalSpy &info = held.info;
        QVERIFY(held.queueTwo(1));
        if (status)
            server.answer(0, status, contentType, body);
        QTRY_COMPARE_WITH_TIMEOUT(info.size(), 1, 10000);
        QCOMPARE(info.at(0).at(0).toInt(), 228);
        QCOMPARE(info.at(0).at(2).toInt(), result);
        QCOMPARE(info.at(0).at(1).toJsonObject().value("result").toString(), word);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 10000);
        server.answerJson(1, success());
        QTRY_COMPARE_WITH_TIMEOUT(info.size(), 2, 10000);
        QCOMPARE(info.at(1).at(2).toInt(), 0);
    }

    // Nothing is queued without an HTTP API, and nothing starts after the main window began to close.
    void nothingSent()
    {
        zqHoldServer server;
        DeviceIteminfo device;
        device.QueryDevInfoByHttp(228);  // no client yet
        pointAt(device, server.serverPort());
        device.m_protocol = DeviceIteminfo::ProtocolMedia;
        device.QueryDevInfoByHttp(228);
        device.queryHttpInfo(0);
        QCOMPARE(device.m_serial->size(), 0);
        device.m_protocol = DeviceIteminfo::ProtocolHttp;
        device.QueryDevInfoByHttp(999);
        g_appClosing = true;
        device.queryHttpInfo(236);
        device.QueryDevInfoByHttp(228);
        QCOMPARE(device.m_serial->size(), 1);
        g_appClosing = false;
        // The page's request is the later event that the queued one would have come before.
        device.m_httpObj->sendJsonRequest("/API/Transport/Echo", {}, 1000, 10, true);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
        QCOMPARE(server.requests.first().path, QByteArray("/API/Transport/Echo"));
    }

    // Without a sender each queued request is reported as failed, in order, and none blocks the next.
    void sendFailureReported()
    {
        DeviceIteminfo device;
        pointAt(device, 9);
        QSignalSpy info(&device, &DeviceIteminfo::SendHttpDevInfo);
        DeviceIteminfo::setSessionEngine(nullptr);
        device.QueryDevInfoByHttp(228);
        device.QueryDevInfoByHttp(229);
        QTRY_COMPARE_WITH_TIMEOUT(info.size(), 2, 5000);
        zqdevsession::instance();
        QCOMPARE(info.at(0), (QVariantList{228, QJsonObject(), -1}));
        QCOMPARE(info.at(1), (QVariantList{229, QJsonObject(), -1}));
    }

    // The queries after login against a virtual device: in their order, with the session's parsers fed.
    void queriesAfterLogin()
    {
        DeviceIteminfo device;
        pointAt(device, quint16(bed->port(0).toInt()));
        QVERIFY(bed->apiLogin(0, device.m_token, device.m_cookie));
        QSignalSpy info(&device, &DeviceIteminfo::SendHttpDevInfo);
        device.queryHttpInfo(0);
        device.queryHttpInfo(236);
        device.QueryDevInfoByHttp(228);
        device.QueryDevInfoByHttp(229);
        device.QueryDevInfoByHttp(251);
        QTRY_COMPARE_WITH_TIMEOUT(info.size(), 3, 15000);
        QCOMPARE(device.m_version, QString::fromStdString(bed->device(0)->config().version));
        QCOMPARE(device.m_name, QString("Test recorder"));
        QCOMPARE(info.at(0).at(0).toInt(), 228);
        QCOMPARE(info.at(0).at(2).toInt(), 0);
        QCOMPARE(info.at(0).at(1).toJsonObject().value("data").toObject().value("device_name").toString(),
                 QString("Test recorder"));
        QCOMPARE(info.at(1).at(0).toInt(), 229);
        QCOMPARE(info.at(1).at(2).toInt(), 0);
        QCOMPARE(info.at(2).at(0).toInt(), 251);
        QVERIFY(device.m_serial->isEmpty());
    }

    void connectTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("textId");
        QTest::addColumn<bool>("isError");
        QTest::newRow("logged out") << -1 << 1006 << false;
        QTest::newRow("connecting") << 0 << 66 << false;
        QTest::newRow("online") << 1 << 68 << false;
        QTest::newRow("offline") << 2 << 67 << false;
        QTest::newRow("wrong password") << 5 << 302 << true;
        QTest::newRow("p2p") << 13 << 169 << false;
        QTest::newRow("not activated") << 15 << 1693 << true;
        QTest::newRow("lan") << 18 << 1750 << false;
        QTest::newRow("double check") << 20 << 4166 << true;
        QTest::newRow("unknown") << 21 << 1006 << false;
    }
    void connectTexts()
    {
        QFETCH(int, state);
        QFETCH(int, textId);
        QFETCH(bool, isError);
        DeviceIteminfo device;
        device.m_nConnStatus = state;
        QVERIFY(!getLangText(textId).isEmpty());
        QCOMPARE(device.getConnectStatusText(), getLangText(textId));
        QCOMPARE(device.getConnectErrorText(), isError ? getLangText(textId) : QString());
    }

    void lockCountdown()
    {
        DeviceIteminfo device;
        device.m_nConnStatus = 12;
        device.m_loginLimitCount = "5";
        device.m_lockSeconds = "2";
        QCOMPARE(device.getConnectStatusText(), getLangText(1192).arg("5", "2"));
        QCOMPARE(device.getConnectErrorText(), device.getConnectStatusText());
        device.startLockCountdown();
        QTRY_COMPARE_WITH_TIMEOUT(device.m_lockSeconds, QString("1"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(device.m_lockSeconds, QString("0"), 3000);
    }

    // The own-SDK queries go out once per login; firmware checks of devices logging in together are spaced.
    void queryDevInfoOncePerLogin()
    {
        g_loginMode = 1;
        DeviceIteminfo device;
        QSignalSpy simple(&device, &DeviceIteminfo::ownSdkSimpleQuery);
        QSignalSpy param(&device, &DeviceIteminfo::ownSdkParamQuery);
        QSignalSpy check(&device, &DeviceIteminfo::checkFirmwareNow);
        device.m_queryAfterLogin = true;
        bool changed = false;
        device.queryDevInfo(changed);
        device.queryDevInfo(changed);
        QCOMPARE(simple.size(), 2);
        QCOMPARE(simple.at(0).at(0).toInt(), 611);
        QCOMPARE(simple.at(1).at(0).toInt(), 610);
        QCOMPARE(param.size(), 1);
        QCOMPARE(param.first().at(0).toInt(), 502);
        const QJsonObject query = QJsonDocument::fromJson(param.first().at(1).toString().toUtf8()).object();
        QCOMPARE(query.value("type").toInt(), 900);
        QCOMPARE(QJsonDocument::fromJson(query.value("data").toString().toUtf8()).object(),
                 (QJsonObject{{"bQuerySecondParam", false}}));
        QCOMPARE(check.size(), 0);  // other login modes wait six seconds
        QCOMPARE(changed, false);
    }
    void firmwareChecksSpaced()
    {
        DeviceIteminfo first;
        DeviceIteminfo second;
        QSignalSpy one(&first, &DeviceIteminfo::checkFirmwareNow);
        QSignalSpy two(&second, &DeviceIteminfo::checkFirmwareNow);
        bool changed = false;
        first.queryDevInfo(changed);
        QElapsedTimer clock;
        clock.start();
        second.queryDevInfo(changed);
        QCOMPARE(one.size(), 1);
        QCOMPARE(two.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(two.size(), 1, 5000);
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    }

    void cloudBindStateAndName()
    {
        DeviceIteminfo device;
        device.m_id = 7;
        device.m_name = "Gate";
        QSignalSpy rows(&device, &DeviceIteminfo::deviceRowChanged);
        QSignalSpy named(&device, &DeviceIteminfo::deviceNameAdopted);
        zqClientConfig::instance()->customer[48] = true;
        device.setCloudBindState(5);  // offline: only the state and its column
        device.setCloudBindState(5);
        zqClientConfig::instance()->customer[48] = false;
        QCOMPARE(device.cloudBindState(), 5);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(1).toInt(), 8);
        device.adoptDeviceName("");
        device.adoptDeviceName("Gate");
        QCOMPARE(named.size(), 0);
        device.adoptDeviceName("Porch");
        QCOMPARE(device.m_name, QString("Porch"));
        QCOMPARE(named.first(), (QVariantList{qint64(7), QString("Porch")}));
    }

    void loginOutcomes()
    {
        DeviceIteminfo device;
        device.m_loginType = 0;
        QSignalSpy status(&device, &DeviceIteminfo::sendConnectStatus);
        QSignalSpy web(&device, &DeviceIteminfo::webConnectstatus);
        device.m_connected = true;
        device.handleFirstLogin(QJsonObject{{"activation_pwd", true}});
        QCOMPARE(device.m_nConnStatus, 15);
        QVERIFY(device.m_firstLogin);
        QVERIFY(!device.m_connected);
        QCOMPARE(status.last(), (QVariantList{15, 0, 0}));
        device.m_connected = true;
        device.handleDoubleCheck(QJsonObject{
            {"data", QJsonObject{{"group_members", QJsonArray{"a@x", 5, "b@x"}}}},
            {"info", QJsonObject{{"ip", "10.0.0.9"}, {"port", 8443}, {"protocol", "https"}}}});
        QCOMPARE(device.m_groupMembers, (QStringList{"a@x", "b@x"}));
        QCOMPARE(device.m_nConnStatus, 20);
        QVERIFY(!device.m_connected);
        QVERIFY(!device.m_firstLogin);
        QCOMPARE(device.m_realIp, QString("10.0.0.9"));
        QCOMPARE(device.m_realPort, 8443);
        QCOMPARE(device.m_protocol, int(DeviceIteminfo::ProtocolHttps));
        QCOMPARE(device.m_loginPortType, int(DeviceIteminfo::ProtocolHttps));
        QCOMPARE(web.last(), (QVariantList{20}));
    }
};

ZQ_TEST_MAIN(tst_deviceapi)
#include "tst_deviceapi.moc"
