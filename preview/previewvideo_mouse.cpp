#include "previewvideo.h"

#include "devbase.h"
#include "previewplaystate.h"

#include <QJsonDocument>

QString PreviewVideo::proportionName(int mode)
{
    switch (mode) {
    case ProportionFullWindow: return QStringLiteral("full window");
    case ProportionPicture: return QStringLiteral("picture proportion");
    case Proportion4x3: return QStringLiteral("4:3 proportion");
    case Proportion16x9: return QStringLiteral("16:9 proportion");
    default: return QString();
    }
}

void PreviewVideo::applyProportionMode(int mode)
{
    m_prevProportionMode = m_proportionMode;
    m_proportionMode = mode;
    if (void *handle = openHandle()) {
        const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("proportion"), proportionName(mode)}})
                                    .toJson(QJsonDocument::Compact);
        m_adapter->setVideoProportion(handle, json.constData());
    }
}

void PreviewVideo::setProportionMode(int mode)
{
    applyProportionMode(m_zoom ? ProportionFullWindow : m_portrait ? ProportionPicture : mode);
}

void PreviewVideo::switchZoom() { m_zoom = !m_zoom; }
void PreviewVideo::set3DPositionMode(bool on) { m_3dPosition = on; }
void PreviewVideo::setRegionFocusMode(bool on)
{
    m_regionFocus = on;
    emit SendRegionFocusStateSig(on);
}
void PreviewVideo::sendRegionFocus(const QRect &rect, int width, int height)
{
    Q_UNUSED(rect) Q_UNUSED(width) Q_UNUSED(height)
}
void PreviewVideo::setFisheyeMode(int mode) { m_fisheyeOn = mode != kFisheyeNone; }
bool PreviewVideo::switchStreamType(int type)
{
    m_streamType = type;
    return true;
}
bool PreviewVideo::eventFilter(QObject *watched, QEvent *event) { return PreviewVideoBase::eventFilter(watched, event); }
void PreviewVideo::drawCallback(void *painter, int width, int height, void *user)
{
    Q_UNUSED(painter) Q_UNUSED(width) Q_UNUSED(height) Q_UNUSED(user)
}
bool PreviewVideo::zoomFractions(const QRect &, int, int, float[4]) { return false; }
QRect PreviewVideo::composeZoom(const QRect &lastZoom, const QRect &, int, int) { return lastZoom; }
QRect PreviewVideo::dragRect(const QPoint &start, const QPoint &, int *direction)
{
    if (direction)
        *direction = 0;
    return QRect(start, QSize());
}
QJsonObject PreviewVideo::regionFocusInfo(const QRect &, int, int) { return QJsonObject(); }
void PreviewVideo::resetZoomView() {}
void PreviewVideo::setSurfaceCursor(const QString &) {}
void PreviewVideo::installDrawCallback(bool) {}
bool PreviewVideo::mouseModeActive() const { return m_zoom || m_3dPosition || m_regionFocus || m_fisheyeOn; }
bool PreviewVideo::fisheyeMouse(QEvent *) { return false; }
bool PreviewVideo::rubberBandMouse(QEvent *) { return false; }
void PreviewVideo::modeAction(const QRect &) {}
