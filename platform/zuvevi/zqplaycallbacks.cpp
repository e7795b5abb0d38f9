#include "zqplaycallbacks.h"

namespace zqplay {

void PlayCallbacks::setMessage(ZQPlayMessageCallback callback, void *user) { m_message.set({callback, user}); }

void PlayCallbacks::setMessageRecord(const ZQPlayMessageInfo &record) { m_messageRecord.set(record); }

void PlayCallbacks::setTable(const ZQPlayCallbackTable &table) { m_table.set(table); }

void PlayCallbacks::setPicture(const ZQPlayPictureRecord &record) { m_picture.set(record); }

void PlayCallbacks::setZoom(const ZQPlayZoomRecord &record) { m_zoom.set(record); }

void PlayCallbacks::setDual(ZQPlayDualCallback callback, void *user) { m_dual.set({callback, user}); }

void PlayCallbacks::setLevels(ZQPlayAudioDbCallback callback, void *user) { m_levels.set({callback, user}); }

void PlayCallbacks::setProgress(ZQPlayProgressCallback callback, void *user) { m_progress.set({callback, user}); }

template <class F>
void PlayCallbacks::forEachOfPlay(F &&f)
{
    f(m_message);
    f(m_messageRecord);
    f(m_table);
    f(m_picture);
    f(m_zoom);
    f(m_dual);
    f(m_levels);
}

void PlayCallbacks::close()
{
    forEachOfPlay([](auto &slot) { slot.close(); });
}

void PlayCallbacks::open()
{
    forEachOfPlay([](auto &slot) { slot.open(); });
}

void PlayCallbacks::closeProgress() { m_progress.close(); }

ZQPlayCallbackTable PlayCallbacks::table() const { return m_table.record(); }

ZQPlayPictureRecord PlayCallbacks::pictureRecord() const { return m_picture.record(); }

void PlayCallbacks::message(int code, long long value1, long long value2) const
{
    m_message.call([&](const CallbackTarget<ZQPlayMessageCallback> &t) {
        if (t.callback)
            t.callback(code, t.user, value1, value2);
    });
}

void PlayCallbacks::text(const std::string &text) const
{
    m_table.call([&](const ZQPlayCallbackTable &t) {
        if (t.text)
            t.text(text.c_str(), t.textUser);
    });
}

void PlayCallbacks::zoom(const ZQPlayZoomInfo &info) const
{
    m_zoom.call([&](const ZQPlayZoomRecord &r) {
        if (r.callback)
            r.callback(&info, r.user);
    });
}

void PlayCallbacks::streamFrame(const Frame &frame) const
{
    m_table.call([&](const ZQPlayCallbackTable &t) {
        if (t.streamFrame)
            t.streamFrame(frame.header.kind, frame.header.codec, frame.header.time, frame.payload.data(),
                          int(frame.payload.size()), t.user);
    });
}

void PlayCallbacks::yuv(const ZQPlayYuvFrame &frame) const
{
    m_table.call([&](const ZQPlayCallbackTable &t) {
        if (t.yuvFrame)
            t.yuvFrame(&frame, t.user);
    });
}

void PlayCallbacks::pcm(const int16_t *samples, int count, int rate, int channels) const
{
    m_table.call([&](const ZQPlayCallbackTable &t) {
        if (t.pcm)
            t.pcm(samples, count, rate, channels, t.user);
    });
}

void PlayCallbacks::playedTime(int64_t time) const
{
    m_table.call([&](const ZQPlayCallbackTable &t) {
        if (t.playedTime)
            t.playedTime(time, t.user);
    });
}

void PlayCallbacks::picture(const ZQPlayPicture &picture, bool buffered) const
{
    m_picture.call([&](const ZQPlayPictureRecord &r) {
        if (r.callback)
            r.callback(&picture, r.user);
        if (buffered && r.bufferCallback)
            r.bufferCallback(&picture, r.user);
    });
}

void PlayCallbacks::dual(const void *data, int length) const
{
    m_dual.call([&](const CallbackTarget<ZQPlayDualCallback> &t) {
        if (t.callback)
            t.callback(length, data, t.user);
    });
}

void PlayCallbacks::levels(int recordDb, int playDb) const
{
    m_levels.call([&](const CallbackTarget<ZQPlayAudioDbCallback> &t) {
        if (t.callback)
            t.callback(recordDb, playDb, t.user);
    });
}

void PlayCallbacks::progress(int percent) const
{
    m_progress.call([&](const CallbackTarget<ZQPlayProgressCallback> &t) {
        if (t.callback)
            t.callback(percent, t.user);
    });
}

} // namespace zqplay
