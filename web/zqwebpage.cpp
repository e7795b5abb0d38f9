#include "zqwebpage.h"

#include "zqdevicenameform.h"

#include <QCloseEvent>

zqwebpage::zqwebpage(QWidget *parent)
    : zqclientbasewidget(parent)
{
    resize(655, 484);
    m_name = zqBuildDeviceNameForm(this);
}

bool zqwebpage::setDevice(DeviceIteminfo *device)
{
    if (!device)
        return false;
    m_device = device;
    zqShowDeviceName(m_name, device);
    return true;
}

void zqwebpage::startPage(int sdkKind, const QString &vendorName, const QString &language, int clientType)
{
    Q_UNUSED(sdkKind)
    Q_UNUSED(vendorName)
    Q_UNUSED(clientType)
    m_language = language;
    m_started = m_device != nullptr;
}

void zqwebpage::pauseStream(bool pause) { Q_UNUSED(pause) }

void zqwebpage::closeEvent(QCloseEvent *event)
{
    emit webPageClose(m_device);
    zqclientbasewidget::closeEvent(event);
}
