#pragma once

#include <QImage>

#include <memory>
#include <mutex>
#include <string>

struct AVFrame;

namespace zqplay {

class FisheyeView;
class FrameSink;
class PictureConverter;

// What a decoded picture becomes: the window's picture, the whole picture in 32-bit RGB for callbacks, and
// snapshots. Any thread; one conversion at a time, but for the window's pictures made ahead by the play thread.
class PictureRenderer
{
public:
    PictureRenderer(std::shared_ptr<FrameSink> sink, FisheyeView &fisheye);
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer &) = delete;
    PictureRenderer &operator=(const PictureRenderer &) = delete;

    // Play thread: the window's picture made at once, while the decoded picture is still in the processor's cache.
    // Null where nothing is to be made ahead: a hidden window, a dewarped view, or a picture large enough to be
    // better converted on the render thread, overlapping the decoding of the next.
    QImage prepare(const AVFrame *frame);
    // Puts the picture in the window as the window lays it out now, made ahead or not, and keeps it for snapshots
    // and refreshes.
    void show(const AVFrame *frame, const QImage &prepared);
    // The picture shown last again, for a changed layout.
    void refresh();
    QImage whole(const AVFrame *frame);
    int capture(const std::string &path);

private:
    // Where the picture goes in the window now; an empty target when the window does not show it.
    struct Layout {
        QRect crop;
        QSize target;
        bool dewarped = false;
    };
    Layout layout(const AVFrame *frame, bool tellSize);
    void showLocked(const AVFrame *frame, const QImage &prepared);

    const std::shared_ptr<FrameSink> m_sink;
    FisheyeView &m_fisheye;
    std::unique_ptr<PictureConverter> m_ahead; // the play thread's
    std::mutex m_mutex;                        // the picture shown last and the other converters
    AVFrame *m_last = nullptr;
    std::unique_ptr<PictureConverter> m_window;
    std::unique_ptr<PictureConverter> m_whole;
};

// Writes the picture in the format the file name's extension names (".png", ".bmp", else JPEG).
bool savePicture(const QImage &image, const std::string &path);

} // namespace zqplay
