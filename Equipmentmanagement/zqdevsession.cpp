// The call surface first: the device header shares its declaration of the kind folding.
#include "devbase.h"
#include "zqdevsession.h"

#include "httpobj.h"
#include "zqdatabase.h"
#include "zqdevthread.h"
#include "zqdevwrap.h"
#include "zqgroupchtable.h"

#include <QDebug>

namespace {
// The work type of an adapter release on the device work thread.
constexpr int kReleaseWork = 1;
} // namespace

zqdevsession *zqdevsession::instance()
{
    static zqdevsession engine;
    if (DeviceIteminfo::sessionEngine() != &engine)
        DeviceIteminfo::setSessionEngine(&engine);
    return &engine;
}

void zqdevsession::setWorkThread(zqdevthread *thread) { m_workThread = thread; }

bool zqdevsession::login(DeviceIteminfo &device, const QByteArray &loginJson)
{
    httpObj *http = ensureHttp(device);
    QObject::connect(http, SIGNAL(SendLoginOutSig()), &device, SLOT(ResetLoginCurDev()), Qt::UniqueConnection);
    if (device.m_conn)
        return false;
    device.m_conn = devBase::createDevice(normalizeSdkType(device.m_factoryType));
    if (!device.m_conn)
        return false;
    devLoginRequest request;
    request.receiver = &device;
    request.user = &device;
    request.json = loginJson.constData();
    // Alarms are matched to their device by its id, never by an address.
    request.alarmKey = quintptr(device.m_id);
    if (device.m_conn->login(request) == 0)
        return true;
    releaseAdapter(device);
    return false;
}

void zqdevsession::logout(DeviceIteminfo &device)
{
    if (device.m_httpObj)
        device.m_httpObj->cancelRequest(-1);
    if (device.m_conn) {
        if (device.m_upgradeHandle)
            device.m_conn->stopUpgrade(device.m_upgradeHandle);
        if (device.m_faceAlarmHandle)
            device.m_conn->stopHumanFaceAlarmReport(device.m_faceAlarmHandle);
        if (device.m_faceParamHandle)
            device.m_conn->stopHumanFaceRemoteParam(device.m_faceParamHandle);
    }
    device.m_upgradeHandle = nullptr;
    device.m_faceAlarmHandle = nullptr;
    device.m_faceParamHandle = nullptr;
    releaseAdapter(device);
}

void zqdevsession::releaseAdapter(DeviceIteminfo &device)
{
    if (!device.m_conn)
        return;
    QSharedPointer<devBase> adapter;
    adapter.swap(device.m_conn);
    if (!m_workThread || !m_workThread->isThreadRunning()) {
        devBase::releaseDevice(adapter);
        return;
    }
    // The SDK logout blocks; the work thread ends the session, so the GUI thread never waits for a device.
    QSharedPointer<tnconRef> context(new tnconRef);
    context->workType = kReleaseWork;
    m_workThread->postWork(
        [adapter]() mutable {
            devBase::releaseDevice(adapter);
            return true;
        },
        context);
}

bool zqdevsession::loginFacts(DeviceIteminfo &device, LoginFacts &facts)
{
    if (!device.m_conn)
        return false;
    device.m_conn->getDeviceInfo(facts.devInfo);
    device.m_conn->getChannelNum(facts.channelNum, facts.analogNum);
    facts.devType = device.m_conn->getDevType();
    return true;
}

bool zqdevsession::startFaceAlarmReport(DeviceIteminfo &device)
{
    if (!device.m_conn || device.m_faceAlarmHandle)
        return false;
    device.m_faceAlarmHandle = device.m_conn->startHumanFaceAlarmReport(&device);
    return device.m_faceAlarmHandle != nullptr;
}

bool zqdevsession::storeNewChannels(DeviceIteminfo &device, const QList<zqchanneldata *> &channels)
{
    if (!g_useLocalDb || channels.isEmpty())
        return false;
    zqgroupchtable table;
    table.addChannels(channels, &device);
    return true;
}

bool zqdevsession::hasPlaySession(DeviceIteminfo &device)
{
    bool flag = false;
    devBase::hasPlaySession(device.m_conn.data(), flag);
    return flag;
}

void zqdevsession::resetConnection(DeviceIteminfo &device)
{
    if (device.m_conn)
        device.m_conn->resetConnection();
}

void zqdevsession::setCloudString(DeviceIteminfo &device, const QString &did)
{
    if (device.m_conn)
        device.m_conn->setCloudString(did);
}

int zqdevsession::sendAlarmParamJson(DeviceIteminfo &device, const char *data, uint length)
{
    if (!device.m_conn || !device.m_faceParamHandle)
        return -1;
    return device.m_conn->sendAlarmParamJson(device.m_faceParamHandle, data, int(length));
}

void zqdevsession::release(DeviceIteminfo &device)
{
    // No parameter answer is posted to a device that is going.
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->removeReceiver(&device);
    logout(device);
}
