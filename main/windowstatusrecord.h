#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QSettings;
struct LiveViewStatus;

// The window layout the client remembers from one run to the next: its top-level windows, their pages, the
// video walls of the live-view pages and the channel of each video window. The main window fills and applies
// the records; these functions keep them in the status file of the login mode.

// One video window that shows a channel.
struct StreamStatusRecord
{
    qint64 groupChannelId = 0; // the channel's id in the device tree
    int videoIndex = 0;
    int isCurSelected = 0;
    int isSoundOn = 0;
};

// The state of one video wall.
struct LiveViewStatusRecord
{
    bool isFullScreen = false;
    int screenIndex = 0;
    int screenBeginIndex = 0;
    int isScreenEnlarge = 0;
    int autoSwitchInterval = 0;
    int autoSwitchIndependent = 0;
    int autoSwitchIsOn = 0;
    bool hideAlarmImage = false;
    QList<StreamStatusRecord> streams;
};

// One page of a window.
struct ViewStatusRecord
{
    int viewType = 0; // 1 for a live-view page
    bool isCurView = false;
    int order = 0; // position in the main window's list of open pages
    QString mainViewName;
    bool nameChanged = false;
    QList<LiveViewStatusRecord> liveViews;
    QList<int> emapIndexes;
};

// One top-level window.
struct WindowStatusRecord
{
    QRect geometry;
    bool isFullScreen = false;
    bool isCurWindow = false;
    bool isMainWindow = false;
    int maxTabIndex = 0;
    QList<ViewStatusRecord> views;
};

inline bool operator==(const StreamStatusRecord &a, const StreamStatusRecord &b)
{
    return a.groupChannelId == b.groupChannelId && a.videoIndex == b.videoIndex && a.isCurSelected == b.isCurSelected
           && a.isSoundOn == b.isSoundOn;
}
inline bool operator==(const LiveViewStatusRecord &a, const LiveViewStatusRecord &b)
{
    return a.isFullScreen == b.isFullScreen && a.screenIndex == b.screenIndex && a.screenBeginIndex == b.screenBeginIndex
           && a.isScreenEnlarge == b.isScreenEnlarge && a.autoSwitchInterval == b.autoSwitchInterval
           && a.autoSwitchIndependent == b.autoSwitchIndependent && a.autoSwitchIsOn == b.autoSwitchIsOn
           && a.hideAlarmImage == b.hideAlarmImage && a.streams == b.streams;
}
inline bool operator==(const ViewStatusRecord &a, const ViewStatusRecord &b)
{
    return a.viewType == b.viewType && a.isCurView == b.isCurView && a.order == b.order
           && a.mainViewName == b.mainViewName && a.nameChanged == b.nameChanged && a.liveViews == b.liveViews
           && a.emapIndexes == b.emapIndexes;
}
inline bool operator==(const WindowStatusRecord &a, const WindowStatusRecord &b)
{
    return a.geometry == b.geometry && a.isFullScreen == b.isFullScreen && a.isCurWindow == b.isCurWindow
           && a.isMainWindow == b.isMainWindow && a.maxTabIndex == b.maxTabIndex && a.views == b.views;
}

// Most elements read from one array of the file; the file is outside input and a bigger count is cut there.
constexpr int kMaxStatusWindows = 32;
constexpr int kMaxStatusViews = 64;
constexpr int kMaxStatusLiveViews = 16;
constexpr int kMaxStatusStreams = 256;
constexpr int kMaxStatusEmaps = 256;

// The status file of a login mode: CloudStatusConfig for 2 (cloud account), UserStatusConfig otherwise; null once
// the settings are closed.
QSettings *windowStatusFile(int loginMode);
// Replaces the file's content by the records, the same in both login modes; false when nothing could be written.
bool saveWindowStatusRecords(const QList<WindowStatusRecord> &records, int loginMode);
// The records of the last save in stored order; empty when nothing is stored. Missing or mistyped values read as
// an empty rectangle, false, 0 or an empty text.
QList<WindowStatusRecord> restoreWindowStatusRecords(int loginMode);

// The same on a settings object of the caller's.
void writeWindowStatus(QSettings &settings, const QList<WindowStatusRecord> &records);
QList<WindowStatusRecord> readWindowStatus(QSettings &settings);

// The live page's wall status in the record the status file keeps, and back.
LiveViewStatusRecord liveViewRecord(const LiveViewStatus &status);
LiveViewStatus liveViewStatus(const LiveViewStatusRecord &record);
