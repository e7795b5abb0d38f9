#include "devmsgdistributor.h"
#include "deviceiteminfo.h"
#include "zqalarmlogtable.h"
#include "zqbatchclock.h"
#include "zqclientconfig.h"
#include "zqdbtestutil.h"
#include "zqloginmode.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Listed
{
    DeviceIteminfo *device;
    AlarmCache alarm;
    bool json;
};

// The real-time alarm list: keeps what reaches it and answers a log row built from the device's own texts.
class AlarmList : public zqAlarmListSink
{
public:
    QList<Listed> listed;
    bool writeLogs = false;

    void addAlarm(DeviceIteminfo *device, AlarmCache alarm, zqBatchStatement &log) override
    {
        listed << Listed{device, alarm, false};
        if (!writeLogs)
            return;
        zqAlarmLog row;
        row.rowKind = 5;
        row.deviceId = device->m_id;
        row.channelId = alarm.channel;
        row.timeText = alarm.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        row.logType = quint8(alarm.alarmType);
        row.comment = device->m_name;
        log = zqAlarmLogTable::buildInsertSql(row);
    }
    void addCurDevJsonAlarm(DeviceIteminfo *device, AlarmCache alarm) override
    {
        listed << Listed{device, alarm, true};
    }
};

class LiveWindow : public zqVideoLossReceiver
{
public:
    QList<bool> calls;
    void videoLostForVideoScreen(bool lost) override { calls << lost; }
};

class Device : public DeviceIteminfo
{
public:
    QList<QPair<int, QJsonObject>> messages;
    void handleAlarmMessage(int kind, const QJsonObject &message) override { messages << qMakePair(kind, message); }
};

const QDateTime kTime(QDate(2026, 3, 4), QTime(5, 6, 7));

} // namespace

class tst_devmsgdistributor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void flushCadence_data();
    void flushCadence();
    void drainsFiftyPerTickNewestFirst();
    void filters_data();
    void filters();
    void capDropsButVideoLossStillReachesWindows();
    void jsonAlarm_data();
    void jsonAlarm();
    void removeDeviceAlarmsAndStoppedTimer();
    void routesHandlerMessagesToDevices();
    void soundNeedsAnAudioOutput();
    void logRowsAreBoundValues_data();
    void logRowsAreBoundValues();

private:
    // A distributor on a clock of the test, feeding list and window.
    std::unique_ptr<DevMsgDistributor> make(bool audio = true);

    zqManualBatchClock *m_clock = nullptr;
    AlarmList m_list;
    LiveWindow m_window;
    QTemporaryDir m_dir;
};

void tst_devmsgdistributor::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_devmsgdistributor::cleanup()
{
    zqClientConfig *config = zqClientConfig::instance();
    config->customer[CUSTOMER_DOVREL] = false;
    config->customer[CUSTOMER_FENNOX] = false;
    g_loginMode = 0;
    m_list = AlarmList();
    m_window.calls.clear();
}

std::unique_ptr<DevMsgDistributor> tst_devmsgdistributor::make(bool audio)
{
    m_clock = new zqManualBatchClock;
    auto d = std::make_unique<DevMsgDistributor>(nullptr, audio, m_clock);
    d->setAlarmList(&m_list);
    d->setPreviewLookup([this](quint64 id, quint16 channel) {
        return id == 7 && channel == 3 ? QList<zqVideoLossReceiver *>{&m_window, nullptr}
                                       : QList<zqVideoLossReceiver *>();
    });
    d->setClock([] { return kTime; });
    return d;
}

void tst_devmsgdistributor::flushCadence_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<int>("period");
    QTest::newRow("every customer") << 0 << 500;
    QTest::newRow("slow-alarm customer") << int(CUSTOMER_FENNOX) << 50000;
}

void tst_devmsgdistributor::flushCadence()
{
    QFETCH(int, customer);
    QFETCH(int, period);
    zqClientConfig::instance()->customer[customer] = customer != 0;
    auto d = make();
    DeviceIteminfo device;
    d->addAlarm(&device, 17, 0, 1, kTime);
    m_clock->advance(period - 1);
    QCOMPARE(d->cachedCount(), 1);
    m_clock->advance(1);
    QCOMPARE(d->cachedCount(), 0);
    QCOMPARE(m_list.listed.size(), 1);
}

void tst_devmsgdistributor::drainsFiftyPerTickNewestFirst()
{
    auto d = make();
    DeviceIteminfo devices[2];
    for (int i = 0; i < 60; ++i)
        for (DeviceIteminfo &device : devices)
            d->addAlarm(&device, 5, i, 1, kTime);
    m_clock->advance(500);
    QCOMPARE(d->cachedCount(), 70);
    m_clock->advance(500);
    QCOMPARE(d->cachedCount(), 20);
    m_clock->advance(500);
    QCOMPARE(d->cachedCount(), 0);
    QCOMPARE(m_list.listed.size(), 120);
    // Devices by address, within a device the newest first.
    DeviceIteminfo *first = &devices[0] < &devices[1] ? &devices[0] : &devices[1];
    for (int i = 0; i < 120; ++i) {
        QCOMPARE(m_list.listed[i].device, i < 60 ? first : (first == &devices[0] ? &devices[1] : &devices[0]));
        QCOMPARE(m_list.listed[i].alarm.channel, 59 - i % 60);
    }
}

void tst_devmsgdistributor::filters_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QList<bool>>("windowCalls");
    const QList<bool> none;
    QTest::newRow("video back") << 0 << 2 << 0 << false << QList<bool>{false};
    QTest::newRow("video lost") << 0 << 2 << 1 << true << QList<bool>{true};
    QTest::newRow("connection back") << 0 << 17 << 0 << false << none;
    QTest::newRow("connection lost") << 0 << 17 << 1 << true << none;
    QTest::newRow("alarm ends") << 0 << 5 << 0 << true << none;
    QTest::newRow("Dovrel video lost") << int(CUSTOMER_DOVREL) << 2 << 1 << false << none;
    QTest::newRow("Dovrel motion ends") << int(CUSTOMER_DOVREL) << 0 << 0 << true << none;
    QTest::newRow("Dovrel 42") << int(CUSTOMER_DOVREL) << 42 << 1 << true << none;
    QTest::newRow("Dovrel 43") << int(CUSTOMER_DOVREL) << 43 << 1 << false << none;
    QTest::newRow("Dovrel negative") << int(CUSTOMER_DOVREL) << -1 << 1 << false << none;
    QTest::newRow("slow connection lost") << int(CUSTOMER_FENNOX) << 17 << 1 << true << none;
    QTest::newRow("slow connection back") << int(CUSTOMER_FENNOX) << 17 << 0 << false << none;
    QTest::newRow("slow other alarm") << int(CUSTOMER_FENNOX) << 5 << 1 << false << none;
}

void tst_devmsgdistributor::filters()
{
    QFETCH(int, customer);
    QFETCH(int, type);
    QFETCH(int, state);
    QFETCH(bool, cached);
    QFETCH(QList<bool>, windowCalls);
    zqClientConfig::instance()->customer[customer] = customer != 0;
    auto d = make();
    DeviceIteminfo device;
    device.m_id = 7;
    d->addAlarm(&device, type, 3, state, kTime);
    QCOMPARE(m_window.calls, windowCalls);
    QCOMPARE(d->cachedCount(), cached ? 1 : 0);
}

void tst_devmsgdistributor::capDropsButVideoLossStillReachesWindows()
{
    auto d = make();
    DeviceIteminfo device;
    device.m_id = 7;
    for (int i = 0; i < DevMsgDistributor::kMaxCached + 1; ++i)
        d->addAlarm(&device, 5, 1, 1, kTime);
    QCOMPARE(d->cachedCount(), 5000);
    d->addAlarm(&device, 2, 3, 1, kTime);
    d->addJsonAlarm(&device, QJsonObject{{"logInfo", QJsonObject{}}});
    QCOMPARE(d->cachedCount(), 5000);
    QCOMPARE(m_window.calls, QList<bool>{true});
    m_clock->advance(500 * 100);
    QCOMPARE(d->cachedCount(), 0);
}

void tst_devmsgdistributor::jsonAlarm_data()
{
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<bool>("cached");
    QTest::newRow("absent") << QJsonObject{{"other", 1}} << false;
    QTest::newRow("null") << QJsonObject{{"logInfo", QJsonValue::Null}} << false;
    QTest::newRow("object") << QJsonObject{{"logInfo", QJsonObject{{"type", "close"}}}} << true;
}

void tst_devmsgdistributor::jsonAlarm()
{
    QFETCH(QJsonObject, message);
    QFETCH(bool, cached);
    auto d = make();
    DeviceIteminfo device;
    d->addJsonAlarm(&device, message);
    m_clock->advance(500);
    QCOMPARE(m_list.listed.size(), cached ? 1 : 0);
    if (cached) {
        const Listed &got = m_list.listed.first();
        QVERIFY(got.json);
        QCOMPARE(got.alarm.alarmType, 15);
        QCOMPARE(got.alarm.time, kTime);
        QCOMPARE(got.alarm.payload, message);
    }
}

void tst_devmsgdistributor::removeDeviceAlarmsAndStoppedTimer()
{
    auto d = make();
    DeviceIteminfo gone, kept;
    d->addAlarm(&gone, 5, 1, 1, kTime);
    d->addAlarm(&kept, 5, 1, 1, kTime);
    d->addAlarm(&gone, 6, 1, 1, kTime);
    d->removeDeviceAlarms(&gone);
    QCOMPARE(d->cachedCount(), 1);
    d->stopAlarmTimer();
    d->processAlarmCache();
    d->stopAlarmTimer();
    QCOMPARE(d->cachedCount(), 1);
    QVERIFY(m_list.listed.isEmpty());
}

void tst_devmsgdistributor::routesHandlerMessagesToDevices()
{
    auto d = make();
    Device device;
    d->setDeviceLookup([&device](quint64 id) { return id == 9 ? &device : nullptr; });
    const QJsonObject message{{"alarm", QJsonArray{1, 2}}};
    // The handler emits from its worker thread: the message arrives queued.
    QThread worker;
    QObject sender;
    sender.moveToThread(&worker);
    worker.start();
    QMetaObject::invokeMethod(&sender, [&] {
        QMetaObject::invokeMethod(d.get(), "disturbuteAlarm", Q_ARG(qulonglong, 8), Q_ARG(int, 1),
                                  Q_ARG(QJsonObject, message));
        QMetaObject::invokeMethod(d.get(), "disturbuteAlarm", Q_ARG(qulonglong, 9), Q_ARG(int, 4),
                                  Q_ARG(QJsonObject, message));
    });
    QTRY_COMPARE(device.messages.size(), 1);
    worker.quit();
    worker.wait();
    QCOMPARE(device.messages.first().first, 4);
    QCOMPARE(device.messages.first().second, message);
}

void tst_devmsgdistributor::soundNeedsAnAudioOutput()
{
    for (bool audio : {true, false}) {
        auto d = make(audio);
        QVERIFY(!d->isAlarmSoundAvailable());
        d->setAlarmSoundEnabled(true);
        QCOMPARE(d->isAlarmSoundAvailable(), audio);
    }
}

void tst_devmsgdistributor::logRowsAreBoundValues_data()
{
    QTest::addColumn<int>("loginMode");
    QTest::newRow("local account") << 0;
    QTest::newRow("cloud account") << 2;
}

void tst_devmsgdistributor::logRowsAreBoundValues()
{
    QFETCH(int, loginMode);
    auto *batch = new zqManualBatchClock;
    const QString connection = QStringLiteral("Alarm");
    QVERIFY(zqOpenConnection(connection, zqCopyTemplate(connection, m_dir.path(), QTest::currentDataTag()), false,
                             batch));
    g_loginMode = loginMode;
    auto d = make();
    m_list.writeLogs = true;
    DeviceIteminfo device;
    device.m_id = 11;
    device.m_name = QStringLiteral("O'Brien\"); DROP TABLE TAlarmLog; --");
    d->addAlarm(&device, 5, 2, 1, kTime);
    d->addAlarm(&device, 6, 3, 1, kTime);
    m_clock->advance(500);
    QCOMPARE(m_list.listed.size(), 2);
    // The worker starts its batch clock when the first statement reaches it.
    if (loginMode == 0)
        ZQ_TRY_VERIFY(batch->isActive());
    batch->advance(DataBaseWrap::kBatchIntervalMs);
    // A marker written after the batch shows that the worker has done with it.
    QVERIFY(zqExec(connection, QStringLiteral("INSERT INTO TAlarmLog(Comment) VALUES('marker')")));
    const QVariantList comments = zqQueryColumn(connection, QStringLiteral("SELECT Comment FROM TAlarmLog ORDER BY ID"));
    QVariantList expected;
    if (loginMode == 0)
        expected << device.m_name << device.m_name;
    expected << QStringLiteral("marker");
    QCOMPARE(comments, expected);
    if (loginMode == 0) {
        QCOMPARE(zqQueryColumn(connection, QStringLiteral("SELECT GroupChannelID FROM TAlarmLog WHERE GroupDeviceID = 11 "
                                                          "ORDER BY ID")),
                 (QVariantList{3, 2}));
    }
    QVERIFY(zqCloseDatabases());
}

QTEST_MAIN(tst_devmsgdistributor)
#include "tst_devmsgdistributor.moc"
