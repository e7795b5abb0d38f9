#pragma once

#include "zqcallbackslot.h"
#include "zqplay.h"
#include "zqplayframe.h"

#include <string>

namespace zqplay {

// The callbacks a caller registered on one instance, and the calls through them. Any thread; no lock of the player
// is held while a call goes through.
class PlayCallbacks
{
public:
    void setMessage(ZQPlayMessageCallback callback, void *user);
    void setMessageRecord(const ZQPlayMessageInfo &record);
    void setTable(const ZQPlayCallbackTable &table);
    void setPicture(const ZQPlayPictureRecord &record);
    void setZoom(const ZQPlayZoomRecord &record);
    void setDual(ZQPlayDualCallback callback, void *user);
    void setLevels(ZQPlayAudioDbCallback callback, void *user);
    void setProgress(ZQPlayProgressCallback callback, void *user);

    // Stop and start of the play or the talk: while closed none of them runs, and closing waits for those running
    // on other threads. The progress of a conversion is apart: it ends with the conversion.
    void close();
    void open();
    void closeProgress();

    // What is registered now, so that no work is done for a callback nobody set.
    ZQPlayCallbackTable table() const;
    ZQPlayPictureRecord pictureRecord() const;

    void message(int code, long long value1 = 0, long long value2 = 0) const;
    void text(const std::string &text) const;
    void zoom(const ZQPlayZoomInfo &info) const;
    void streamFrame(const Frame &frame) const;
    void yuv(const ZQPlayYuvFrame &frame) const;
    void pcm(const int16_t *samples, int count, int rate, int channels) const;
    void playedTime(int64_t time) const;
    // The picture callback, and the buffer picture callback when the picture is one of its every n-th.
    void picture(const ZQPlayPicture &picture, bool buffered) const;
    void dual(const void *data, int length) const;
    void levels(int recordDb, int playDb) const;
    void progress(int percent) const;

private:
    // Every registration but the progress.
    template <class F>
    void forEachOfPlay(F &&f);

    CallbackSlot<CallbackTarget<ZQPlayMessageCallback>> m_message;
    CallbackSlot<ZQPlayMessageInfo> m_messageRecord;
    CallbackSlot<ZQPlayCallbackTable> m_table;
    CallbackSlot<ZQPlayPictureRecord> m_picture;
    CallbackSlot<ZQPlayZoomRecord> m_zoom;
    CallbackSlot<CallbackTarget<ZQPlayDualCallback>> m_dual;
    CallbackSlot<CallbackTarget<ZQPlayAudioDbCallback>> m_levels;
    CallbackSlot<CallbackTarget<ZQPlayProgressCallback>> m_progress;
};

} // namespace zqplay
