// The ability model fed by virtual devices on 127.0.0.1 through the device adapter: the login reply of the own
// SDK, the channel information and alarm status a recorder sends after login, the channel reports when a
// channel goes off and on again, and the device's name and login-lock messages.

#include "zqadaptertestkit.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "zqdevparamwrap.h"

#include <QSignalSpy>

namespace {

std::vector<uint8_t> bytesOf(const QByteArray &b) { return std::vector<uint8_t>(b.begin(), b.end()); }

} // namespace

class tst_devparamwrapdevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginReply_data();
    void loginReply();
    void recorderMessages_data();
    void recorderMessages();
    void nameAndLoginLock();

private:
    // Hands the adapter's own-SDK messages from index `from` on to the model, as the device session does.
    int feed(zqdevparamwrap &model, const zqEventRecorder &receiver, int from);
    bool waitAlarm(const zqEventRecorder &receiver, int type, int count);

    zqdevsim m_sim;
};

void tst_devparamwrapdevice::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    QCOMPARE(m_sim.addDevice(zqTestDevice("ipc", 1), &error), 1);
    zqdevsimdeviceconfig extended = zqTestDevice("recorder", 8);
    extended.getAlarmChns = true;
    QCOMPARE(m_sim.addDevice(extended, &error), 2);
    ZQNetInit();
}

void tst_devparamwrapdevice::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

int tst_devparamwrapdevice::feed(zqdevparamwrap &model, const zqEventRecorder &receiver, int from)
{
    const QList<zqSeenEvent> alarms = receiver.ofType(1007);
    for (int i = from; i < alarms.size(); ++i)
        model.inputStrcut(alarms.at(i).alarmType, alarms.at(i).data.constData(), alarms.at(i).data.size());
    return alarms.size();
}

bool tst_devparamwrapdevice::waitAlarm(const zqEventRecorder &receiver, int type, int count)
{
    return QTest::qWaitFor(
        [&] {
            int seen = 0;
            for (const zqSeenEvent &e : receiver.ofType(1007))
                seen += e.alarmType == type ? 1 : 0;
            return seen >= count;
        },
        15000);
}

void tst_devparamwrapdevice::loginReply_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("firstState");
    QTest::newRow("recorder") << 0 << "ZQ-NVR" << 4 << 0;
    QTest::newRow("IP camera") << 1 << "ZQ-IPC" << 1 << 2;
}

void tst_devparamwrapdevice::loginReply()
{
    QFETCH(int, index);
    QFETCH(QString, product);
    QFETCH(int, channels);
    QFETCH(int, firstState);
    zqEventRecorder receiver;
    QSharedPointer<devBase> device = zqAdapterLoggedIn(receiver, zqLoginJson(m_sim.device(index)->mediaPort()));
    QVERIFY(device);
    QJsonObject reply;
    QVERIFY(device->getDeviceInfo(reply));
    zqdevparamwrap model;
    model.init(device->getDevType(), reply, 0, false);
    QCOMPARE(model.m_DeviceNameType, product);
    QCOMPARE(model.channelCount(), channels);
    QCOMPARE(model.getChState(0), firstState);
    QCOMPARE(model.isIpc(), index == 1);
    QVERIFY(model.isIpChannel(0));
    QVERIFY(model.isSupportRemoteLogSearch() || !reply.value("RemoteSearchLogFlag").toBool());
    devBase::releaseDevice(device);
}

void tst_devparamwrapdevice::recorderMessages_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("legacy channel report") << 0;
    QTest::newRow("extended channel report") << 2;
}

void tst_devparamwrapdevice::recorderMessages()
{
    QFETCH(int, index);
    zqdevsimdevice *sim = m_sim.device(index);
    zqEventRecorder receiver;
    QSharedPointer<devBase> device = zqAdapterLoggedIn(receiver, zqLoginJson(sim->mediaPort()));
    QVERIFY(device);
    QJsonObject reply;
    QVERIFY(device->getDeviceInfo(reply));
    zqdevparamwrap model;
    model.init(device->getDevType(), reply, 0, false);
    const int channels = model.channelCount();
    QVERIFY(channels >= 4);
    QCOMPARE(model.getChState(1), 0);

    // After login the recorder answers the subscriptions with its channel information and alarm status.
    QSignalSpy states(&model, &zqdevparamwrap::updateChState);
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgChannelInfo, 1));
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgChannelAlarm, 1));
    int fed = feed(model, receiver, 0);
    for (int ch = 0; ch < channels; ++ch)
        QCOMPARE(model.getChState(ch), 2);
    QVERIFY(!model.isInited());
    QVERIFY(states.count() >= 2);

    // A channel that drops and comes back reports both ways.
    QSignalSpy query(&model, &zqdevparamwrap::queryDevStatus);
    sim->setChannelOnline(2, false);
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgChannelReport, 1));
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgChannelInfo, 2));
    fed = feed(model, receiver, fed);
    QCOMPARE(model.getChState(2), 0);
    QCOMPARE(model.getChState(1), 2);
    sim->setChannelOnline(2, true);
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgChannelReport, 2));
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgChannelInfo, 3));
    feed(model, receiver, fed);
    QCOMPARE(model.getChState(2), 2);
    QVERIFY(query.count() >= 1);
    devBase::releaseDevice(device);
}

void tst_devparamwrapdevice::nameAndLoginLock()
{
    zqdevsimdevice *sim = m_sim.device(0);
    zqEventRecorder receiver;
    QSharedPointer<devBase> device = zqAdapterLoggedIn(receiver, zqLoginJson(sim->mediaPort()));
    QVERIFY(device);
    zqdevparamwrap model;
    QJsonObject reply;
    QVERIFY(device->getDeviceInfo(reply));
    model.init(device->getDevType(), reply, 0, false);
    QSignalSpy names(&model, &zqdevparamwrap::DeviceNameChanged);
    QSignalSpy locks(&model, &zqdevparamwrap::updateLoginForbidIP);

    const int before = receiver.ofType(1007).size();
    sim->injectMessage(zqdevparamwrap::kMsgDeviceName, bytesOf(QByteArray("\0Lobby\0", 7)), false);
    QByteArray lock(40, '\0');
    lock[4] = 3;
    sim->injectMessage(zqdevparamwrap::kMsgLoginLock, bytesOf(lock), false);
    QVERIFY(waitAlarm(receiver, zqdevparamwrap::kMsgLoginLock, 1));
    feed(model, receiver, before);
    QCOMPARE(names.count(), 1);
    QCOMPARE(names.first().first().toString(), QStringLiteral("Lobby"));
    QCOMPARE(locks.count(), 1);
    const QJsonObject lockInfo = locks.first().first().toJsonObject();
    QCOMPARE(lockInfo.value("times").toInt(), 3);
    QCOMPARE(lockInfo.value("locktime").toInt(), 0);
    devBase::releaseDevice(device);
}

ZQ_TEST_MAIN(tst_devparamwrapdevice)
#include "tst_devparamwrapdevice.moc"
