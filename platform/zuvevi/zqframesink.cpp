#include "zqframesink.h"

#include "zqvideosurface.h"

#include <QCoreApplication>
#include <QEvent>

namespace zqplay {

void FrameSink::requestUpdate()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (surface && !updatePending.exchange(true))
        QCoreApplication::postEvent(surface, new QEvent(QEvent::Type(VideoSurface::updateEventType())));
}

QRect layoutRect(const QSize &window, const QSize &picture, int proportion)
{
    const QRect all(QPoint(0, 0), window);
    if (window.isEmpty())
        return all;
    QSize aspect;
    switch (proportion) {
    case 1:
        aspect = picture;
        break;
    case 2:
        aspect = QSize(4, 3);
        break;
    case 3:
        aspect = QSize(16, 9);
        break;
    default:
        return all;
    }
    if (aspect.isEmpty())
        return all;
    const QSize fitted = aspect.scaled(window, Qt::KeepAspectRatio);
    return QRect(QPoint((window.width() - fitted.width()) / 2, (window.height() - fitted.height()) / 2), fitted);
}

} // namespace zqplay
