#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

struct AVFrame;
struct SwsContext;

namespace zqplay {

// Scales and converts decoded pictures to 32-bit RGB. One thread at a time.
class PictureConverter
{
public:
    PictureConverter();
    ~PictureConverter();
    PictureConverter(const PictureConverter &) = delete;
    PictureConverter &operator=(const PictureConverter &) = delete;

    // The crop area (in picture pixels; empty for all) scaled to the target size.
    QImage convert(const AVFrame *frame, const QRect &crop, const QSize &target);
    // Pictures this large convert on slice threads, so that converting keeps up with decoding.
    static bool threaded(const QSize &target);

private:
    bool prepare(const QSize &source, int format, const QSize &target);
    // A pooled picture of the size that nobody holds any more, written again instead of a new allocation; null
    // when every one is held.
    QImage *reusable(const QSize &size);

    SwsContext *m_sws = nullptr;
    int m_swsKey[5] = {};
    AVFrame *m_source = nullptr;
    AVFrame *m_target = nullptr;
    // The window's picture, the copy the surface paints, the one being written and those made ahead.
    QImage m_pool[5];
};

} // namespace zqplay
