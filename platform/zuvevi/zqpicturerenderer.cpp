#include "zqpicturerenderer.h"

#include "zqfisheyeview.h"
#include "zqframesink.h"
#include "zqpictureconverter.h"

#include <QFileInfo>

extern "C" {
#include <libavutil/frame.h>
}

namespace zqplay {

PictureRenderer::PictureRenderer(std::shared_ptr<FrameSink> sink, FisheyeView &fisheye)
    : m_sink(std::move(sink)), m_fisheye(fisheye), m_window(std::make_unique<PictureConverter>()),
      m_whole(std::make_unique<PictureConverter>())
{
}

PictureRenderer::~PictureRenderer() { av_frame_free(&m_last); }

void PictureRenderer::keep(const AVFrame *frame)
{
    AVFrame *copy = av_frame_clone(frame);
    std::lock_guard<std::mutex> lock(m_mutex);
    av_frame_free(&m_last);
    m_last = copy;
}

void PictureRenderer::show(const AVFrame *frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    showLocked(frame);
}

void PictureRenderer::refresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_last)
        showLocked(m_last);
}

void PictureRenderer::showLocked(const AVFrame *frame)
{
    const QSize picture(frame->width, frame->height);
    QSize window;
    QRect crop;
    int proportion = 0;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->pictureSize = picture;
        window = m_sink->widgetSize;
        crop = m_sink->viewArea;
        proportion = m_sink->proportion;
    }
    if (window.isEmpty())
        return;
    QImage image;
    if (m_fisheye.active()) {
        image = m_fisheye.render(frame, layoutRect(window, window, proportion).size());
    } else {
        const QSize cropSize = crop.isEmpty() ? picture : crop.size();
        image = m_window->convert(frame, crop, layoutRect(window, cropSize, proportion).size());
    }
    if (image.isNull())
        return;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->image = image;
    }
    m_sink->requestUpdate();
}

QImage PictureRenderer::whole(const AVFrame *frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_whole->convert(frame, QRect(), QSize(frame->width, frame->height));
}

int PictureRenderer::capture(const std::string &path)
{
    if (path.empty())
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_last)
        return -1;
    const QImage image = m_whole->convert(m_last, QRect(), QSize(m_last->width, m_last->height));
    return !image.isNull() && savePicture(image, path) ? 0 : -1;
}

bool savePicture(const QImage &image, const std::string &path)
{
    const QString name = QString::fromStdString(path);
    const QString suffix = QFileInfo(name).suffix().toLower();
    const char *format = suffix == QLatin1String("png") ? "PNG" : suffix == QLatin1String("bmp") ? "BMP" : "JPG";
    return image.save(name, format, 90);
}

} // namespace zqplay
