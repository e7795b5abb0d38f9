#pragma once

#include <QList>
#include <QtGlobal>

// One window of a live view wall that held a channel when the client closed.
struct LiveViewChannelStatus
{
    qint64 groupChannelID = 0; // the tree's channel id
    int videoIndex = 0;
    bool isCurSelected = false;
    bool isSoundOn = false;
};

// The live view's window status: what the wall and its page keep from one session to the next. The page fills
// screenIndex and hideAlarmImage, the wall the rest; the auto-switch values are only carried along.
struct LiveViewStatus
{
    bool isFullScreen = false;
    int screenIndex = 0;
    int screenBeginIndex = 0;
    bool isScreenEnlarge = false;
    int autoSwitchInterval = 0;
    int autoSwitchIndependent = 0;
    int autoSwitchIsOn = 0;
    int hideAlarmImage = 0;
    QList<LiveViewChannelStatus> stream_status;
};
