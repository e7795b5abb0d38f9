#pragma once

#include "zqclientbaseframe.h"

// The local-playback page ("Local_PlayBack").
class Widget_LocalPlayback : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit Widget_LocalPlayback(QWidget *parent = nullptr);

    void stopAllVideos(bool closeFully);
    // Closes the page's panel when it floats without a parent.
    void closeFloatingPanel();
    // With true stops the selected video, or every video when none is selected.
    void stopPlaying(bool hidden);
};
