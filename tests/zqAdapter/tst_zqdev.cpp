// The device adapter against a virtual device on 127.0.0.1: login status, device messages and alarms routed
// by type, nothing after release, sessions reporting to their receiver, draw-callback holders per session.

#include "zqadaptertestkit.h"
#include "zqdev.h"
#include "zqdevregistry.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqdevwrap.h"
#include "zqwrappertestkit.h"

#include <QPainter>
#include <QSet>
#include <QWidget>

namespace {

class fakeAlarmSink : public devAlarmSink
{
public:
    QMutex lock;
    QList<QPair<quintptr, int>> pushed;  // alarm key, type
    QList<QList<int>> jobs;

    void pushAlarmData(quintptr key, int type, const QByteArray &) override
    {
        QMutexLocker l(&lock);
        pushed.append({key, type});
    }
    void postDeviceJob(quintptr key, int channels, int channelsEx, int alarmChannels, int magic, int type) override
    {
        QMutexLocker l(&lock);
        jobs.append({int(key), channels, channelsEx, alarmChannels, magic, type});
    }
    QList<int> pushedTypes()
    {
        QMutexLocker l(&lock);
        QList<int> out;
        for (const auto &p : pushed)
            out.append(p.second);
        return out;
    }
};

// A device object that exists only for a remote-settings connection.
class temporaryReceiver : public zqEventRecorderOf<DeviceIteminfo>
{
public:
    temporaryReceiver() { m_temporaryDevice = true; }
};

QSet<void *> g_drawUsers;

void drawProbe(void *, int, int, void *user)
{
    // Called on the GUI thread with the session's own holder; its second word is the caller's value.
    g_drawUsers.insert(static_cast<zqDrawHolder *>(user)->user);
}

std::vector<uint8_t> bytesOf(const QByteArray &b) { return std::vector<uint8_t>(b.begin(), b.end()); }

}  // namespace

class tst_zqdev : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginStatus();
    void loginCarriesCertificatePin();
    void routing_data();
    void routing();
    void nothingAfterRelease();
    void sessionsReport();
    void unregisteredHandles();

private:
    QSharedPointer<devBase> loggedIn(zqEventRecorder &receiver, quintptr key = 0, void *user = nullptr);
    // Injects a last alarm and waits until it reached the receiver: everything injected before came first.
    bool flush(zqEventRecorder &receiver);

    zqdevsim m_sim;
    fakeAlarmSink m_sink;
    zqEventRecorder m_receiver;
    QSharedPointer<devBase> m_device;
    int m_flushes = 0;
};

void tst_zqdev::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    devBase::setAlarmSink(&m_sink);
    m_device = loggedIn(m_receiver);
    QVERIFY(m_device);
}

void tst_zqdev::cleanupTestCase()
{
    devBase::releaseDevice(m_device);
    devBase::setAlarmSink(nullptr);
    ZQNetRelease();
    m_sim.stop();
}

QSharedPointer<devBase> tst_zqdev::loggedIn(zqEventRecorder &receiver, quintptr key, void *user)
{
    return zqAdapterLoggedIn(receiver, zqLoginJson(m_sim.device(0)->mediaPort()), key, user);
}

bool tst_zqdev::flush(zqEventRecorder &receiver)
{
    const QByteArray marker = "flush " + QByteArray::number(++m_flushes);
    m_sim.device(0)->injectMessage(610, bytesOf(marker), false);
    return QTest::qWaitFor(
        [&] {
            for (const zqSeenEvent &e : receiver.ofType(1007))
                if (e.data == marker)
                    return true;
            return false;
        },
        15000);
}

void tst_zqdev::loginStatus()
{
    zqEventRecorder r;
    int user = 0;
    QSharedPointer<devBase> device = loggedIn(r, 77, &user);
    QVERIFY(device);
    const zqSeenEvent status = r.ofType(1000).last();
    QCOMPARE(status.status(), QString("success"));
    QVERIFY(status.onGuiThread);
    QCOMPARE(status.owner, static_cast<void *>(&user));
    // A successful login hands the device's figures to the alarm handling once.
    QMutexLocker lock(&m_sink.lock);
    bool found = false;
    for (const QList<int> &job : m_sink.jobs)
        found = found || (job[0] == 77 && job[1] == 4);
    QVERIFY(found);
    lock.unlock();
    devBase::releaseDevice(device);
}

void tst_zqdev::loginCarriesCertificatePin()
{
    std::string error;
    zqdevsimdeviceconfig camera = zqTestDevice("ipc", 1);
    camera.protocol = "http";
    const int index = m_sim.addDevice(camera, &error);
    QVERIFY2(index > 0, error.c_str());
    QVERIFY2(m_sim.device(index)->useSelfSignedCertificate(true, error), error.c_str());
    QJsonObject extra;
    extra.insert("protocol", "https");
    const std::string json = zqLoginJson(m_sim.device(index)->httpsPort(), "admin", "admin123", extra);

    temporaryReceiver unknown;
    QSharedPointer<devBase> refused = devBase::createDevice(0);
    devLoginRequest login;
    login.receiver = &unknown;
    login.json = json.c_str();
    QCOMPARE(refused->login(login), 0);
    QVERIFY(unknown.waitStatus(1000, "close"));
    devBase::releaseDevice(refused);
    const QByteArray pin = QJsonDocument::fromJson(unknown.ofType(1000).last().data)
                               .object()
                               .value("certificate_sha256")
                               .toString()
                               .toLatin1();
    QCOMPARE(pin.size(), 64);

    temporaryReceiver accepted;
    accepted.m_certificatePin = pin;
    QSharedPointer<devBase> device = zqAdapterLoggedIn(accepted, json);
    QVERIFY(device);
    devBase::releaseDevice(device);
}

void tst_zqdev::routing_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("alarmEvent");
    QTest::addColumn<QString>("messageName");
    QTest::addColumn<int>("handled");
    QTest::newRow("alarm 610 posted") << 610 << false << QByteArray("abc") << 610 << QString() << -1;
    QTest::newRow("alarm 861 to the alarm handling") << 861 << false << QByteArray("abc") << -1 << QString() << 861;
    QTest::newRow("alarm 114 ignored") << 114 << false << QByteArray("abc") << -1 << QString() << -1;
    QTest::newRow("named message posted") << 287 << true << QByteArray("{\"a\":1}") << -1 << "MsgAlarmJsonInfo" << -1;
    QTest::newRow("http alarm to the alarm handling")
        << 65502 << true << QByteArray("{\"data\":{\"alarm_list\":[]}}") << -1 << QString() << 65502;
}

void tst_zqdev::routing()
{
    QFETCH(int, message);
    QFETCH(bool, json);
    QFETCH(QByteArray, payload);
    QFETCH(int, alarmEvent);
    QFETCH(QString, messageName);
    QFETCH(int, handled);
    m_receiver.events.clear();
    {
        QMutexLocker lock(&m_sink.lock);
        m_sink.pushed.clear();
    }
    m_sim.device(0)->injectMessage(message, bytesOf(payload), json);
    QVERIFY(flush(m_receiver));

    QList<int> alarms;
    QStringList names;
    for (const zqSeenEvent &e : m_receiver.events) {
        QVERIFY(e.onGuiThread);
        if (e.type == 1007 && !e.data.startsWith("flush")) {
            alarms.append(e.alarmType);
            QCOMPARE(e.owner, static_cast<void *>(m_device.data()));
        }
        if (e.type == 1044)
            names.append(e.name);
    }
    QCOMPARE(alarms, alarmEvent < 0 ? QList<int>() : QList<int>{alarmEvent});
    QVERIFY(!names.contains("MsgHttpAlarmInfo"));
    if (!messageName.isEmpty())
        QVERIFY(names.contains(messageName));
    QCOMPARE(m_sink.pushedTypes(), handled < 0 ? QList<int>() : QList<int>{handled});
}

void tst_zqdev::nothingAfterRelease()
{
    zqEventRecorder released;
    temporaryReceiver temporary;
    QSharedPointer<devBase> gone = loggedIn(released);
    QSharedPointer<devBase> settings = zqAdapterLoggedIn(temporary, zqLoginJson(m_sim.device(0)->mediaPort()));
    QVERIFY(gone && settings);
    devBase::releaseDevice(gone);
    QCoreApplication::processEvents();
    released.events.clear();
    temporary.events.clear();

    m_sim.device(0)->injectMessage(287, bytesOf("{\"a\":1}"), true);
    m_sim.device(0)->injectMessage(610, bytesOf("x"), false);
    QVERIFY(flush(m_receiver));
    QVERIFY(released.events.isEmpty());
    // The temporary device still gets its connection status, but no message and no alarm.
    for (const zqSeenEvent &e : temporary.events)
        QCOMPARE(e.type, 1000);
    devBase::releaseDevice(settings);
}

void tst_zqdev::sessionsReport()
{
    QWidget windows[2];
    zqEventRecorder viewers[2];
    int users[2] = {0, 0};
    void *sessions[2] = {nullptr, nullptr};
    bool playing = false;
    devBase::hasPlaySession(m_device.data(), playing);
    QVERIFY(!playing);
    g_drawUsers.clear();
    for (int i = 0; i < 2; ++i) {
        windows[i].resize(160, 120);
        windows[i].show();
        const QByteArray json = QString(R"({"channel": %1, "stream type": "sub stream"})").arg(i).toUtf8();
        devPlayRequest request;
        request.receiver = &viewers[i];
        request.user = &users[i];
        request.json = json.constData();
        request.window = &windows[i];
        sessions[i] = m_device->startPreview(request);
        QVERIFY(sessions[i]);
        QCOMPARE(m_device->setDrawCallback(sessions[i], drawProbe, &users[i]), 0);
    }
    for (int i = 0; i < 2; ++i) {
        QVERIFY(viewers[i].waitStatus(1003, "open stream success"));
        for (const zqSeenEvent &e : viewers[i].events) {
            QCOMPARE(e.type, 1003);
            QCOMPARE(e.owner, static_cast<void *>(&users[i]));
            QVERIFY(e.onGuiThread);
        }
    }
    devBase::hasPlaySession(m_device.data(), playing);
    QVERIFY(playing);
    // Each session draws with its own holder and value.
    QTRY_COMPARE_WITH_TIMEOUT(g_drawUsers, (QSet<void *>{&users[0], &users[1]}), 15000);

    m_device->stopPreview(sessions[0]);
    m_device->stopPreview(sessions[1]);
    QCOMPARE(m_device->setVolume(sessions[0], 5), 0);
    playing = false;
    devBase::hasPlaySession(m_device.data(), playing);
    QVERIFY(!playing);

    zqEventRecorder search;
    const QString date = QDate::currentDate().addDays(-1).toString("yyyy-M-d");
    const QByteArray day = QString(R"({"channel": 0, "record type": 2, "begin time": "%1 0:0:0", )"
                                   R"("end time": "%1 23:59:59"})")
                               .arg(date)
                               .toUtf8();
    devSessionRequest request;
    request.receiver = &search;
    request.json = day.constData();
    void *session = m_device->searchRecordByDay(request);
    QVERIFY(session);
    QVERIFY(search.waitType(1004));
    m_device->stopRecordSearch(session);
}

void tst_zqdev::unregisteredHandles()
{
    int never = 0;
    void *bogus = &never;
    zqdev *device = static_cast<zqdev *>(m_device.data());
    QCOMPARE(device->setVolume(bogus, 3), 0);
    QCOMPARE(device->pauseDownload(bogus), -1);
    QCOMPARE(device->playLost(bogus, 0), -1);
    QCOMPARE(device->seek(bogus, "{}"), 0);
    unsigned long long range[2] = {7, 7};
    QCOMPARE(device->stopRecordEx(bogus, range), 0);
    QCOMPARE(range[0], 7ull);
    QCOMPARE(device->stopHumanFaceRemoteParam(bogus), -1);
    QCOMPARE(device->stopHumanFaceAlarmReport(bogus), 0);
    QVERIFY(device->uploadPictureFromMemory(bogus, {QImage(4, 4, QImage::Format_RGB32)}).isEmpty());
    QCOMPARE(device->setDrawCallback(bogus, drawProbe, nullptr), 0);
    device->stopPreview(nullptr);
}

QTEST_MAIN(tst_zqdev)
#include "tst_zqdev.moc"
