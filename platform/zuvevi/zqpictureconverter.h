#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

struct AVFrame;
struct SwsContext;

namespace zqplay {

// Scales and converts decoded pictures to 32-bit RGB.
class PictureConverter
{
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter &) = delete;
    PictureConverter &operator=(const PictureConverter &) = delete;

    // The crop area (in picture pixels; empty for all) scaled to the target size.
    QImage convert(const AVFrame *frame, const QRect &crop, const QSize &target);

private:
    SwsContext *m_sws = nullptr;
    int m_swsKey[6] = {};
    // Pictures handed out earlier; one nobody holds any more is written again instead of a new allocation.
    QImage m_pool[3];
};

} // namespace zqplay
