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
// snapshots. Any thread; one conversion at a time.
class PictureRenderer
{
public:
    PictureRenderer(std::shared_ptr<FrameSink> sink, FisheyeView &fisheye);
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer &) = delete;
    PictureRenderer &operator=(const PictureRenderer &) = delete;

    // The picture decoded last, for snapshots and refreshes.
    void keep(const AVFrame *frame);
    // Puts the picture in the window as the window lays it out now.
    void show(const AVFrame *frame);
    // The last picture again, for a changed layout.
    void refresh();
    QImage whole(const AVFrame *frame);
    int capture(const std::string &path);

private:
    void showLocked(const AVFrame *frame);

    const std::shared_ptr<FrameSink> m_sink;
    FisheyeView &m_fisheye;
    std::mutex m_mutex; // the last picture and the converters
    AVFrame *m_last = nullptr;
    std::unique_ptr<PictureConverter> m_window;
    std::unique_ptr<PictureConverter> m_whole;
};

// Writes the picture in the format the file name's extension names (".png", ".bmp", else JPEG).
bool savePicture(const QImage &image, const std::string &path);

} // namespace zqplay
