// The device model: lookups by id, and a deletion that waits while the parameter bridge runs a call on the
// device of a virtual device on 127.0.0.1.

#include "cparambase.h"
#include "cparammap.h"
#include "zqadaptertestkit.h"
#include "zqdevwrap.h"
#include "zqequipmentmodel.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"

#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>

namespace {

constexpr int32_t kPage = 7101;

// While armed, the next query waits for the test to let it go.
class gatePage : public CParamBase
{
public:
    static std::atomic<bool> armed;
    static QSemaphore entered;
    static QSemaphore release;

    std::string getParam(bool) override
    {
        if (armed.exchange(false)) {
            entered.release();
            release.acquire();
        }
        return "{}";
    }
    int setParam(const std::string &) override { return set_done; }
};

std::atomic<bool> gatePage::armed{false};
QSemaphore gatePage::entered;
QSemaphore gatePage::release;

// Tells the test when it is deleted.
class watchedDevice : public DeviceIteminfo
{
public:
    explicit watchedDevice(qint64 deviceId, bool *deleted)
        : m_deleted(deleted)
    {
        m_id = deviceId;
    }
    ~watchedDevice() override { *m_deleted = true; }

private:
    bool *m_deleted;
};

}  // namespace

class tst_equipmentmodel : public QObject
{
    Q_OBJECT

private slots:
    void idMap();
    void deletionWaitsForParameterCall();
};

void tst_equipmentmodel::idMap()
{
    zqEquipmentModel model;
    bool deleted = false;
    auto *device = new watchedDevice(0x1122334455667788LL, &deleted);
    QVERIFY(model.addDevice(device));
    QVERIFY(!model.addDevice(device));
    QCOMPARE(model.getDeviceById(0x1122334455667788ULL), static_cast<DeviceIteminfo *>(device));
    QVERIFY(!model.getDeviceById(0x1122334455667789ULL));
    QVERIFY(!model.deleteDevice(5));
    QVERIFY(model.deleteDevice(0x1122334455667788ULL));
    QVERIFY(deleted);
    QVERIFY(!model.getDeviceById(0x1122334455667788ULL));
    QCOMPARE(model.deviceCount(), 0);
}

void tst_equipmentmodel::deletionWaitsForParameterCall()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    CParamMap::setPageMaker([](CParamMap &map) { map.add(kPage, std::make_unique<gatePage>()); });
    zqEventRecorder r;
    QSharedPointer<devBase> adapter = zqAdapterLoggedIn(r, zqLoginJson(sim.device(0)->mediaPort()));
    QVERIFY(adapter);

    zqEquipmentModel model;
    bool deleted = false;
    QVERIFY(model.addDevice(new watchedDevice(9, &deleted)));
    model.setDeviceHandle(9, adapter->deviceHandle());
    gatePage::armed = true;
    adapter->sendMsg(QStringLiteral("{\"message\":7101,\"type\":1000}"), 1, &r);
    QVERIFY(gatePage::entered.tryAcquire(1, 15000));

    QSignalSpy spy(&model, &zqEquipmentModel::deviceDeleted);
    QVERIFY(model.deleteDevice(9));
    QVERIFY(!deleted);
    QVERIFY(!model.getDeviceById(9));
    QCOMPARE(model.pendingDeletions(), 1);
    gatePage::release.release();
    QVERIFY(spy.wait(15000));
    QVERIFY(deleted);
    QCOMPARE(model.pendingDeletions(), 0);

    zqdevwrap::instance()->removeReceiver(&r);
    devBase::releaseDevice(adapter);
    ZQNetRelease();
    sim.stop();
}

QTEST_MAIN(tst_equipmentmodel)
#include "tst_equipmentmodel.moc"
