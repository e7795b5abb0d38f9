#pragma once

#include <QMetaType>

class zqchanneldata;

// One clip range of one playback window, handed to the download by time. The time fields come with the
// record search that fills them.
struct TNDownload_Cut
{
    int windowIndex = -1;
    zqchanneldata *channel = nullptr;
    int streamType = 0; // 0 main stream, 1 sub stream
};

Q_DECLARE_METATYPE(TNDownload_Cut)
