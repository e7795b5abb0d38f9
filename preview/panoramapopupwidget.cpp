#include "panoramapopupwidget.h"

#include "zqchanneldata.h"

#include <QHideEvent>

namespace {
constexpr int kBaseHeight = 160;
}

PanoramaPopupWidget::PanoramaPopupWidget(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setObjectName(QStringLiteral("PanoramaPopupWidget"));
    // It stands above the tool bar, outside its parent's area, so it is a window of its own.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setBaseHeight(kBaseHeight);
    setMinimumHeight(kBaseHeight);
    hide();
}

void PanoramaPopupWidget::setChannel(zqchanneldata *channel) { m_channel = channel; }

zqchanneldata *PanoramaPopupWidget::channel() const { return qobject_cast<zqchanneldata *>(m_channel.data()); }

void PanoramaPopupWidget::resizeEvent(QResizeEvent *event)
{
    zqclientbaseframe::resizeEvent(event);
    emit ResizeReq();
}

void PanoramaPopupWidget::hideEvent(QHideEvent *event)
{
    zqclientbaseframe::hideEvent(event);
    // Only a hide of its own (not its window's) counts as the popup closing.
    if (!event->spontaneous())
        emit Hidden();
}
