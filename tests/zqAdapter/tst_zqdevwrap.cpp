// The parameter bridge: answers 1027, 1028 and 1029 in request order, unregistered receivers and released
// devices, the busy flag, and a device kept alive while the parameter thread still runs a call on it.

#include "cparambase.h"
#include "cparammap.h"
#include "zqadaptertestkit.h"
#include "zqdevwrap.h"
#include "zqloginmode.h"
#include "zqwrappertestkit.h"

#include <QSemaphore>

#include <atomic>

namespace {

constexpr int32_t kPage = 7101;
// Parameter answers may hold passwords: this one must reach its receiver and no log.
constexpr char kAnswer[] = R"({"password":"s3cret"})";

QMutex g_logLock;
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&g_logLock);
        g_log.append(text);
    }
    g_previousHandler(type, context, text);
}

// Answers with a secret; while armed, the next query waits for the test to let it go.
class gatePage : public CParamBase
{
public:
    static std::atomic<bool> armed;
    static QSemaphore entered;
    static QSemaphore release;
    static std::atomic<int> calls;

    std::string getParam(bool) override
    {
        ++calls;
        if (armed.exchange(false)) {
            entered.release();
            release.acquire();
        }
        return kAnswer;
    }
    int setParam(const std::string &param) override { return param == "deny" ? set_no_right : set_done; }
};

std::atomic<bool> gatePage::armed{false};
QSemaphore gatePage::entered;
QSemaphore gatePage::release;
std::atomic<int> gatePage::calls{0};

const QString kQuery = QStringLiteral("{\"message\":7101,\"type\":1000}");

}  // namespace

class tst_zqdevwrap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersInOrder();
    void unregisteredReceiver();
    void releasedDevice();
    void keptWhileCallRuns();
    void finishedSignal_data();
    void finishedSignal();

private:
    QSharedPointer<devBase> loggedIn(zqEventRecorder &receiver);
    // Holds the parameter thread inside a call of the device until the returned gate is opened.
    void holdThread(devBase *device, QObject *receiver);
    void openThread() { gatePage::release.release(); }

    zqdevsim m_sim;
    int m_port = 0;
};

void tst_zqdevwrap::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    m_port = m_sim.device(0)->mediaPort();
    ZQNetInit();
    g_previousHandler = qInstallMessageHandler(keepLog);
    CParamMap::setPageMaker([](CParamMap &map) { map.add(kPage, std::make_unique<gatePage>()); });
}

void tst_zqdevwrap::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

QSharedPointer<devBase> tst_zqdevwrap::loggedIn(zqEventRecorder &receiver)
{
    return zqAdapterLoggedIn(receiver, zqLoginJson(m_port));
}

void tst_zqdevwrap::holdThread(devBase *device, QObject *receiver)
{
    gatePage::armed = true;
    device->sendMsg(kQuery, 1, receiver);
    QVERIFY(gatePage::entered.tryAcquire(1, 15000));
}

void tst_zqdevwrap::answersInOrder()
{
    zqEventRecorder r;
    QSharedPointer<devBase> device = loggedIn(r);
    QVERIFY(device);
    zqdevwrap *wrap = zqdevwrap::instance();
    void *handle = device->deviceHandle();

    holdThread(device.data(), &r);
    device->sendMsg(kQuery, 11, &r);
    QVERIFY(wrap->isDeviceBusy(handle));
    openThread();
    device->sendSetMsg("{\"message\":7101,\"type\":2000}", "deny", 12, &r);
    wrap->sendSimpleMsg(0, handle, 0, 13, &r);
    char data[] = "abc";
    wrap->sendSetSimpleMsg(0, handle, 216, 14, data, 3, &r);
    QVERIFY(r.waitType(1029, 2));

    QList<zqSeenEvent> answers;
    for (const zqSeenEvent &e : r.events)
        if (e.type >= 1027 && e.type <= 1029)
            answers.append(e);
    QCOMPARE(answers.size(), 5);
    const QList<int> types = {1027, 1027, 1028, 1029, 1029};
    const QList<int> ids = {1, 11, 12, 13, 14};
    for (int i = 0; i < answers.size(); ++i) {
        QCOMPARE(answers[i].type, types[i]);
        QCOMPARE(answers[i].value1, ids[i]);
        QVERIFY(answers[i].onGuiThread);
        QVERIFY(!answers[i].owner);
    }
    QCOMPARE(answers[1].data, QByteArray(kAnswer));
    {
        QMutexLocker lock(&g_logLock);
        QVERIFY(g_log.filter("tnMsgWrap::recvMsg").size() >= 2);
        QVERIFY(g_log.filter("s3cret").isEmpty());
    }
    QCOMPARE(answers[1].value2, 0);
    QCOMPARE(answers[2].value2, int(SDKWRAPPER_NO_RIGHT));
    QVERIFY(answers[2].data.isEmpty());
    QCOMPARE(answers[4].data, QByteArray("abc"));
    QVERIFY(!wrap->isDeviceBusy(handle));
    QVERIFY(!wrap->hasDevice(handle));
    // A simple message without a command goes out as 890.
    const std::vector<std::string> log = m_sim.device(0)->log();
    QVERIFY(std::any_of(log.begin(), log.end(),
                        [](const std::string &l) { return l.rfind("simple main=890 sub=13", 0) == 0; }));
    wrap->removeReceiver(&r);
    devBase::releaseDevice(device);
}

void tst_zqdevwrap::unregisteredReceiver()
{
    zqEventRecorder r;
    zqEventRecorder gone;
    QSharedPointer<devBase> device = loggedIn(r);
    QVERIFY(device);
    holdThread(device.data(), &r);
    device->sendMsg(kQuery, 2, &gone);
    QVERIFY(zqdevwrap::instance()->hasReceiver(&gone));
    zqdevwrap::instance()->removeReceiver(&gone);
    const int before = gatePage::calls;
    openThread();
    device->sendMsg(kQuery, 3, &r);
    QVERIFY(r.waitType(1027, 2));
    // The call still ran; its answer went nowhere.
    QCOMPARE(gatePage::calls - before, 2);
    QVERIFY(gone.events.isEmpty());
    zqdevwrap::instance()->removeReceiver(&r);
    devBase::releaseDevice(device);
}

void tst_zqdevwrap::releasedDevice()
{
    zqEventRecorder r;
    zqEventRecorder other;
    QSharedPointer<devBase> device = loggedIn(r);
    QSharedPointer<devBase> released = loggedIn(other);
    QVERIFY(device && released);
    holdThread(device.data(), &r);
    released->sendMsg(kQuery, 4, &other);
    devBase::releaseDevice(released);
    QVERIFY(!released);
    const int before = gatePage::calls;
    openThread();
    device->sendMsg(kQuery, 5, &r);
    QVERIFY(r.waitType(1027, 2));
    QCOMPARE(gatePage::calls - before, 1);
    QVERIFY(other.ofType(1027).isEmpty());
    zqdevwrap::instance()->removeReceiver(&r);
    zqdevwrap::instance()->removeReceiver(&other);
    devBase::releaseDevice(device);
}

void tst_zqdevwrap::keptWhileCallRuns()
{
    zqEventRecorder r;
    QSharedPointer<devBase> device = loggedIn(r);
    QVERIFY(device);
    void *handle = device->deviceHandle();
    holdThread(device.data(), &r);
    QWeakPointer<devBase> weak = device;
    devBase::releaseDevice(device);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!weak);
    // The adapter is gone, its device is not: the parameter thread is still inside a call on it.
    QVERIFY(sdkwrapper_get_channel_num(0, handle) != SDKWRAPPER_NO_DEVICE);
    openThread();
    QTRY_COMPARE_WITH_TIMEOUT(sdkwrapper_get_channel_num(0, handle), int(SDKWRAPPER_NO_DEVICE), 15000);
    zqdevwrap::instance()->removeReceiver(&r);
}

void tst_zqdevwrap::finishedSignal_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expected");
    QTest::newRow("local account") << 0 << 1;
    QTest::newRow("cloud account") << 2 << 0;
}

void tst_zqdevwrap::finishedSignal()
{
    QFETCH(int, mode);
    QFETCH(int, expected);
    zqEventRecorder r;
    QSharedPointer<devBase> device = loggedIn(r);
    QVERIFY(device);
    int finished = 0;
    QObject context;
    connect(zqdevwrap::instance(), &zqdevwrap::requestFinished, &context, [&] { ++finished; });
    g_loginMode = mode;
    device->sendMsg(kQuery, 6, &r);
    device->sendMsg(kQuery, 7, &r);
    QVERIFY(r.waitType(1027, 2));
    // Each signal is queued right after its answer, so the first one has come by now.
    QVERIFY(finished >= expected);
    QTRY_COMPARE(finished, 2 * expected);
    g_loginMode = 0;
    zqdevwrap::instance()->removeReceiver(&r);
    devBase::releaseDevice(device);
}

QTEST_MAIN(tst_zqdevwrap)
#include "tst_zqdevwrap.moc"
