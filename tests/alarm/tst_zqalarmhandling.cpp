// The alarm handler: payloads pushed from other threads come back parsed on the receiver, bad ones are dropped,
// nothing comes after destruction; an alarm of a virtual device reaches the distributor through the adapter.

#include "zqalarmhandling.h"

#include "devmsgdistributor.h"
#include "zqadaptertestkit.h"
#include "zqwrappertestkit.h"

#include <QSignalSpy>

#include <thread>

Q_DECLARE_METATYPE(QJsonObject)

namespace {

// Pushes from a thread of its own, as the SDK does.
void pushFromThread(zqalarmhandling &handler, quintptr key, int type, const QByteArray &bytes)
{
    std::thread t([&] { handler.pushAlarmData(key, type, bytes); });
    t.join();
}

}  // namespace

class tst_zqalarmhandling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QJsonObject>(); }
    void parsed_data();
    void parsed();
    void dropped_data();
    void dropped();
    void nothingAfterDestruction();
    void deviceAlarmReachesDistributor();
};

void tst_zqalarmhandling::parsed_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("device JSON message") << int(devAlarmSink::kDeviceJsonMessage);
    QTest::newRow("channel alarm JSON") << int(devAlarmSink::kChannelAlarmJson);
}

void tst_zqalarmhandling::parsed()
{
    QFETCH(int, type);
    zqalarmhandling handler;
    QCOMPARE(zqalarmhandling::getInstance(), &handler);
    QObject receiver;
    QList<QPair<quint64, QJsonObject>> seen;
    bool onGuiThread = false;
    connect(&handler, &zqalarmhandling::processFinished, &receiver, [&](quint64 id, int kind, QJsonObject m) {
        QCOMPARE(kind, type);
        onGuiThread = QThread::currentThread() == thread();
        seen.append({id, m});
    });
    pushFromThread(handler, 42, type, R"({"channel":3,"state":1})");
    QVERIFY(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 10000));
    QVERIFY(onGuiThread);
    QCOMPARE(seen.first().first, quint64(42));
    QCOMPARE(seen.first().second.value("channel").toInt(), 3);
}

void tst_zqalarmhandling::dropped_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("broken JSON") << int(devAlarmSink::kChannelAlarmJson) << QByteArray("{\"channel\":");
    QTest::newRow("JSON array") << int(devAlarmSink::kDeviceJsonMessage) << QByteArray("[1,2]");
    QTest::newRow("empty") << int(devAlarmSink::kDeviceJsonMessage) << QByteArray();
    QTest::newRow("binary structure") << 861 << QByteArray("\x01\x00\x00\x00", 4);
    QTest::newRow("oversized") << int(devAlarmSink::kDeviceJsonMessage)
                               << QByteArray("{\"a\":\"" + QByteArray(zqalarmhandling::kMaxPayload, 'x') + "\"}");
}

void tst_zqalarmhandling::dropped()
{
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    zqalarmhandling handler;
    QSignalSpy spy(&handler, &zqalarmhandling::processFinished);
    pushFromThread(handler, 7, type, payload);
    // A good one pushed after: once it arrived, the bad one has been handled before it.
    pushFromThread(handler, 8, devAlarmSink::kDeviceJsonMessage, "{}");
    QVERIFY(QTest::qWaitFor([&] { return spy.count() >= 1; }, 10000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toULongLong(), quint64(8));
    QCOMPARE(handler.droppedCount(), 1);
}

void tst_zqalarmhandling::nothingAfterDestruction()
{
    QObject receiver;
    int seen = 0;
    {
        zqalarmhandling handler;
        connect(&handler, &zqalarmhandling::processFinished, &receiver, [&] { ++seen; });
        for (int i = 0; i < 100; ++i)
            handler.pushAlarmData(1, devAlarmSink::kDeviceJsonMessage, "{}");
    }
    QCOMPARE(zqalarmhandling::getInstance(), nullptr);
    const int atEnd = seen;
    // A later handler's message marks the end of everything queued before.
    zqalarmhandling later;
    QSignalSpy spy(&later, &zqalarmhandling::processFinished);
    later.pushAlarmData(2, devAlarmSink::kDeviceJsonMessage, "{}");
    QVERIFY(spy.wait(10000));
    QCOMPARE(seen, atEnd);
}

void tst_zqalarmhandling::deviceAlarmReachesDistributor()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    zqalarmhandling handler;
    devBase::setAlarmSink(&handler);
    DevMsgDistributor distributor(nullptr, false);
    QList<qulonglong> looked;
    distributor.setDeviceLookup([&](qulonglong id) -> DeviceIteminfo * {
        looked.append(id);
        return nullptr;
    });
    connect(&handler, &zqalarmhandling::processFinished, &distributor, &DevMsgDistributor::disturbuteAlarm);

    zqEventRecorder receiver;
    QSharedPointer<devBase> device =
        zqAdapterLoggedIn(receiver, zqLoginJson(sim.device(0)->mediaPort()), 1234);
    QVERIFY(device);
    const QByteArray payload = R"({"data":{"alarm_list":[]}})";
    sim.device(0)->injectMessage(65502, std::vector<uint8_t>(payload.begin(), payload.end()), true);
    QVERIFY(QTest::qWaitFor([&] { return !looked.isEmpty(); }, 15000));
    QCOMPARE(looked.first(), qulonglong(1234));

    devBase::releaseDevice(device);
    devBase::setAlarmSink(nullptr);
    ZQNetRelease();
    sim.stop();
}

QTEST_MAIN(tst_zqalarmhandling)
#include "tst_zqalarmhandling.moc"
