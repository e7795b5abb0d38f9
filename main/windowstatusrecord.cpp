#include "windowstatusrecord.h"

#include "liveviewstatus.h"

#include "zqclientconfig.h"
#include "zqloginmode.h"

#include <QDebug>
#include <QSettings>

namespace {


// Array sizes and key names of the file.
const char *const kWindowArray = "window_status";
const char *const kViewArray = "view_status";
const char *const kLiveViewArray = "mainview_status";
const char *const kEmapArray = "Emap_status";
const char *const kStreamArray = "stream_status";

int readArray(QSettings &settings, const char *name, int limit)
{
    const int size = settings.beginReadArray(QLatin1String(name));
    if (size > limit)
        qWarning() << "windowStatus: array" << name << "holds" << size << "elements; only" << limit << "are read";
    return qBound(0, size, limit);
}

int intValue(const QSettings &settings, const char *key) { return settingToInt(settings.value(QLatin1String(key))); }
bool boolValue(const QSettings &settings, const char *key) { return settingToBool(settings.value(QLatin1String(key))); }

void writeStreams(QSettings &settings, const QList<StreamStatusRecord> &streams)
{
    settings.beginWriteArray(QLatin1String(kStreamArray), streams.size());
    for (int i = 0; i < streams.size(); ++i) {
        const StreamStatusRecord &stream = streams.at(i);
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("groupChannelID"), stream.groupChannelId);
        settings.setValue(QStringLiteral("videoIndex"), stream.videoIndex);
        settings.setValue(QStringLiteral("isCurSelected"), stream.isCurSelected);
        settings.setValue(QStringLiteral("isSoundOn"), stream.isSoundOn);
    }
    settings.endArray();
}

void writeLiveViews(QSettings &settings, const QList<LiveViewStatusRecord> &liveViews)
{
    settings.beginWriteArray(QLatin1String(kLiveViewArray), liveViews.size());
    for (int i = 0; i < liveViews.size(); ++i) {
        const LiveViewStatusRecord &live = liveViews.at(i);
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("isFullScreen"), live.isFullScreen);
        settings.setValue(QStringLiteral("screenIndex"), live.screenIndex);
        settings.setValue(QStringLiteral("screenBeginIndex"), live.screenBeginIndex);
        settings.setValue(QStringLiteral("isScreenEnlarge"), live.isScreenEnlarge);
        settings.setValue(QStringLiteral("autoSwitchInterval"), live.autoSwitchInterval);
        settings.setValue(QStringLiteral("autoSwitchIndependent"), live.autoSwitchIndependent);
        settings.setValue(QStringLiteral("autoSwitchIsOn"), live.autoSwitchIsOn);
        settings.setValue(QStringLiteral("hideAlarmImage"), live.hideAlarmImage);
        writeStreams(settings, live.streams);
    }
    settings.endArray();
}

void writeViews(QSettings &settings, const QList<ViewStatusRecord> &views)
{
    settings.beginWriteArray(QLatin1String(kViewArray), views.size());
    for (int i = 0; i < views.size(); ++i) {
        const ViewStatusRecord &view = views.at(i);
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("viewType"), view.viewType);
        settings.setValue(QStringLiteral("isCurView"), view.isCurView);
        settings.setValue(QStringLiteral("order"), view.order);
        settings.setValue(QStringLiteral("mainViewName"), view.mainViewName);
        settings.setValue(QStringLiteral("namechange"), view.nameChanged);
        writeLiveViews(settings, view.liveViews);
        settings.beginWriteArray(QLatin1String(kEmapArray), view.emapIndexes.size());
        for (int e = 0; e < view.emapIndexes.size(); ++e) {
            settings.setArrayIndex(e);
            settings.setValue(QStringLiteral("emapIDIndex"), view.emapIndexes.at(e));
        }
        settings.endArray();
    }
    settings.endArray();
}

QList<StreamStatusRecord> readStreams(QSettings &settings)
{
    QList<StreamStatusRecord> streams;
    const int size = readArray(settings, kStreamArray, kMaxStatusStreams);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        StreamStatusRecord stream;
        stream.groupChannelId = qint64(settingToUInt64(settings.value(QStringLiteral("groupChannelID"))));
        stream.videoIndex = intValue(settings, "videoIndex");
        stream.isCurSelected = intValue(settings, "isCurSelected");
        stream.isSoundOn = intValue(settings, "isSoundOn");
        streams << stream;
    }
    settings.endArray();
    return streams;
}

QList<LiveViewStatusRecord> readLiveViews(QSettings &settings)
{
    QList<LiveViewStatusRecord> liveViews;
    const int size = readArray(settings, kLiveViewArray, kMaxStatusLiveViews);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        LiveViewStatusRecord live;
        live.isFullScreen = boolValue(settings, "isFullScreen");
        live.screenIndex = intValue(settings, "screenIndex");
        live.screenBeginIndex = intValue(settings, "screenBeginIndex");
        live.isScreenEnlarge = intValue(settings, "isScreenEnlarge");
        live.autoSwitchInterval = intValue(settings, "autoSwitchInterval");
        live.autoSwitchIndependent = intValue(settings, "autoSwitchIndependent");
        live.autoSwitchIsOn = intValue(settings, "autoSwitchIsOn");
        live.hideAlarmImage = boolValue(settings, "hideAlarmImage");
        live.streams = readStreams(settings);
        liveViews << live;
    }
    settings.endArray();
    return liveViews;
}

QList<ViewStatusRecord> readViews(QSettings &settings)
{
    QList<ViewStatusRecord> views;
    const int size = readArray(settings, kViewArray, kMaxStatusViews);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        ViewStatusRecord view;
        view.viewType = intValue(settings, "viewType");
        view.isCurView = boolValue(settings, "isCurView");
        view.order = intValue(settings, "order");
        view.mainViewName = settingToString(settings.value(QStringLiteral("mainViewName")));
        view.nameChanged = boolValue(settings, "namechange");
        view.liveViews = readLiveViews(settings);
        const int emaps = readArray(settings, kEmapArray, kMaxStatusEmaps);
        for (int e = 0; e < emaps; ++e) {
            settings.setArrayIndex(e);
            view.emapIndexes << intValue(settings, "emapIDIndex");
        }
        settings.endArray();
        views << view;
    }
    settings.endArray();
    return views;
}

} // namespace

void writeWindowStatus(QSettings &settings, const QList<WindowStatusRecord> &records)
{
    settings.beginWriteArray(QLatin1String(kWindowArray), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const WindowStatusRecord &window = records.at(i);
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("windowGeometry"), window.geometry);
        settings.setValue(QStringLiteral("isFullScreen"), window.isFullScreen);
        settings.setValue(QStringLiteral("isCurWindow"), window.isCurWindow);
        settings.setValue(QStringLiteral("isMainWindow"), window.isMainWindow);
        settings.setValue(QStringLiteral("maxTabIndex"), window.maxTabIndex);
        writeViews(settings, window.views);
    }
    settings.endArray();
}

QList<WindowStatusRecord> readWindowStatus(QSettings &settings)
{
    QList<WindowStatusRecord> records;
    const int size = readArray(settings, kWindowArray, kMaxStatusWindows);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        WindowStatusRecord window;
        window.geometry = settings.value(QStringLiteral("windowGeometry")).toRect();
        window.isFullScreen = boolValue(settings, "isFullScreen");
        window.isCurWindow = boolValue(settings, "isCurWindow");
        window.isMainWindow = boolValue(settings, "isMainWindow");
        window.maxTabIndex = intValue(settings, "maxTabIndex");
        window.views = readViews(settings);
        records << window;
    }
    settings.endArray();
    return records;
}

QSettings *windowStatusFile(int loginMode)
{
    return loginMode == kCloudLoginMode ? getCloudStatusConfig() : getUserStatusConfig();
}

bool saveWindowStatusRecords(const QList<WindowStatusRecord> &records, int loginMode)
{
    QSettings *settings = windowStatusFile(loginMode);
    if (!settings) {
        qWarning() << "saveWindowStatusRecords: the status file of login mode" << loginMode << "is closed";
        return false;
    }
    settings->clear();
    settings->sync();
    writeWindowStatus(*settings, records);
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        qWarning() << "saveWindowStatusRecords: writing" << settings->fileName() << "failed";
        return false;
    }
    return true;
}

QList<WindowStatusRecord> restoreWindowStatusRecords(int loginMode)
{
    QSettings *settings = windowStatusFile(loginMode);
    if (!settings)
        return {};
    return readWindowStatus(*settings);
}

LiveViewStatusRecord liveViewRecord(const LiveViewStatus &status)
{
    LiveViewStatusRecord record;
    record.isFullScreen = status.isFullScreen;
    record.screenIndex = status.screenIndex;
    record.screenBeginIndex = status.screenBeginIndex;
    record.isScreenEnlarge = status.isScreenEnlarge ? 1 : 0;
    record.autoSwitchInterval = status.autoSwitchInterval;
    record.autoSwitchIndependent = status.autoSwitchIndependent;
    record.autoSwitchIsOn = status.autoSwitchIsOn;
    record.hideAlarmImage = status.hideAlarmImage != 0;
    for (const LiveViewChannelStatus &channel : status.stream_status) {
        StreamStatusRecord stream;
        stream.groupChannelId = channel.groupChannelID;
        stream.videoIndex = channel.videoIndex;
        stream.isCurSelected = channel.isCurSelected ? 1 : 0;
        stream.isSoundOn = channel.isSoundOn ? 1 : 0;
        record.streams.append(stream);
    }
    return record;
}

LiveViewStatus liveViewStatus(const LiveViewStatusRecord &record)
{
    LiveViewStatus status;
    status.isFullScreen = record.isFullScreen;
    status.screenIndex = record.screenIndex;
    status.screenBeginIndex = record.screenBeginIndex;
    status.isScreenEnlarge = record.isScreenEnlarge != 0;
    status.autoSwitchInterval = record.autoSwitchInterval;
    status.autoSwitchIndependent = record.autoSwitchIndependent;
    status.autoSwitchIsOn = record.autoSwitchIsOn;
    status.hideAlarmImage = record.hideAlarmImage ? 1 : 0;
    for (const StreamStatusRecord &stream : record.streams) {
        LiveViewChannelStatus channel;
        channel.groupChannelID = stream.groupChannelId;
        channel.videoIndex = stream.videoIndex;
        channel.isCurSelected = stream.isCurSelected != 0;
        channel.isSoundOn = stream.isSoundOn != 0;
        status.stream_status.append(channel);
    }
    return status;
}
