#include "deviceiteminfo.h"
#include "httparam.h"
#include "httpobj.h"
#include "zqhttp.h"
#include "zqhttptestkit.h"
#include "zqtesthome.h"

#include <QApplication>
#include <QAuthenticator>
#include <QNetworkReply>

// The request objects on the HTTP engine, against virtual devices on 127.0.0.1.
class tst_httpfrontends : public QObject
{
    Q_OBJECT

    std::unique_ptr<zqHttpTestBed> bed;

    struct FoundDevice
    {
        QString user;
        QString password;
    };

    void fault(const QString &path, int delayMs, int status = 0)
    {
        bed->command({{"command", "http fault"}, {"path", path}, {"delay ms", delayMs}, {"status", status}});
    }
    void pointAt(DeviceIteminfo &device, int index, bool https = false)
    {
        device.m_name = QStringLiteral("Recorder %1").arg(index);
        device.m_address = "127.0.0.1";
        device.m_webPort = quint16(bed->port(index, https).toInt());
        device.m_protocol = https ? 1 : 0;
        device.m_user = "admin";
        device.m_password = "admin123";
    }

private slots:
    void initTestCase()
    {
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        qRegisterMetaType<QJsonObject>();
    }
    void cleanup()
    {
        bed->command({{"command", "clear http faults"}});
        zqhttpobj::setCertificateAsker(nullptr);
    }

    void answers_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("fileSignal");
        QTest::addColumn<QString>("addedKey");
        QTest::newRow("json 200") << 1 << "/API/Transport/Echo" << 0 << 0 << false << "x-download-token";
        QTest::newRow("bytes 200") << 1 << "/API/Transport/Download" << 0 << 1 << true << "";
        QTest::newRow("json 400") << 1 << "/API/Transport/Echo" << 400 << 1 << false << "";
        QTest::newRow("316: 200 is good") << 316 << "/API/Transport/Download" << 0 << 0 << false << "";
        QTest::newRow("162: body as text") << 162 << "/API/Transport/Download" << 0 << 0 << false << "download text";
        QTest::newRow("98: body echoed") << 98 << "/API/Transport/Echo" << 0 << 0 << false << "vmssendobj";
        QTest::newRow("99: nothing echoed") << 99 << "/API/Transport/Echo" << 0 << 0 << false << "x-download-token";
    }
    void answers()
    {
        QFETCH(int, cmd);
        QFETCH(QString, path);
        QFETCH(int, faultStatus);
        QFETCH(int, result);
        QFETCH(bool, fileSignal);
        QFETCH(QString, addedKey);
        if (faultStatus)
            fault(path, 0, faultStatus);
        DeviceIteminfo device;
        pointAt(device, 0);
        httpObj http(nullptr, &device);
        QSignalSpy answers(&http, &httpObj::HttpResp);
        QSignalSpy files(&http, &httpObj::httpReplyFileSig);
        const QJsonObject body = zqEnvelope({{"id", 4}});
        QVERIFY(http.sendJsonRequest(path, body, cmd, 60, true));
        QVERIFY(answers.wait(15000));
        const QJsonObject answer = answers.first().at(1).toJsonObject();
        QCOMPARE(answers.first().at(0).toInt(), cmd);
        QCOMPARE(answers.first().at(2).toInt(), result);
        QCOMPARE(files.size(), fileSignal ? 1 : 0);
        QCOMPARE(answer.contains("vmssendobj"), cmd == 98);
        if (!addedKey.isEmpty())
            QVERIFY(answer.contains(addedKey));
        if (cmd == 98)
            QCOMPARE(answer.value("vmssendobj").toObject(), body);
        if (addedKey == "x-download-token")
            QCOMPARE(answer.value(addedKey).toString(), QString());
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        if (path.endsWith("Download"))
            QCOMPARE(answers.first().at(3).toByteArray(), bytes);  // the body as received
        if (fileSignal)
            QCOMPARE(files.first().at(1).toByteArray(), bytes);  // a download stays bytes
    }

    void timeOutWithParam()
    {
        fault("/API/Login/Range", 3000);
        DeviceIteminfo device;
        pointAt(device, 0);
        httpObj http(nullptr, &device);
        QSignalSpy answers(&http, &httpObj::httpRespWithParam);
        const QJsonObject param{{"row", 3}};
        http.sendJsonRequestWithParam("/API/Login/Range", zqEnvelope({}), 5, param, 1, true);
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.first().at(2).toInt(), int(httpObj::ResultTimeOut));
        QCOMPARE(answers.first().at(3).toJsonObject(), param);
        QVERIFY(answers.first().at(1).toJsonObject().isEmpty());
    }

    // The main road: a Digest login, then a request that needs its token and cookie.
    void loginThenAsk()
    {
        DeviceIteminfo device;
        pointAt(device, 0);
        httpObj http(nullptr, &device);
        QSignalSpy answers(&http, &httpObj::HttpResp);
        QVERIFY(http.sendJsonRequest("/API/Web/Login", zqEnvelope({}), 1, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.first().at(2).toInt(), 0);
        QVERIFY(http.sendRawJsonRequest("/API/Login/DeviceInfo/Get", "{}", 2, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.at(1).at(2).toInt(), 1);  // no token yet: refused
        // The token and cookie the login answered with, as the device object keeps them.
        QVERIFY(bed->apiLogin(0, device.m_token, device.m_cookie));
        QVERIFY(http.sendJsonRequest("/API/Login/DeviceInfo/Get", zqEnvelope({}), 3, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.at(2).at(2).toInt(), 0);
    }

    // The engine gives up on the device's credentials: one log-out signal, and no answer.
    void loginOutAfterGivingUp()
    {
        fault("/API/Login/Range", 1500);
        DeviceIteminfo device;
        pointAt(device, 0);
        httpObj http(nullptr, &device);
        QSignalSpy answers(&http, &httpObj::HttpResp);
        QSignalSpy loggedOut(&http, &httpObj::SendLoginOutSig);
        QVERIFY(http.sendJsonRequest("/API/Login/Range", {}, 1, 60, true));
        QNetworkReply *reply = nullptr;
        for (QNetworkReply *r : bed->manager->findChildren<QNetworkReply *>())
            if (!r->isFinished() && r->url().path() == "/API/Login/Range")
                reply = r;
        QVERIFY(reply);
        for (int i = 0; i < zqhttpobj::kAuthGiveUpCount; ++i) {
            QAuthenticator challenge;
            emit bed->manager->authenticationRequired(reply, &challenge);
        }
        QCOMPARE(loggedOut.size(), 1);
        QVERIFY(http.sendJsonRequest("/API/Transport/Echo", {}, 2, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().at(0).toInt(), 2);
    }

    void mediaAndGone()
    {
        DeviceIteminfo device;
        pointAt(device, 0);
        device.m_protocol = DeviceIteminfo::ProtocolMedia;
        httpObj media(nullptr, &device);
        QVERIFY(!media.sendJsonRequest("/API/Transport/Echo", {}, 1, 60, true));

        fault("/API/Login/Range", 300);
        pointAt(device, 0);
        int answersOfGone = 0;
        auto *gone = new httpObj(nullptr, &device);
        connect(gone, &httpObj::HttpResp, this, [&] { ++answersOfGone; });
        QVERIFY(gone->sendJsonRequest("/API/Login/Range", {}, 1, 60, true));
        delete gone;
        httpObj later(nullptr, &device);
        QSignalSpy answers(&later, &httpObj::HttpResp);
        fault("/API/Transport/Echo", 900);
        QVERIFY(later.sendJsonRequest("/API/Transport/Echo", {}, 2, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answersOfGone, 0);
    }

    void certificatePinnedWithDevice()
    {
        bed->command({{"command", "certificate"}, {"kind", "self-signed"}});
        bed->manager->clearConnectionCache();
        DeviceIteminfo device;
        pointAt(device, 0, true);
        int asked = 0;
        zqhttpobj::setCertificateAsker([&](const zqhttpobj::CertificateQuestion &q) {
            ++asked;
            return q.device == device.m_name;
        });
        {
            httpObj http(nullptr, &device);
            QSignalSpy answers(&http, &httpObj::HttpResp);
            QVERIFY(http.sendJsonRequest("/API/Transport/Echo", {}, 1, 60, true));
            QVERIFY(answers.wait(15000));
            QCOMPARE(answers.first().at(2).toInt(), 0);
        }
        QCOMPARE(asked, 1);
        QCOMPARE(device.m_certificatePin.size(), 64);
        // A new request object of the same device brings the pin along: nobody is asked again.
        bed->manager->clearConnectionCache();
        httpObj again(nullptr, &device);
        QSignalSpy answers(&again, &httpObj::HttpResp);
        QVERIFY(again.sendJsonRequest("/API/Transport/Echo", {}, 2, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.first().at(2).toInt(), 0);
        QCOMPARE(asked, 1);
        // A changed certificate: the answer says why.
        bed->command({{"command", "certificate"}, {"kind", "self-signed"}});
        bed->manager->clearConnectionCache();
        QVERIFY(again.sendJsonRequest("/API/Transport/Echo", {}, 3, 60, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.at(1).at(2).toInt(), 1);
        QVERIFY(answers.at(1).at(1).toJsonObject().value("certificate error").toString().contains(device.m_name));
        bed->command({{"command", "certificate"}, {"kind", "authority"}});
    }

    void httparamCodes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("result");
        QTest::newRow("200 success") << "/API/Transport/Echo" << 0 << 1 << 0;
        QTest::newRow("500 success") << "/API/Transport/Echo" << 500 << 1 << 1;
        QTest::newRow("not json") << "/API/Transport/Download" << 0 << 1 << 1;
        QTest::newRow("98 echoed") << "/API/Transport/Echo" << 0 << 98 << 0;
        QTest::newRow("99 not echoed") << "/API/Transport/Echo" << 0 << 99 << 0;
    }
    void httparamCodes()
    {
        QFETCH(QString, path);
        QFETCH(int, faultStatus);
        QFETCH(int, cmd);
        QFETCH(int, result);
        if (faultStatus)
            fault(path, 0, faultStatus);
        Httparam http;
        FoundDevice found{"admin", "admin123"};
        QSignalSpy answers(&http, &Httparam::HttpResp);
        const QJsonObject body = zqEnvelope({{"x", 1}});
        QVERIFY(http.sendRequest(bed->url(0, path), body, &found, cmd, true));
        QVERIFY(answers.wait(15000));
        QCOMPARE(answers.first().at(1).toInt(), result);
        QCOMPARE(answers.first().at(2).value<void *>(), static_cast<void *>(&found));
        QCOMPARE(answers.first().at(3).toInt(), cmd);
        QCOMPARE(answers.first().at(4).toJsonObject().contains("vmssendobj"), cmd == 98);
    }

    void httparamRefusals()
    {
        Httparam http;
        FoundDevice found;
        FoundDevice *none = nullptr;
        QVERIFY(!http.sendRequest(QString(), {}, &found, 1, true));
        QVERIFY(!http.sendRequest(bed->url(0, "/API/Transport/Echo"), {}, none, 1, true));
    }

    // One object logs into two devices with different passwords at once: each answer with its own record,
    // each challenge with its own device's password.
    void httparamTwoDevices()
    {
        bed->command({{"command", "user"}, {"name", "admin"}, {"password", "second-pw"}}, 1);
        Httparam http;
        FoundDevice first{"admin", "admin123"};
        FoundDevice second{"admin", "second-pw"};
        QSignalSpy answers(&http, &Httparam::HttpResp);
        QVERIFY(http.sendRequest(bed->url(0, "/API/Web/Login"), zqEnvelope({}), &first, 1, true));
        QVERIFY(http.sendRequest(bed->url(1, "/API/Web/Login"), zqEnvelope({}), &second, 1, true));
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 15000);
        QSet<void *> records;
        for (const QList<QVariant> &a : answers) {
            QCOMPARE(a.at(1).toInt(), 0);
            records << a.at(2).value<void *>();
        }
        QCOMPARE(records, (QSet<void *>{&first, &second}));
        bed->command({{"command", "user"}, {"name", "admin"}, {"password", "admin123"}}, 1);
    }

    void zqhttpTransfers()
    {
        zqhttp http;
        QSignalSpy flags(&http, &zqhttp::httpRespSig);
        QSignalSpy data(&http, &zqhttp::httpRespWithDataSig);
        http.uploadRequest(bed->url(0, "/API/Transport/Echo"), QByteArray("\x00\xff raw", 6), 0, false);
        QVERIFY(data.wait(15000));
        QCOMPARE(flags.first().at(0).toInt(), 1);
        const QJsonObject echo = QJsonDocument::fromJson(data.first().at(1).toByteArray()).object().value("data").toObject();
        QCOMPARE(echo.value("headers").toObject().value("content-type").toString(), QString("application/octet-stream"));
        QCOMPARE(echo.value("body size").toInt(), 6);
        http.uploadRequest("http://127.0.0.1:1/API/Transport/Echo", "x", 0, false);
        QVERIFY(data.wait(15000));
        QCOMPARE(flags.at(1).at(0).toInt(), 0);
        QCOMPARE(data.at(1).at(0).toInt(), 0);
        QVERIFY(data.at(1).at(1).toByteArray().isEmpty());
    }
};

ZQ_TEST_MAIN(tst_httpfrontends)
#include "tst_httpfrontends.moc"
