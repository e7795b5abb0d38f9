// The device work thread, the SDK device search and the local and synchronous play helpers, against virtual
// devices on 127.0.0.1.

#include "zqadaptertestkit.h"
#include "zqdev.h"
#include "zqdevsearch.h"
#include "zqdevthread.h"
#include "zqwrappertestkit.h"

#include <QSignalSpy>
#include <QWidget>

#include <atomic>

class tst_zqdevhelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void workInOrder();
    void stopAfterPending();
    void searchResults();
    void lateSearchResult();
    void localHandles();
    void playbackStopTestsFirst();
    void faceSessions();

private:
    zqdevsim m_sim;
    zqEventRecorder m_receiver;
    QSharedPointer<devBase> m_device;
};

void tst_zqdevhelpers::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    qputenv("ZQNET_SEARCH_PORT", QByteArray::number(m_sim.searchPort()));
    ZQNetInit();
    m_device = zqAdapterLoggedIn(m_receiver, zqLoginJson(m_sim.device(0)->mediaPort()));
    QVERIFY(m_device);
}

void tst_zqdevhelpers::cleanupTestCase()
{
    devBase::releaseDevice(m_device);
    ZQNetRelease();
    m_sim.stop();
}

void tst_zqdevhelpers::workInOrder()
{
    zqdevthread thread;
    QSignalSpy finished(&thread, &zqdevthread::finishedSig);
    std::atomic<int> ran{0};
    auto item = [&](int type, int notify) {
        QSharedPointer<tnconRef> context(new tnconRef);
        context->workType = type;
        context->notify = notify;
        return context;
    };
    const Qt::HANDLE gui = QThread::currentThreadId();
    std::atomic<bool> offGui{true};
    thread.postWork([&] { ++ran; offGui = offGui && QThread::currentThreadId() != gui; return true; }, item(10, 1));
    thread.postWork([&] { ++ran; return false; }, item(11, 0));
    thread.postWork([&] { ++ran; return true; }, QSharedPointer<tnconRef>());
    thread.postWork(tnDevCallback(), item(12, 1));
    thread.postWork([&] { ++ran; return false; }, item(13, 1));
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(ran.load(), 4);
    QVERIFY(offGui);
    QCOMPARE(finished[0][0].toInt(), 10);
    QCOMPARE(finished[0][1].toBool(), true);
    QCOMPARE(finished[1][0].toInt(), 13);
    QCOMPARE(finished[1][1].toBool(), false);
}

void tst_zqdevhelpers::stopAfterPending()
{
    zqdevthread thread;
    std::atomic<int> ran{0};
    QSemaphore hold;
    thread.postWork([&] { hold.acquire(); return ++ran > 0; }, QSharedPointer<tnconRef>());
    thread.postWork([&] { return ++ran > 0; }, QSharedPointer<tnconRef>());
    thread.postWork([&] { return ++ran > 0; }, QSharedPointer<tnconRef>());
    thread.stopWork();
    QVERIFY(thread.isThreadRunning());
    hold.release();
    QTRY_VERIFY(!thread.isThreadRunning());
    QCOMPARE(ran.load(), 3);
}

void tst_zqdevhelpers::searchResults()
{
    zqEventRecorder page;
    int owner = 0;
    devSearchRequest request;
    request.receiver = &page;
    request.owner = &owner;
    request.parameters = R"({"start ip":"127.0.0.1","stop ip":"127.0.0.1","recv timeout millisecond":400})";
    searchBase *search = devBase::createSearch(request);
    QVERIFY(search);
    // The end of the search comes as an event without payload, after the device it found.
    QTRY_VERIFY_WITH_TIMEOUT(!page.ofType(1001).isEmpty() && page.ofType(1001).last().data.isEmpty(), 15000);
    const QList<zqSeenEvent> results = page.ofType(1001);
    QVERIFY(results.size() >= 2);
    QCOMPARE(QJsonDocument::fromJson(results.first().data).object().value("ip").toString(), QString("127.0.0.1"));
    QCOMPARE(results.first().owner, static_cast<void *>(&owner));
    QVERIFY(results.first().onGuiThread);
    // The own SDK's search has no stop of its own.
    QCOMPARE(search->stopSearch(), -1);
    devBase::destroySearch(&search);
    QVERIFY(!search);
    devBase::destroySearch(&search);
}

void tst_zqdevhelpers::lateSearchResult()
{
    zqEventRecorder page;
    devSearchRequest request;
    request.receiver = &page;
    request.parameters = "{";  // refused by the wrapper: nothing of its own comes
    searchBase *search = devBase::createSearch(request);
    void *address = search;
    zqdevsearch::searchResultCallback("{\"ip\":\"before\"}", address);
    devBase::destroySearch(&search);
    zqdevsearch::searchResultCallback("{\"ip\":\"after\"}", address);
    zqdevsearch::searchResultCallback("{\"ip\":\"none\"}", nullptr);
    QCoreApplication::sendPostedEvents(&page);
    QCOMPARE(page.events.size(), 1);
    QCOMPARE(page.events.first().data, QByteArray("{\"ip\":\"before\"}"));
}

void tst_zqdevhelpers::localHandles()
{
    int never = 0;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^local ssid not exist:"));
    QCOMPARE(devBase::localSetVolume(0, &never, 3), -1);
    QVERIFY(!devBase::localPlayNextFile(0, &never));
    char buffer[512] = "untouched";
    QCOMPARE(devBase::getFileTimeRange(SDK_KIND_CLOUD, "/nowhere.zqmr", buffer, int(sizeof buffer), QString()), -1);
    QCOMPARE(QByteArray(buffer), QByteArray("untouched"));
    // Kinds 6 and 7 go to the own player, as kind 0 does.
    QCOMPARE(devBase::getFileTimeRange(7, "/nowhere.zqmr", buffer, int(sizeof buffer), "pw"),
             devBase::getFileTimeRange(0, "/nowhere.zqmr", buffer, int(sizeof buffer), "pw"));
    int error = 0;
    devLocalPlayRequest request;
    request.receiver = &m_receiver;
    request.json = R"({"file name": "/nowhere.zqmr"})";
    request.statusCallback = devBase::localStatusCallback;
    QVERIFY(!devBase::startLocalPlayback(SDK_KIND_ONVIF, 1036, request, &error));
    QVERIFY(error != 0);
}

void tst_zqdevhelpers::playbackStopTestsFirst()
{
    const QString day = QString::fromStdString(zqYesterday());
    QWidget windows[3];
    void *members[2] = {nullptr, nullptr};
    zqWrapperProbe probes[2];
    for (int i = 0; i < 2; ++i) {
        const QByteArray json = QString(R"({"channel": %1, "sync play": true, "begin time": "%2 10:00:00", )"
                                        R"("end time": "%2 10:30:00"})")
                                    .arg(i)
                                    .arg(day)
                                    .toUtf8();
        sdkwrapper_playback_request r{};
        r.device = m_device->deviceHandle();
        r.json = json.constData();
        r.window = &windows[i];
        r.statusCallback = zqWrapperProbe::status;
        r.user = &probes[i];
        members[i] = sdkwrapper_start_remote_playback(0, &r);
        QVERIFY(members[i]);
    }
    zqEventRecorder page;
    devSyncRequest sync;
    sync.receiver = &page;
    void *together = devBase::startSyncPlayback({members[0], members[1]}, 1058, sync);
    QVERIFY(together);
    QVERIFY(devBase::isLocalSessionValid(together));

    // A session of the adapter is no local session: the helper leaves it playing.
    const QByteArray json = QString(R"({"channel": 2, "begin time": "%1 10:00:00", "end time": "%1 10:30:00"})")
                                .arg(day)
                                .toUtf8();
    devPlayRequest request;
    request.receiver = &page;
    request.json = json.constData();
    request.window = &windows[2];
    void *solo = m_device->startRemotePlayback(request);
    QVERIFY(solo);
    QCOMPARE(devBase::stopPlayback(0, solo), -1);
    QVERIFY(zqIsSessionRegistered(solo));
    QVERIFY(sdkwrapper_set_volume(0, solo, 5) != SDKWRAPPER_NO_SESSION);
    m_device->stopRemotePlayback(solo);

    QCOMPARE(devBase::stopPlayback(0, together), 0);
    QVERIFY(!devBase::isLocalSessionValid(together));
    QCOMPARE(devBase::stopPlayback(0, together), -1);
}

void tst_zqdevhelpers::faceSessions()
{
    std::string error;
    const int index = m_sim.addDevice(zqTestDevice("aicamera", 1), &error);
    QVERIFY2(index > 0, error.c_str());
    zqdevsimdevice *camera = m_sim.device(index);
    zqEventRecorder owner;
    QSharedPointer<devBase> device = zqAdapterLoggedIn(owner, zqLoginJson(camera->mediaPort()));
    QVERIFY(device);

    zqEventRecorder reports;
    void *report = device->startHumanFaceAlarmReport(&reports);
    QVERIFY(report);
    // The report session's own status reaches no page, so reports are sent until one arrives.
    QVERIFY(QTest::qWaitFor([&] {
        camera->injectFaceReport(0);
        return reports.waitType(1033, 1, 500);
    }, 15000));
    const zqSeenEvent face = reports.ofType(1033).first();
    QVERIFY(face.onGuiThread && !face.data.isEmpty() && !face.name.isEmpty());
    QCOMPARE(face.owner, static_cast<void *>(&reports));
    QCOMPARE(device->stopHumanFaceAlarmReport(report), 0);

    const std::string answer = R"({"result":"success","data":{"threshold":80}})";
    camera->setParamAnswer("faceThreshold", answer);
    zqEventRecorder param;
    void *session = device->startHumanFaceRemoteParam(&param, &param);
    QVERIFY(session);
    const QByteArray request = R"({"cmd":"faceThreshold"})";
    QTRY_COMPARE_WITH_TIMEOUT(device->sendAlarmParamJson(session, request.constData(), request.size()), 0, 15000);
    QVERIFY(QTest::qWaitFor([&] {
        for (const zqSeenEvent &e : param.ofType(1034))
            if (e.data == QByteArray::fromStdString(answer))
                return true;
        return false;
    }, 15000));
    QCOMPARE(device->stopHumanFaceRemoteParam(session), 0);
    QCOMPARE(device->stopHumanFaceRemoteParam(session), -1);
    devBase::releaseDevice(device);
}

QTEST_MAIN(tst_zqdevhelpers)
#include "tst_zqdevhelpers.moc"
