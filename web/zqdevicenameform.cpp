#include "zqdevicenameform.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"

#include <QVBoxLayout>

zqclientbaselabel *zqBuildDeviceNameForm(zqclientbasewidget *window)
{
    window->setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    window->refreshStyleSheet();
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *name = new zqclientbaselabel(window);
    name->setObjectName(QStringLiteral("deviceName"));
    name->setAlignment(Qt::AlignCenter);
    name->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT));
    name->refreshStyleSheet();
    layout->addWidget(name);
    return name;
}

void zqShowDeviceName(zqclientbaselabel *label, const DeviceIteminfo *device)
{
    const QString name = device ? device->m_name : QString();
    label->setText(name);
    label->parentWidget()->setWindowTitle(name);
}
