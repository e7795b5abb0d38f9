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
    : m_sink(std::move(sink)), m_fisheye(fisheye), m_ahead(std::make_unique<PictureConverter>()),
      m_window(std::make_unique<PictureConverter>()), m_whole(std::make_unique<PictureConverter>())
{
    // The surface drops its painted copy under the sink's lock.
    m_ahead->setReleaseLock(&m_sink->mutex);
    m_window->setReleaseLock(&m_sink->mutex);
}

PictureRenderer::~PictureRenderer() { av_frame_free(&m_last); }

PictureRenderer::Layout PictureRenderer::layout(const AVFrame *frame, bool tellSize)
{
    const QSize picture(frame->width, frame->height);
    Layout l;
    QSize window;
    int proportion = 0;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        if (tellSize)
            m_sink->pictureSize = picture;
        if (!m_sink->surface || !m_sink->shown)
            return l;
        window = m_sink->widgetSize;
        l.crop = m_sink->viewArea;
        proportion = m_sink->proportion;
    }
    if (window.isEmpty())
        return l;
    l.dewarped = m_fisheye.active();
    l.target = layoutRect(window, l.dewarped ? window : l.crop.isEmpty() ? picture : l.crop.size(), proportion).size();
    return l;
}

QImage PictureRenderer::prepare(const AVFrame *frame)
{
    const Layout l = layout(frame, false);
    if (l.target.isEmpty() || l.dewarped || PictureConverter::threaded(l.target))
        return QImage();
    return m_ahead->convert(frame, l.crop, l.target);
}

void PictureRenderer::show(const AVFrame *frame, const QImage &prepared)
{
    AVFrame *copy = av_frame_clone(frame);
    std::lock_guard<std::mutex> lock(m_mutex);
    av_frame_free(&m_last);
    m_last = copy;
    showLocked(frame, prepared);
}

void PictureRenderer::refresh()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_last)
        showLocked(m_last, QImage());
}

void PictureRenderer::showLocked(const AVFrame *frame, const QImage &prepared)
{
    const Layout l = layout(frame, true);
    if (l.target.isEmpty())
        return;
    QImage image;
    if (l.dewarped)
        image = m_fisheye.render(frame, l.target);
    else if (prepared.size() == l.target)
        image = prepared;
    else
        image = m_window->convert(frame, l.crop, l.target);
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
