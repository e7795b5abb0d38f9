#include "zqclientdelegatebtn.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

zqclientdelegatebtn::zqclientdelegatebtn(QObject *parent)
    : QObject(parent)
{
}

zqclientdelegatebtn::~zqclientdelegatebtn()
{
    delete m_svg;
    delete m_pixmap;
}

void zqclientdelegatebtn::setImage(const QString &path, int stateCount, int stripLayout)
{
    m_stateCount = stateCount;
    m_stripLayout = stripLayout;
    bool loaded;
    if (path.contains(QLatin1String(".svg"))) {
        if (!m_svg)
            m_svg = new QSvgRenderer;
        loaded = m_svg->load(path);
        if (loaded)
            m_imageRect = m_svg->viewBoxF();
    } else {
        if (!m_pixmap)
            m_pixmap = new QPixmap;
        loaded = m_pixmap->load(path);
        if (loaded)
            m_imageRect = QRectF(m_pixmap->rect());
    }
    if (!loaded || stateCount <= 0)
        return;
    if (stripLayout == 2 || stripLayout == 3) {
        m_sliceWidth = m_imageRect.width() / stateCount;
        m_sliceHeight = m_imageRect.height();
    } else {
        m_sliceWidth = m_imageRect.width();
        m_sliceHeight = m_imageRect.height() / stateCount;
    }
}

void zqclientdelegatebtn::paint(QPainter *painter, const QRect &cell, int state)
{
    painter->save();
    m_state = state;
    const int k = (state == 1 || state == 2 || state == 3) ? state : 0;
    const double w = m_sliceWidth;
    const double h = m_sliceHeight;
    const double W = m_imageRect.width();
    const double H = m_imageRect.height();
    switch (m_stripLayout) {
    case 2:
        m_sliceRect = QRectF(k * w, 0, w, h);
        break;
    case 3:
        m_sliceRect = QRectF(W - (k + 1) * w, 0, w, h);
        break;
    case 0:
        m_sliceRect = QRectF(0, k * h, w, h);
        break;
    case 1:
        m_sliceRect = QRectF(0, H - (k + 1) * h, w, h);
        break;
    default:
        break;
    }
    if (m_svg && m_svg->isValid()) {
        QPainterPath clip;
        clip.addRect(cell);
        painter->setClipPath(clip, Qt::ReplaceClip);
        m_svg->setViewBox(m_sliceRect);
        m_svg->render(painter, cell);
    } else if (m_pixmap && !m_pixmap->isNull()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRectF(cell), *m_pixmap, m_sliceRect);
    }
    painter->restore();
}

void zqclientdelegatebtn::drawRoundRect(QPainter *painter, const QRect &rect, const QColor &color, double radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(color);
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    painter->restore();
}
