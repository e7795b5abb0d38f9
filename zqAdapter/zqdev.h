#pragma once

#include "devbase.h"

struct zqSessionContext;

// The adapter of every SDK kind: each operation one call of the SDK wrapper with its kind and device handle.
class zqdev : public devBase
{
    Q_OBJECT
public:
    explicit zqdev(int kind);
    ~zqdev() override;

    int login(const devLoginRequest &request) override;
    int logout() override;
    void resetConnection() override;
    void *startP2pTunnel(const devTunnelRequest &request) override;
    int stopHttpClient(void *session) override;
    void *startPreview(const devPlayRequest &request) override;
    void stopPreview(void *session) override;
    void *searchRecordByMonth(const devSessionRequest &request) override;
    void *searchRecordByDay(const devSessionRequest &request) override;
    void stopRecordSearch(void *session) override;
    void *startRemotePlayback(const devPlayRequest &request) override;
    void stopRemotePlayback(void *session) override;
    void *startDownload(const devSessionRequest &request) override;
    void *startDownloadEx(const devSessionRequest &request) override;
    int pauseDownload(void *session) override;
    int resumeDownload(void *session) override;
    void stopDownload(void *session) override;
    void *startTalk(const devSessionRequest &request) override;
    void *startTalkEx(const devSessionRequest &request) override;
    void stopTalk(void *session) override;
    int ptzControl(const char *json) override;
    int startRecord(void *session, const char *json) override;
    int stopRecord(void *session) override;
    int stopRecordEx(void *session, unsigned long long range[2]) override;
    int switchRecordFile(void *session, const char *json) override;
    int captureFromDevice(const char *json) override;
    int capturePicture(void *session, const char *json) override;
    int switchStreamType(void *session, const char *json) override;
    int setPlayMode(void *session, const char *json) override;
    int setSoundEnable(void *session, int on) override;
    int setVolume(void *session, int volume) override;
    int getVolume(void *session) override;
    int setVideoProportion(void *session, const char *json) override;
    bool getChannelNum(int &channels, int &channelsEx) override;
    int getDevType() override;
    bool getDeviceInfo(QJsonObject &info) override;
    bool getDeviceInfoText(char *buffer, int size) override;
    qint64 getCurrentTimeMs(void *session) override;
    int seekByTime(void *session, const char *json) override;
    int getCurrentTime(void *session, char *buffer, int size) override;
    int drawRect(void *session, const devColor &color, const void *shapes, int count) override;
    int drawLine(void *session, const devColor &color, const void *shapes, int count) override;
    int drawSolidRect(void *session, const devColor &color, const void *shape, int slot, int reserved) override;
    int drawHollowCircle(void *session, const devColor &color, const void *shapes, int count) override;
    int drawText(void *session, const devColor &color, const void *text, int slot) override;
    int setFisheyeMode(void *session, int installMode, int displayMode) override;
    int fisheyeMouseControl(void *session, const char *json) override;
    int fisheyePtzControl(void *session, const char *json) override;
    int sendSimpleCmd(int parameter, int command, const void *data, int length) override;
    int adjustRenderFrameRect(void *session, const sdkwrapper_view_area *area) override;
    void *startHumanFaceAlarmReport(QObject *receiver) override;
    int stopHumanFaceAlarmReport(void *session) override;
    void *startHumanFaceRemoteParam(QObject *receiver, void *user) override;
    int sendAlarmParamJson(void *session, const void *data, int length) override;
    int stopHumanFaceRemoteParam(void *session) override;
    int stopHttpClientEx(void *session) override;
    void *startConvertFileType(const char *json, sdkwrapper_progress_callback callback, void *user) override;
    QList<qint64> uploadPictureFromMemory(void *session, const QList<QImage> &images) override;
    int deletePicture(void *session, int pictureId) override;
    int setDrawCallback(void *session, sdkwrapper_draw_callback callback, void *user) override;
    int drawPicture(void *session, int pictureId, const float *area, int show) override;
    void *remoteTest(const devRemoteTestRequest &request) override;
    void stopRemoteTest(void *test) override;
    void *startUpgrade(const devUpgradeRequest &request) override;
    void stopUpgrade(void *upgrade) override;
    void sendSetMsg(const QString &first, const QString &second, int message, QObject *receiver) override;
    void sendMsg(const QString &json, int message, QObject *receiver) override;
    void *startSyncPlayback(const QList<void *> &sessions, const devSyncRequest &request) override;
    int startQueryParamJson(sdkwrapper_async_param_request *request) override;
    int startSetParamJson(sdkwrapper_async_param_request *request) override;
    int stopQueryParamJson(const sdkwrapper_async_param_request *request) override;
    int queryParamOther(const char *request, char *buffer, int size) override;
    int setParamOther(const char *json, void *request) override;
    int getOnvifServices(char *buffer, int size) override;
    int playLost(void *session, int value) override;
    int playReset(void *session, int value) override;
    int setCloudString(const QString &text) override;
    int seek(void *session, const char *json);

    // The most sessions one synchronous playback takes.
    static constexpr int kMaxSyncSessions = 16;
    static constexpr int kDeviceInfoSize = 2097152;

private:
    template <class Start>
    void *startSession(QObject *receiver, void *user, int type, void *device, const char *trace, Start start);
    // The registered context of a handle, taken out of the registry; null when not registered.
    zqSessionContext *takeSession(void *session);
    void *startStreamSession(const devSessionRequest &request, int type,
                             void *(*start)(int, void *, const char *, sdkwrapper_status_callback, void *));
    void stopSession(void *session, int (*stop)(int, void *));
};

// Whether a handle names a session started through an adapter.
bool zqIsSessionRegistered(void *session);
