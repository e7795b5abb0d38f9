#include "zqgzip.h"
#include "zqhttptestkit.h"
#include "zqtesthome.h"

#include <QApplication>
#include <QAuthenticator>
#include <QNetworkReply>
#include <QJsonArray>
#include <QTextCodec>

// The HTTP engine against virtual devices on 127.0.0.1, over HTTP and HTTPS.
class tst_zqhttpobj : public QObject
{
    Q_OBJECT

    std::unique_ptr<zqHttpTestBed> bed;

    QSharedPointer<zqhttpobj> engine() { return zqhttpobj::getInstance().toStrongRef(); }
    void pointAt(zqHttpProbe &owner, int deviceIndex, int protocol = 0)
    {
        engine()->setHostInfo(&owner, "127.0.0.1", bed->port(deviceIndex, protocol != 0));
        engine()->setWebProtocol(&owner, protocol);
    }
    zqhttpobj::RequestPtr request(zqHttpProbe &owner, const QString &path, int cmdId, const QVariant &body = {})
    {
        zqhttpobj::RequestPtr r(new HttpRequestData);
        r->owner = &owner;
        r->path = path;
        r->cmdId = cmdId;
        r->body = body;
        return r;
    }
    QJsonObject echoed(const HttpReplyData &r) { return r.json.value("data").toObject(); }
    void fault(const QString &path, int delayMs, int status = 0, int deviceIndex = 0)
    {
        bed->command({{"command", "http fault"}, {"path", path}, {"delay ms", delayMs}, {"status", status}},
                     deviceIndex);
    }

private slots:
    void initTestCase()
    {
        bed = std::make_unique<zqHttpTestBed>();
        QVERIFY(bed->started);
        QVERIFY(engine());
        QVERIFY(QTextCodec::codecForName("GBK"));
    }
    void cleanup()
    {
        bed->command({{"command", "clear http faults"}});
        bed->command({{"command", "certificate"}, {"kind", "authority"}});
        zqhttpobj::setCertificateAsker(nullptr);
    }

    void gzipRoundTrip()
    {
        const QByteArray text = QByteArray("device answer ").repeated(500);
        bool ok = false;
        const QByteArray packed = zqgzip::compress(text, &ok);
        QVERIFY(ok);
        QVERIFY(packed.size() < text.size());
        QCOMPARE(zqgzip::uncompress(packed), text);
        QCOMPARE(zqgzip::uncompress("not gzip at all"), QByteArray("not gzip at all"));
        QCOMPARE(zqgzip::uncompress(packed.left(packed.size() / 2)), packed.left(packed.size() / 2));
        QVERIFY(zqgzip::compress(QByteArray(), &ok).isEmpty());
        QVERIFY(ok);
    }

    void urlForms_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("wholeUrl");
        QTest::addColumn<bool>("tls");
        QTest::newRow("http") << 0 << false << false;
        QTest::newRow("https") << 1 << false << true;
        QTest::newRow("other non-zero is https") << 3 << false << true;
        QTest::newRow("whole url ignores the host") << 1 << true << false;
    }
    void urlForms()
    {
        QFETCH(int, protocol);
        QFETCH(bool, wholeUrl);
        QFETCH(bool, tls);
        bed->trustTestAuthority();
        zqHttpProbe owner;
        engine()->setHostInfo(&owner, "127.0.0.1", bed->port(0, protocol != 0));
        engine()->setWebProtocol(&owner, protocol);
        const QString path = wholeUrl ? bed->url(1, "/API/Transport/Echo") : QStringLiteral("/API/Transport/Echo");
        QVERIFY(engine()->postRequest(request(owner, path, 7, zqEnvelope({}))));
        QVERIFY(owner.waitFor(1));
        const HttpReplyData &r = owner.replies.first();
        QCOMPARE(r.status, 0);
        QCOMPARE(r.path, path);
        QCOMPARE(r.json.value("currentIndex").toInt(), 7);
        QCOMPARE(r.json.value("htt_status").toInt(), 200);
        QCOMPARE(echoed(r).value("tls").toBool(), tls);
        // The time stamp, "yyyy-MM-dd hh:mm:ss", percent-encoded.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d%20\\d\\d:\\d\\d:\\d\\d$")
                    .match(echoed(r).value("query").toString())
                    .hasMatch());
    }

    void mediaProtocolRefused()
    {
        zqHttpProbe owner;
        zqhttpobj::RequestPtr r = request(owner, "/API/Transport/Echo", 1);
        r->owner = nullptr;
        QVERIFY(!engine()->postRequest(r));
        engine()->setWebProtocol(&owner, 2);
        QVERIFY(!engine()->postRequest(request(owner, "/API/Transport/Echo", 1)));
    }

    void headers_data()
    {
        QTest::addColumn<bool>("ownTable");
        QTest::addColumn<bool>("otherHost");
        QTest::addColumn<bool>("loginHeaders");
        QTest::newRow("engine headers") << false << false << true;
        QTest::newRow("own table") << true << false << false;
        QTest::newRow("whole url to another device") << false << true << false;
    }
    void headers()
    {
        QFETCH(bool, ownTable);
        QFETCH(bool, otherHost);
        QFETCH(bool, loginHeaders);
        zqHttpProbe owner;
        pointAt(owner, 0);
        engine()->setLoginHeaders(&owner, "token-1", "session=abc");
        const QString path = otherHost ? bed->url(1, "/API/Transport/Echo") : QStringLiteral("/API/Transport/Echo");
        zqhttpobj::RequestPtr r = request(owner, path, 1, QByteArray("{}"));
        if (ownTable) {
            r->headers[int(QNetworkRequest::ContentTypeHeader)] = QByteArray("text/plain");
            r->headers[QString("X-Extra")] = QString("yes");
            r->headers[QByteArray("X-Skipped")] = 5;
        }
        QVERIFY(engine()->postRequest(r));
        QVERIFY(owner.waitFor(1));
        const QJsonObject h = echoed(owner.replies.first()).value("headers").toObject();
        QCOMPARE(h.value("content-type").toString(), ownTable ? QString("text/plain") : QString("application/json"));
        QCOMPARE(h.contains("x-csrftoken"), loginHeaders);
        QCOMPARE(h.value("cookie").toString().contains("session=abc"), loginHeaders);
        QCOMPARE(h.value("x-extra").toString(), ownTable ? QString("yes") : QString());
        QVERIFY(!h.contains("x-skipped"));
    }

    void gzipBothWays()
    {
        zqHttpProbe owner;
        pointAt(owner, 0);
        const QString big = QString("z").repeated(3000);
        zqhttpobj::RequestPtr r = request(owner, "/API/Transport/Echo", 1, zqEnvelope({{"text", big}}));
        r->gzip = true;
        QVERIFY(engine()->postRequest(r));
        QVERIFY(owner.waitFor(1));
        const HttpReplyData &a = owner.replies.first();
        QCOMPARE(a.status, 0);
        const QJsonObject data = echoed(a);
        QCOMPARE(data.value("headers").toObject().value("content-encoding").toString(), QString("gzip"));
        QCOMPARE(data.value("body").toObject().value("text").toString(), big);
        // The device answered gzipped, and the body sent was the compressed form.
        QVERIFY(data.value("body size").toInt() > 3000);
        bool compressedAnswer = false;
        for (const auto &h : a.headers)
            compressedAnswer |= h.first.toLower() == "content-encoding" && h.second == "gzip";
        QVERIFY(compressedAnswer);
    }

    void gbkAnswer()
    {
        zqHttpProbe owner;
        pointAt(owner, 1);
        const QString name = QString::fromUtf8("\xe5\x89\x8d\xe9\x97\xa8\xe6\x91\x84\xe5\x83\x8f\xe6\x9c\xba");
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 1, zqEnvelope({{"name", name}}))));
        QVERIFY(owner.waitFor(1));
        const HttpReplyData &a = owner.replies.first();
        QCOMPARE(a.status, 0);
        QVERIFY(a.raw != a.text);  // GBK bytes in, UTF-8 out
        QCOMPARE(echoed(a).value("body").toObject().value("name").toString(), name);
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("faultStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("httpStatus");
        QTest::newRow("json 200") << "/API/Transport/Echo" << 0 << 0 << 200;
        QTest::newRow("json 404") << "/API/No/Such/Path" << 0 << -1 << 404;
        QTest::newRow("json 500") << "/API/Transport/Echo" << 500 << -1 << 500;
        QTest::newRow("bytes") << "/API/Transport/Download" << 0 << 1 << 200;
    }
    void outcomes()
    {
        QFETCH(QString, path);
        QFETCH(int, faultStatus);
        QFETCH(int, status);
        QFETCH(int, httpStatus);
        if (faultStatus)
            fault(path, 0, faultStatus);
        zqHttpProbe owner;
        pointAt(owner, 0);
        QVERIFY(engine()->postRequest(request(owner, path, 3, zqEnvelope({}))));
        QVERIFY(owner.waitFor(1));
        const HttpReplyData &a = owner.replies.first();
        QCOMPARE(a.status, status);
        QCOMPARE(a.json.value("htt_status").toInt(), httpStatus);
        QCOMPARE(a.json.value("currentIndex").toInt(), 3);
        if (status == 1) {
            QCOMPARE(a.json.size(), 2);
            QByteArray expected;
            for (int i = 0; i < 256; ++i)
                expected.append(char(i));
            QCOMPARE(a.raw, expected);  // bytes pass through untouched
        }
    }

    void connectionFailure()
    {
        zqHttpProbe owner;
        engine()->setHostInfo(&owner, "127.0.0.1", "1");
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 1)));
        QVERIFY(owner.waitFor(1));
        QCOMPARE(owner.replies.first().status, 1);
        QVERIFY(owner.replies.first().networkError != 0);
        QCOMPARE(owner.replies.first().json.value("htt_status").toInt(), 0);
    }

    void timeOuts()
    {
        fault("/API/Login/Range", 3000);
        zqHttpProbe owner;
        pointAt(owner, 0);
        zqhttpobj::RequestPtr now = request(owner, "/API/Login/Range", 1);
        now->timeoutSec = 0;
        QVERIFY(engine()->postRequest(now));
        QCOMPARE(owner.replies.size(), 1);  // within the submit call
        QCOMPARE(owner.replies.first().status, 2);
        zqhttpobj::RequestPtr a = request(owner, "/API/Login/Range", 2);
        zqhttpobj::RequestPtr b = request(owner, "/API/Login/Range", 3);
        a->timeoutSec = b->timeoutSec = 1;
        QVERIFY(engine()->postRequest(a));
        QVERIFY(engine()->postRequest(b));
        QVERIFY(owner.waitFor(3));
        QCOMPARE(owner.replies.at(1).status, 2);
        QCOMPARE(owner.replies.at(2).status, 2);
        QVERIFY(owner.replies.at(1).json.isEmpty());
        // Sent once: a later request answers, and nothing more came for the timed-out ones.
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 4)));
        QVERIFY(owner.waitFor(4));
        QCOMPARE(owner.order(), (QList<int>{1, 2, 3, 4}));
    }

    void queuedInOrder()
    {
        fault("/API/Login/Range", 600);
        zqHttpProbe owner;
        pointAt(owner, 0);
        for (int i = 1; i <= 3; ++i) {
            zqhttpobj::RequestPtr r = request(owner, i == 1 ? "/API/Login/Range" : "/API/Transport/Echo", i);
            r->parallel = false;
            QVERIFY(engine()->postRequest(r));
        }
        zqhttpobj::RequestPtr fast = request(owner, "/API/Transport/Echo", 9);
        QVERIFY(engine()->postRequest(fast));  // parallel: not held by the queue
        QVERIFY(owner.waitFor(4));
        QCOMPARE(owner.order(), (QList<int>{9, 1, 2, 3}));
    }

    void cancelling()
    {
        fault("/API/Login/Range", 500);
        zqHttpProbe owner;
        pointAt(owner, 0);
        for (int i : {5, 6}) {
            zqhttpobj::RequestPtr r = request(owner, "/API/Login/Range", i);
            r->parallel = false;
            QVERIFY(engine()->postRequest(r));
        }
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 5)));
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 7)));
        engine()->cancelRequest(&owner, 5);  // the queue's head among them: 6 goes out now
        QVERIFY(owner.waitFor(2));
        QTest::qWait(0);
        QCOMPARE(owner.order().size(), 2);
        QVERIFY(owner.order().contains(6) && owner.order().contains(7));
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 8)));
        engine()->cancelRequest(&owner, -1);
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 10)));
        QVERIFY(owner.waitFor(3));
        QCOMPARE(owner.order().last(), 10);
        QCOMPARE(owner.order().size(), 3);
    }

    void ownerDestroyedMidRequest()
    {
        fault("/API/Login/Range", 300);
        fault("/API/Transport/Echo", 900);
        int answersOfGone = 0;
        auto *gone = new zqHttpProbe;
        gone->onReply = [&](const HttpReplyData &) { ++answersOfGone; };
        pointAt(*gone, 0);
        QVERIFY(engine()->postRequest(request(*gone, "/API/Login/Range", 1)));
        zqhttpobj::RequestPtr queued = request(*gone, "/API/Login/Range", 2);
        queued->parallel = false;
        QVERIFY(engine()->postRequest(queued));
        delete gone;
        zqHttpProbe later;
        pointAt(later, 0);
        QVERIFY(engine()->postRequest(request(later, "/API/Transport/Echo", 3)));
        QVERIFY(later.waitFor(1));
        QCOMPARE(answersOfGone, 0);
    }

    void ownerCancelsInsideAnswer()
    {
        zqHttpProbe owner;
        pointAt(owner, 0);
        owner.onReply = [&](const HttpReplyData &r) {
            if (r.cmdId == 1) {
                engine()->cancelRequest(&owner, -1);
                engine()->postRequest(request(owner, "/API/Transport/Echo", 3));
            }
        };
        fault("/API/Login/Range", 800);
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 1)));
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 2)));
        QVERIFY(owner.waitFor(2));
        QCOMPARE(owner.order(), (QList<int>{1, 3}));
    }

    void digestLogin_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("otherHost");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("right password") << "admin123" << false << true;
        QTest::newRow("wrong password") << "wrong" << false << false;
        QTest::newRow("whole url to another device") << "admin123" << true << false;
    }
    void digestLogin()
    {
        QFETCH(QString, password);
        QFETCH(bool, otherHost);
        QFETCH(bool, loggedIn);
        zqHttpProbe owner;
        pointAt(owner, 0);
        engine()->setUserInfo(&owner, "admin", password);
        const QString path = otherHost ? bed->url(1, "/API/Web/Login") : QStringLiteral("/API/Web/Login");
        QVERIFY(engine()->postRequest(request(owner, path, 1, zqEnvelope({}))));
        QVERIFY(owner.waitFor(1));
        const HttpReplyData &a = owner.replies.first();
        QCOMPARE(a.status == 0, loggedIn);
        QCOMPARE(a.json.value("result").toString() == "success", loggedIn);
        QVERIFY(a.status == 0 || a.status == -1 || a.status == 1);
    }

    // Challenges as the manager reports them, on a request the device holds back.
    void authenticationGiveUp_data()
    {
        QTest::addColumn<int>("spacingMs");
        QTest::addColumn<bool>("abandoned");
        QTest::newRow("five within a second") << 0 << true;
        QTest::newRow("five over two seconds") << 500 << false;
    }
    void authenticationGiveUp()
    {
        QFETCH(int, spacingMs);
        QFETCH(bool, abandoned);
        fault("/API/Login/Range", spacingMs ? 2600 : 1500);
        zqHttpProbe owner;
        pointAt(owner, 0);
        engine()->setUserInfo(&owner, "admin", "admin123");
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 1)));
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 2)));
        const QList<QNetworkReply *> replies = bed->manager->findChildren<QNetworkReply *>();
        QNetworkReply *reply = nullptr;
        for (QNetworkReply *r : replies)
            if (!r->isFinished() && r->url().path() == "/API/Login/Range")
                reply = r;
        QVERIFY(reply);
        for (int i = 0; i < zqhttpobj::kAuthGiveUpCount; ++i) {
            if (i && spacingMs)
                QTest::qWait(spacingMs);
            QAuthenticator challenge;
            emit bed->manager->authenticationRequired(reply, &challenge);
            if (owner.replies.isEmpty())
                QCOMPARE(challenge.user(), QString("admin"));
        }
        if (abandoned) {
            QCOMPARE(owner.replies.size(), 1);
            QCOMPARE(owner.replies.first().status, 3);
            // Every other request of the owner went with it: a later one is the next answer.
            QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 3)));
            QVERIFY(owner.waitFor(2));
            QCOMPARE(owner.order().size(), 2);
            QCOMPARE(owner.order().last(), 3);
        } else {
            QVERIFY(owner.waitFor(2));
            for (const HttpReplyData &r : owner.replies)
                QCOMPARE(r.status, 0);
        }
    }

    // Credentials answer a challenge only from their own device.
    void challengeFromAnotherHost()
    {
        fault("/API/Login/Range", 1000, 0, 1);
        zqHttpProbe owner;
        pointAt(owner, 0);
        engine()->setUserInfo(&owner, "admin", "admin123");
        QVERIFY(engine()->postRequest(request(owner, bed->url(1, "/API/Login/Range"), 1)));
        QNetworkReply *reply = nullptr;
        for (QNetworkReply *r : bed->manager->findChildren<QNetworkReply *>())
            if (!r->isFinished() && r->url().port() == bed->port(1).toInt())
                reply = r;
        QVERIFY(reply);
        QAuthenticator challenge;
        emit bed->manager->authenticationRequired(reply, &challenge);
        QVERIFY(challenge.user().isEmpty());
        QVERIFY(challenge.password().isEmpty());
        QVERIFY(owner.waitFor(1));
        bed->command({{"command", "clear http faults"}}, 1);
    }

    void answerLogShowsSizeOnly()
    {
        zqCaptureLog();
        zqHttpProbe owner;
        pointAt(owner, 0);
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 11, zqEnvelope({{"password", "s3cr3t-pw"}}))));
        QVERIFY(owner.waitFor(1));
        const QString log = zqTakeCapturedLog().join('\n');
        QVERIFY(log.contains("answer cmd:11 status:0"));
        QVERIFY(log.contains("size:"));
        QVERIFY(!log.contains("s3cr3t-pw"));
    }

    void uploadProgressBelowHundred()
    {
        zqHttpProbe owner;
        pointAt(owner, 0);
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 12, QByteArray(4 << 20, 'x'))));
        QVERIFY(owner.waitFor(1, 30000));
        for (const auto &p : owner.progress) {
            QCOMPARE(p.first, 12);
            QVERIFY(p.second >= 0 && p.second < 100);
        }
    }

    // Trust on first use of a device's self-signed certificate.
    void certificateTrust()
    {
        QVERIFY(bed->command({{"command", "certificate"}, {"kind", "self-signed"}})["result"].asString() == "success");
        zqHttpProbe owner;
        pointAt(owner, 0, 1);
        engine()->setDeviceIdentity(&owner, "Front door", QByteArray());
        QList<zqhttpobj::CertificateQuestion> unknown;
        QStringList refused;
        QSignalSpy pinned(engine().data(), &zqhttpobj::certificatePinned);
        connect(engine().data(), &zqhttpobj::certificateUnknown, &owner,
                [&](QObject *, const zqhttpobj::CertificateQuestion &q) { unknown << q; });
        connect(engine().data(), &zqhttpobj::certificateRefused, &owner,
                [&](QObject *, const QString &m) { refused << m; });

        // Nobody to ask: refused, and reported with its fingerprint.
        bed->manager->clearConnectionCache();
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 1)));
        QVERIFY(owner.waitFor(1));
        QCOMPARE(owner.replies.at(0).status, 1);
        QVERIFY(owner.replies.at(0).certificateError.contains("Front door"));
        QCOMPARE(unknown.size(), 1);
        QCOMPARE(unknown.first().pin.size(), 64);
        QCOMPARE(unknown.first().fingerprint.count(':'), 31);

        // The user accepts: pinned with the device.
        int asked = 0;
        zqhttpobj::setCertificateAsker([&](const zqhttpobj::CertificateQuestion &q) {
            ++asked;
            return q.device == "Front door";
        });
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 2)));
        QVERIFY(owner.waitFor(2));
        QCOMPARE(owner.replies.at(1).status, 0);
        QCOMPARE(asked, 1);
        QCOMPARE(engine()->certificatePin(&owner), unknown.first().pin);
        QCOMPARE(pinned.count(), 1);

        // The same certificate again: not asked.
        bed->manager->clearConnectionCache();
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 3)));
        QVERIFY(owner.waitFor(3));
        QCOMPARE(owner.replies.at(2).status, 0);
        QCOMPARE(asked, 1);

        // The device changes its certificate: refused with a message naming it, and nobody is asked.
        QVERIFY(bed->command({{"command", "certificate"}, {"kind", "self-signed"}})["result"].asString() == "success");
        bed->manager->clearConnectionCache();
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 4)));
        QVERIFY(owner.waitFor(4));
        QCOMPARE(owner.replies.at(3).status, 1);
        QCOMPARE(asked, 1);
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused.first().contains("Front door"));
        QVERIFY(refused.first().contains("changed"));
        QCOMPARE(owner.replies.at(3).certificateError, refused.first());

        // An authority the system trusts still counts.
        bed->trustTestAuthority();
        bed->command({{"command", "certificate"}, {"kind", "authority"}});
        bed->manager->clearConnectionCache();
        QVERIFY(engine()->postRequest(request(owner, "/API/Transport/Echo", 5)));
        QVERIFY(owner.waitFor(5));
        QCOMPARE(owner.replies.at(4).status, 0);
        QCOMPARE(asked, 1);
    }

    // Last: the engine ends with the shared manager.
    void managerDestroyed()
    {
        fault("/API/Login/Range", 500);
        zqHttpProbe owner;
        pointAt(owner, 0);
        QVERIFY(engine()->postRequest(request(owner, "/API/Login/Range", 1)));
        QPointer<zqhttpobj> raw = engine().data();
        delete bed->manager;
        bed->manager = nullptr;
        QVERIFY(zqhttpobj::getInstance().isNull());
        QTRY_VERIFY(raw.isNull());
        QVERIFY(zqhttpobj::getInstance().isNull());  // never made again
        QCOMPARE(owner.replies.size(), 0);
    }
};

ZQ_TEST_MAIN(tst_zqhttpobj)
#include "tst_zqhttpobj.moc"
