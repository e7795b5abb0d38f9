#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <mutex>
#include <vector>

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
    // The lock under which other threads drop their copies of the pictures handed out. A pooled picture is taken
    // as free only under it, so its last reader has finished before it is written again.
    void setReleaseLock(std::mutex *lock) { m_releaseLock = lock; }

private:
    bool prepare(const QSize &source, int format, const QSize &target);
    // Planar 4:2:0 shrunk to half or less: each target pixel the mean of a 2x2 block of luma with the block's chroma
    // sample. swscale's general path spends most of its time in a four-tap horizontal filter built on gathers, which
    // costs more than the whole of this.
    static bool shrinksDirect(const AVFrame *frame, const QRect &area, const QSize &target);
    void convertDirect(const AVFrame *frame, const QRect &area, QImage *image);
    // A pooled picture of the size that nobody holds any more, written again instead of a new allocation; fresh
    // when every one is held. Null pictures where memory ran out.
    QImage *writable(const QSize &size, QImage *fresh);

    std::mutex *m_releaseLock = nullptr;
    SwsContext *m_sws = nullptr;
    int m_swsKey[5] = {};
    AVFrame *m_source = nullptr;
    AVFrame *m_target = nullptr;
    // The window's picture, the copy the surface paints, the one being written and those made ahead.
    QImage m_pool[5];
    // One target row's samples, and the source column of each target column's block.
    std::vector<int16_t> m_row;
    std::vector<int> m_columns;
};

} // namespace zqplay
