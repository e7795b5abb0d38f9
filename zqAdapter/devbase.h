#pragma once

#include "sdkwrapper.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class devAlarmSink;
class searchBase;
struct devSearchRequest;

// Playing record files from the PC; statusCallback is devBase::localStatusCallback for every caller.
struct devLocalPlayRequest
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    const char *json = nullptr;
    void *window = nullptr;
    sdkwrapper_draw_callback drawCallback = nullptr;
    sdkwrapper_status_callback statusCallback = nullptr;
};

// What a device object fills to log in: answers go to receiver; the alarm key goes unchanged to the alarm
// handling with every alarm payload.
struct devLoginRequest
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    const char *json = nullptr;
    quintptr alarmKey = 0;
};

// Preview and remote playback; the picture callbacks serve preview only.
struct devPlayRequest
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    const char *json = nullptr;
    void *window = nullptr;
    sdkwrapper_draw_callback drawCallback = nullptr;
    sdkwrapper_picture_callback pictureCallback = nullptr;
    sdkwrapper_picture_callback bufferPictureCallback = nullptr;
    int bufferPictureValue = 0;
};

// Record search, download and talk.
struct devSessionRequest
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    const char *json = nullptr;
};

struct devTunnelRequest
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    int type = 0;  // the event type its reports are posted with
    const char *json = nullptr;
};

struct devRemoteTestRequest
{
    int kind = 0;
    QString json;
    QObject *receiver = nullptr;
};

struct devUpgradeRequest
{
    const char *json = nullptr;
    QObject *receiver = nullptr;
    void *user = nullptr;
};

struct devSyncRequest
{
    QObject *receiver = nullptr;
    void *user = nullptr;
};

// Pen of the drawing operations, passed to the player unchanged.
struct devColor
{
    int shapeKind = 0;
    unsigned int color = 0;
    int lineWidth = 1;
};

// The device adapter interface: one per device, each operation one call of the SDK wrapper. Sessions started
// through it report to their receiver by posted events whose type is the session type.
class devBase : public QObject
{
    Q_OBJECT
public:
    explicit devBase(int kind, QObject *parent = nullptr);
    ~devBase() override;

    // Options of the maker's own SDK, as a UTF-8 JSON text.
    static int sdkInit(const QByteArray &json);
    static QSharedPointer<devBase> createDevice(int kind);
    // After it returns, no event of the adapter reaches its receiver; the caller's reference is dropped.
    static void releaseDevice(QSharedPointer<devBase> &device);
    // Sets flag when a preview or remote playback of the adapter's device runs.
    static void hasPlaySession(devBase *device, bool &flag);
    // The alarm handling that takes alarm payloads and device jobs; null drops them.
    static void setAlarmSink(devAlarmSink *sink);
    static devAlarmSink *alarmSink();

    // Player work without an adapter behind it. Local sessions are registered, and every per-session operation
    // refuses a handle that is not, so a page never hands a stale or foreign handle to the wrapper.
    static void setP2PProcessReceiver(QObject *receiver);
    static searchBase *createSearch(const devSearchRequest &request);
    static void destroySearch(searchBase **search);
    static int getFileTimeRange(int kind, const char *fileName, char *buffer, int size, const QString &password);
    static void *startLocalPlayback(int kind, int type, const devLocalPlayRequest &request, int *error);
    static void *startSyncPlayback(const QList<void *> &sessions, int type, const devSyncRequest &request);
    static int stopPlayback(int kind, void *session);
    static void registerLocalSession(void *session);
    static bool isLocalSessionValid(void *session);
    static void localStatusCallback(const char *text, void *context);
    static int localDrawRect(int kind, void *session, const devColor &color, const void *shapes, int count);
    static int localGetCurrentTime(int kind, void *session, char *buffer, int size);
    static int localCapturePicture(int kind, void *session, const char *json);
    static int localPlayReset(int kind, void *session, int value);
    static int localAdjustRenderFrameRect(int kind, void *session, const sdkwrapper_view_area *area);
    static int localSetFisheyeMode(int kind, void *session, int installMode, int displayMode);
    static int localSetPlayMode(int kind, void *session, const char *json);
    static int localSetSoundEnable(int kind, void *session, bool on);
    static int localSetVolume(int kind, void *session, int volume);
    static int localFisheyeMouseControl(int kind, void *session, const char *json);
    static int localStartRecord(int kind, void *session, const char *json);
    static int localStopRecord(int kind, void *session);
    static int localSetVideoProportion(int kind, void *session, const char *json);
    static int localSeekByTime(int kind, void *session, const char *json);
    static int localSeek(int kind, void *session, const char *json);
    static bool localPlayNextFile(int kind, void *session);

    int sdkKind() const { return m_kind; }
    void *deviceHandle() const { return m_device; }
    QObject *receiver() const { return m_receiver; }
    void *userValue() const { return m_user; }
    quintptr alarmKey() const { return m_alarmKey; }

    virtual int login(const devLoginRequest &request) = 0;
    virtual int logout() = 0;
    virtual void resetConnection() {}
    virtual void *startP2pTunnel(const devTunnelRequest &request) = 0;
    virtual int stopHttpClient(void *session) = 0;
    virtual void *startPreview(const devPlayRequest &request) = 0;
    virtual void stopPreview(void *session) = 0;
    virtual void *searchRecordByMonth(const devSessionRequest &request) = 0;
    virtual void *searchRecordByDay(const devSessionRequest &request) = 0;
    virtual void stopRecordSearch(void *session) = 0;
    virtual void *startRemotePlayback(const devPlayRequest &request) = 0;
    virtual void stopRemotePlayback(void *session) = 0;
    virtual void *startDownload(const devSessionRequest &request) = 0;
    virtual void *startDownloadEx(const devSessionRequest &request) = 0;
    virtual int pauseDownload(void *session) = 0;
    virtual int resumeDownload(void *session) = 0;
    virtual void stopDownload(void *session) = 0;
    virtual void *startTalk(const devSessionRequest &request) = 0;
    virtual void *startTalkEx(const devSessionRequest &request) = 0;
    virtual void stopTalk(void *session) = 0;
    virtual int ptzControl(const char *json) = 0;
    virtual int startRecord(void *session, const char *json) = 0;
    virtual int stopRecord(void *session) = 0;
    virtual int stopRecordEx(void *session, unsigned long long range[2]) { Q_UNUSED(session) Q_UNUSED(range) return -1; }
    virtual int switchRecordFile(void *session, const char *json) = 0;
    virtual int captureFromDevice(const char *json) = 0;
    virtual int capturePicture(void *session, const char *json) = 0;
    virtual int switchStreamType(void *session, const char *json) = 0;
    virtual int setPlayMode(void *session, const char *json) = 0;
    virtual int setSoundEnable(void *session, int on) = 0;
    virtual int setVolume(void *session, int volume) = 0;
    virtual int getVolume(void *session) = 0;
    virtual int setVideoProportion(void *session, const char *json) = 0;
    virtual bool getChannelNum(int &channels, int &channelsEx) = 0;
    virtual int getDevType() = 0;
    virtual bool getDeviceInfo(QJsonObject &info) = 0;
    virtual bool getDeviceInfoText(char *buffer, int size) { Q_UNUSED(buffer) Q_UNUSED(size) return false; }
    virtual qint64 getCurrentTimeMs(void *session) = 0;
    virtual int seekByTime(void *session, const char *json) = 0;
    virtual int getCurrentTime(void *session, char *buffer, int size) = 0;
    virtual int drawRect(void *session, const devColor &color, const void *shapes, int count) = 0;
    virtual int drawLine(void *session, const devColor &color, const void *shapes, int count) = 0;
    virtual int drawSolidRect(void *session, const devColor &color, const void *shape, int slot, int reserved) = 0;
    virtual int drawHollowCircle(void *session, const devColor &color, const void *shapes, int count) = 0;
    virtual int drawText(void *session, const devColor &color, const void *text, int slot) = 0;
    virtual int setFisheyeMode(void *session, int installMode, int displayMode) = 0;
    virtual int fisheyeMouseControl(void *session, const char *json) = 0;
    virtual int fisheyePtzControl(void *session, const char *json) = 0;
    virtual int sendSimpleCmd(int parameter, int command, const void *data, int length) = 0;
    virtual int adjustRenderFrameRect(void *session, const sdkwrapper_view_area *area) = 0;
    virtual void *startHumanFaceAlarmReport(QObject *receiver) = 0;
    virtual int stopHumanFaceAlarmReport(void *session) = 0;
    virtual void *startHumanFaceRemoteParam(QObject *receiver, void *user) = 0;
    virtual int sendAlarmParamJson(void *session, const void *data, int length) = 0;
    virtual int stopHumanFaceRemoteParam(void *session) = 0;
    virtual int stopHttpClientEx(void *session) = 0;
    virtual void *startConvertFileType(const char *json, sdkwrapper_progress_callback callback, void *user) = 0;
    virtual QList<qint64> uploadPictureFromMemory(void *session, const QList<QImage> &images) = 0;
    virtual int deletePicture(void *session, int pictureId) = 0;
    virtual int setDrawCallback(void *session, sdkwrapper_draw_callback callback, void *user) = 0;
    virtual int drawPicture(void *session, int pictureId, const float *area, int show) = 0;
    virtual void *remoteTest(const devRemoteTestRequest &request) { Q_UNUSED(request) return nullptr; }
    virtual void stopRemoteTest(void *test) { Q_UNUSED(test) }
    virtual void *startUpgrade(const devUpgradeRequest &request) { Q_UNUSED(request) return nullptr; }
    virtual void stopUpgrade(void *upgrade) { Q_UNUSED(upgrade) }
    virtual void sendSetMsg(const QString &first, const QString &second, int message, QObject *receiver)
    {
        Q_UNUSED(first) Q_UNUSED(second) Q_UNUSED(message) Q_UNUSED(receiver)
    }
    virtual void sendMsg(const QString &json, int message, QObject *receiver)
    {
        Q_UNUSED(json) Q_UNUSED(message) Q_UNUSED(receiver)
    }
    virtual void *startSyncPlayback(const QList<void *> &sessions, const devSyncRequest &request) = 0;
    virtual int startQueryParamJson(sdkwrapper_async_param_request *request) = 0;
    virtual int startSetParamJson(sdkwrapper_async_param_request *request) = 0;
    virtual int stopQueryParamJson(const sdkwrapper_async_param_request *request) = 0;
    virtual int queryParamOther(const char *request, char *buffer, int size) = 0;
    virtual int setParamOther(const char *json, void *request) = 0;
    virtual int getOnvifServices(char *buffer, int size) = 0;
    virtual int playLost(void *session, int value) = 0;
    virtual int playReset(void *session, int value) = 0;
    virtual int setCloudString(const QString &text) = 0;

signals:
    void session_close(qulonglong);

protected:
    QObject *m_receiver = nullptr;
    void *m_user = nullptr;
    void *m_device = nullptr;
    int m_kind = 0;
    quintptr m_alarmKey = 0;
};

// The alarm handling's side of the adapter: payloads are copied and parsed later on its own thread, so both
// calls are safe from SDK threads.
class devAlarmSink
{
public:
    // Message types beside the SDK's alarm structures.
    static constexpr int kDeviceJsonMessage = 65502;
    static constexpr int kChannelAlarmJson = 0;

    virtual ~devAlarmSink() = default;
    virtual void pushAlarmData(quintptr alarmKey, int type, const QByteArray &bytes) = 0;
    virtual void postDeviceJob(quintptr alarmKey, int channels, int channelsEx, int alarmChannels, int magicChannels,
                               int deviceType) = 0;
};
