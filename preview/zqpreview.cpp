#include "zqpreview.h"

#include "colormanager.h"

zqpreview::zqpreview(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
}

void zqpreview::tryFirstOpenDevPreview(bool reset, DeviceIteminfo *device)
{
    Q_UNUSED(reset)
    Q_UNUSED(device)
}

void zqpreview::updateDeviceList(const QList<DeviceIteminfo *> &devices) { Q_UNUSED(devices) }

int zqpreview::sidePanelEdge() const { return 0; }

void zqpreview::setDragging(bool dragging) { m_dragging = dragging; }

void zqpreview::hidePtzPanel() {}

void zqpreview::hideColourPanel() {}

void zqpreview::setPageHidden(bool hidden) { m_hidden = hidden; }

void zqpreview::setControlsHidden(bool hidden) { Q_UNUSED(hidden) }
