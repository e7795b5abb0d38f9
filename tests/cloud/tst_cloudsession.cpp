#include "zqclientconfig.h"
#include "zqcloudmanage.h"
#include "zqcloudsim.h"
#include "zqtesthome.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kEmail = QStringLiteral("ann@example.org");
const QString kPassword = QStringLiteral("Tulip-Garden-77");
using namespace zqCloudPath;

zqcloudmanage *session() { return zqcloudmanage::getInstance(); }

struct answer
{
    QJsonObject head;
    QJsonObject body;
    QString word;
    QJsonObject request;
};

answer at(const QSignalSpy &spy, int i)
{
    const QList<QVariant> args = spy.at(i);
    return {args.at(0).toJsonObject(), args.at(1).toJsonDocument().object(), args.at(2).toString(),
            args.at(3).toJsonObject()};
}

// Waits for the answer to the path; the answers before it are skipped.
answer waitFor(QSignalSpy &spy, const QString &path, int from = 0)
{
    for (int i = from;; ++i) {
        while (spy.count() <= i) {
            if (!spy.wait(30000))
                return {};
        }
        const answer a = at(spy, i);
        if (a.head.value(QStringLiteral("msg")).toString() == path)
            return a;
    }
}

} // namespace

class tst_cloudsession : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    zqcloudsim m_sim;

    void connectToSim()
    {
        session()->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"), QStringLiteral("a06"));
    }

    void signIn()
    {
        QSignalSpy spy(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
        QCOMPARE(waitFor(spy, kSubUsrInfo).head.value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
    }

private slots:
    void initTestCase()
    {
        setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
        zqClientConfig::instance();
        QString error;
        QVERIFY2(m_sim.start(m_dir.path(), &error), qPrintable(error));
        m_sim.addAccount(kEmail, kPassword);
    }

    void cleanupTestCase()
    {
        session()->shutdownCloud();
        m_sim.stop();
    }

    void init()
    {
        m_sim.configureClient();
        m_sim.clearScripts();
        m_sim.clearReceived();
        m_sim.addAccount(kEmail, kPassword);
        connectToSim();
    }

    void cleanup() { session()->LogoutCloud(false); }

    void passwordSignInTakesTheSessionAndTheAccountInformation()
    {
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        QSignalSpy status(session(), &zqcloudmanage::sendcloudloginstatussig);
        zqCaptureLog();
        session()->AuthByPassword(kEmail, kPassword, QStringLiteral("u-old"), QStringLiteral("t-1"),
                                  QStringLiteral("desk"), 30);
        QVERIFY(session()->IsLoginCloud());
        const answer reply = waitFor(infos, kAuthPwd);
        QCOMPARE(reply.head.value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
        QVERIFY(reply.word.isEmpty());
        QCOMPARE(reply.request.value(QStringLiteral("email")).toString(), kEmail);
        const answer info = waitFor(infos, kSubUsrInfo);
        QCOMPARE(info.body.value(QStringLiteral("email")).toString(), kEmail);
        QVERIFY(info.request.isEmpty());

        QCOMPARE(session()->uid(), reply.body.value(QStringLiteral("uid")).toString());
        QCOMPARE(session()->terminalUuid(), QStringLiteral("t-1"));
        QCOMPARE(session()->token(), m_sim.tokenOf(kEmail));
        QCOMPARE(session()->email(), kEmail);
        QVERIFY(session()->isLoggedIn());
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toBool(), true);
        QCOMPARE(session()->getCachedReply(kAuthPwd), reply.head);

        // What went over the wire, and that no secret reached the log.
        const zqcloudsim::request sent = m_sim.received().value(0);
        QCOMPARE(sent.path, kAuthPwd);
        QCOMPARE(sent.app, QStringLiteral("a06"));
        QCOMPARE(sent.body.value(QStringLiteral("pwd")).toString(), kPassword);
        QCOMPARE(sent.body.value(QStringLiteral("terminal_name")).toString(), QStringLiteral("desk"));
        const QString log = zqTakeCapturedLog().join(QLatin1Char('\n'));
        QVERIFY(log.contains(QStringLiteral("zqcloudmanage::post")));
        QVERIFY(!log.contains(kPassword));
        QVERIFY(!log.contains(session()->token()));
    }

    void theAccountInformationIsWhatTheCloudPushes()
    {
        m_sim.setPushAccountInfo(false);
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
        waitFor(infos, kAuthPwd);
        session()->SendEmailCode(kEmail, QStringLiteral("/usr/auth"), 30);
        waitFor(infos, kSendEmail);
        QCOMPARE(infos.count(), 2);
        QVERIFY(session()->isLoggedIn());
        QVERIFY(session()->email().isEmpty());

        m_sim.setPushAccountInfo(true);
        m_sim.setPushEmail(QStringLiteral("other@example.org"));
        const int from = infos.count();
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
        QCOMPARE(waitFor(infos, kSubUsrInfo, from).body.value(QStringLiteral("email")).toString(),
                 QStringLiteral("other@example.org"));
        QCOMPARE(session()->email(), QStringLiteral("other@example.org"));
    }

    void tokenSignIn()
    {
        signIn();
        const QString token = session()->token();
        const QString uid = session()->uid();
        const QString uuid = session()->terminalUuid();
        session()->LogoutCloud(false);
        QCOMPARE(session()->token(), token);
        QCOMPARE(session()->terminalUuid(), uuid);

        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByToken(token, uid, uuid, 30);
        QCOMPARE(waitFor(infos, kAuthToken).head.value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
        QCOMPARE(waitFor(infos, kSubUsrInfo).body.value(QStringLiteral("email")).toString(), kEmail);
        QCOMPARE(session()->uid(), uid);
        QVERIFY(!session()->getCachedReply(kAuthToken).isEmpty());

        session()->AuthByToken(QStringLiteral("not-a-token"), uid, uuid, 30);
        const int before = infos.count();
        QCOMPARE(waitFor(infos, kAuthToken, before).head.value(QStringLiteral("ret")).toString(),
                 QStringLiteral("e_auth_token"));
    }

    void codeSignInSignUpAndRecovery()
    {
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->SendEmailCode(kEmail, QStringLiteral("/usr/auth"), 30);
        const answer sent = waitFor(infos, kSendEmail);
        QCOMPARE(sent.body.value(QStringLiteral("retry_after_secs")).toInt(), m_sim.retryAfterSecs());
        QVERIFY(!session()->IsLoginCloud());
        session()->AuthByCode(kEmail, m_sim.lastCode(kEmail), 1, QString(), QString(), QStringLiteral("desk"),
                              QString(), 30);
        QCOMPARE(waitFor(infos, kAuthCode).head.value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
        QCOMPARE(waitFor(infos, kSubUsrInfo).body.value(QStringLiteral("email")).toString(), kEmail);

        const QString fresh = QStringLiteral("bo@example.org");
        int from = infos.count();
        session()->SendEmailCode(fresh, QStringLiteral("/usr/reg"), 30);
        waitFor(infos, kSendEmail, from);
        from = infos.count();
        session()->RegisterAccount(fresh, QStringLiteral("Fresh-Start-9"), m_sim.lastCode(fresh),
                                   QStringLiteral("desk"), QString(), 30);
        const answer reg = waitFor(infos, kReg, from);
        QCOMPARE(reg.head.value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
        QVERIFY(!reg.body.value(QStringLiteral("uid")).toString().isEmpty());
        QVERIFY(m_sim.hasAccount(fresh));

        from = infos.count();
        session()->SendEmailCode(fresh, QStringLiteral("/usr/forgot_pwd"), 30);
        waitFor(infos, kSendEmail, from);
        from = infos.count();
        session()->ForgetPassword(fresh, QStringLiteral("Second-Start-9"), m_sim.lastCode(fresh), 30);
        QCOMPARE(waitFor(infos, kForget, from).head.value(QStringLiteral("ret")).toString(), QStringLiteral("ok"));
        QCOMPARE(m_sim.passwordOf(fresh), QStringLiteral("Second-Start-9"));
    }

    void errorWords_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("scripted"); // empty: the cloud's own answer
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");

        QTest::newRow("wrong password") << kAuthPwd << QString() << QStringLiteral("wrong") << "e_pwd";
        QTest::newRow("locked") << kAuthPwd << "e_pwd_locked" << kPassword << "e_pwd_locked";
        QTest::newRow("second factor") << kAuthPwd << "e_mfa" << kPassword << "e_mfa";
        QTest::newRow("unreachable service") << kAuthPwd << "e_service_unreachable" << kPassword
                                             << "e_service_unreachable";
        QTest::newRow("wrong code") << kAuthCode << QString() << QString() << "e_code";
        QTest::newRow("expired code") << kAuthCode << "e_code_expired" << QString() << "e_code_expired";
        QTest::newRow("account exists") << kReg << QString() << kPassword << "e_usr_existed";
        QTest::newRow("rate limit") << kSendEmail << "e_limit_frequency" << QString() << "e_limit_frequency";
    }

    void errorWords()
    {
        QFETCH(QString, path);
        QFETCH(QString, scripted);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        m_sim.setReply(path, scripted);
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        if (path == kAuthPwd)
            session()->AuthByPassword(kEmail, password, QString(), QString(), QStringLiteral("desk"), 30);
        else if (path == kAuthCode)
            session()->AuthByCode(kEmail, QStringLiteral("000000"), 1, QString(), QString(), QString(), QString(), 30);
        else if (path == kReg)
            session()->RegisterAccount(kEmail, password, QStringLiteral("1"), QString(), QString(), 30);
        else
            session()->SendEmailCode(kEmail, QStringLiteral("/usr/auth"), 30);
        const answer reply = waitFor(infos, path);
        QCOMPARE(reply.head.value(QStringLiteral("ret")).toString(), expected);
        QVERIFY(reply.word.isEmpty());
        if (expected == QLatin1String("e_pwd"))
            QCOMPARE(reply.body.value(QStringLiteral("e_pwd_count")).toInt(), 1);
        // A refused sign-in pushes nothing and signs nobody in.
        QCOMPARE(infos.count(), 1);
        QVERIFY(!session()->isLoggedIn());
        QVERIFY(session()->email().isEmpty());
    }

    void silentCloudTimesOut()
    {
        m_sim.setSilent(kAuthPwd, true);
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 1);
        const answer reply = waitFor(infos, kAuthPwd);
        QCOMPARE(reply.word, zqcloudmanage::kTimeoutWord);
        QCOMPARE(reply.head.value(QStringLiteral("msg")).toString(), kAuthPwd);
        QCOMPARE(reply.request.value(QStringLiteral("email")).toString(), kEmail);
        QVERIFY(session()->IsLoginCloud());
        QVERIFY(!session()->isLoggedIn());
        QCOMPARE(session()->getCachedReply(kAuthPwd).value(QStringLiteral("ret")).toString(),
                 zqcloudmanage::kTimeoutWord);
        session()->removeCachedReply(kAuthPwd);
        QVERIFY(session()->getCachedReply(kAuthPwd).isEmpty());
    }

    void logoutCancelsTheLoginCallAndKeepsTokenAndTerminal()
    {
        signIn();
        const QString token = session()->token();
        QSignalSpy status(session(), &zqcloudmanage::sendcloudloginstatussig);
        QSignalSpy logout(session(), &zqcloudmanage::sendcloudlogoutsig);
        session()->LogoutCloud(true);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toBool(), false);
        QCOMPARE(logout.count(), 1);
        QVERIFY(!session()->IsLoginCloud());
        QVERIFY(session()->uid().isEmpty());
        QVERIFY(session()->email().isEmpty());
        QCOMPARE(session()->token(), token);
        QVERIFY(!session()->terminalUuid().isEmpty());
        session()->LogoutCloud(true);
        QCOMPARE(logout.count(), 1);

        // A sign-in cancelled by a logout never answers: the next request's answer comes alone.
        m_sim.setSilent(kAuthPwd, true);
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
        QVERIFY(m_sim.waitForRequests(kAuthPwd, 1));
        session()->LogoutCloud(false);
        m_sim.setSilent(kAuthPwd, false);
        session()->SendEmailCode(kEmail, QStringLiteral("/usr/auth"), 30);
        waitFor(infos, kSendEmail);
        QCOMPARE(infos.count(), 1);
    }

    void sameQueueKeepsTheLoginAndAnotherServerEndsIt()
    {
        signIn();
        QSignalSpy status(session(), &zqcloudmanage::sendcloudloginstatussig);
        QSignalSpy logout(session(), &zqcloudmanage::sendcloudlogoutsig);
        connectToSim();
        QVERIFY(session()->IsLoginCloud());
        QCOMPARE(status.count(), 0);
        session()->CreateCloudQueue(QStringLiteral("cn.cloud.test"), QStringLiteral("43444"), QStringLiteral("a06"));
        QVERIFY(!session()->IsLoginCloud());
        QCOMPARE(status.count(), 1);
        QCOMPARE(logout.count(), 0);
        QCOMPARE(session()->currentServer(), QStringLiteral("cn.cloud.test"));
    }

    void untrustedCertificateFails()
    {
        m_sim.configureClient(false);
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
        const answer reply = waitFor(infos, kAuthPwd);
        QCOMPARE(reply.head.value(QStringLiteral("ret")).toString(), zqcloudmanage::kUnreachableRet);
        QCOMPARE(reply.word, zqcloudmanage::kUnreachableWord);
        QCOMPARE(m_sim.count(kAuthPwd), 0);
        QVERIFY(!session()->isLoggedIn());
    }

    void withoutAServerRequestsFail()
    {
        session()->shutdownCloud();
        QSignalSpy infos(session(), &zqcloudmanage::sendcloudinfosig);
        session()->AuthByPassword(kEmail, kPassword, QString(), QString(), QStringLiteral("desk"), 30);
        session()->LogoutCloud(false); // a cancelled sign-in is not answered
        session()->SendEmailCode(kEmail, QStringLiteral("/usr/auth"), 30);
        const answer reply = waitFor(infos, kSendEmail);
        QCOMPARE(reply.word, zqcloudmanage::kUnreachableWord);
        QCOMPARE(reply.head.value(QStringLiteral("ret")).toString(), zqcloudmanage::kUnreachableRet);
        QCOMPARE(infos.count(), 1);
        QCOMPARE(m_sim.received().size(), 0);
    }

    void serverNamesAndPorts_data()
    {
        QTest::addColumn<int>("brand");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("app");

        QTest::newRow("default") << 0 << "US" << "us.cloud.test" << "443" << "a06";
        QTest::newRow("china") << 0 << "cn" << "cn.cloud.test" << "43444" << "a06";
        QTest::newRow("test region") << 0 << "CeShi" << "ceshi.cloud.test" << "443" << "a06";
        QTest::newRow("brand 1") << 1 << "DE" << "de.brand1.test" << "443" << "b60";
        QTest::newRow("brand 2") << 2 << "CN" << "cn.brand2.test" << "43555" << "b24";
        QTest::newRow("brand 3") << 3 << "FR" << "" << "443" << "b73";
        QTest::newRow("brand 4") << 4 << "FR" << "" << "443" << "c16";
        QTest::newRow("another host") << 0 << "evil.example/x?" << "" << "443" << "a06";
        QTest::newRow("dotted") << 0 << "a.b" << "" << "443" << "a06";
        QTest::newRow("empty") << 0 << "" << "" << "443" << "a06";
        QTest::newRow("hyphen at the end") << 0 << "us-" << "" << "443" << "a06";
    }

    void serverNamesAndPorts()
    {
        QFETCH(int, brand);
        QFETCH(QString, region);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, app);
        zqClientConfig *config = zqClientConfig::instance();
        QSettings *settings = getMainSettings();
        settings->setValue(config->cloudDomains[0].key, QStringLiteral("cloud.test"));
        settings->setValue(config->cloudDomains[1].key, QStringLiteral("brand1.test"));
        settings->setValue(config->cloudDomains[2].key, QStringLiteral("brand2.test"));
        config->cloudBrand = brand;
        QCOMPARE(getCloudServerHost(region), host);
        QCOMPARE(getCloudPort(region), port);
        QCOMPARE(getCloudAppName(), app);
        config->cloudBrand = 0;
    }
};

ZQ_TEST_MAIN(tst_cloudsession)
#include "tst_cloudsession.moc"
