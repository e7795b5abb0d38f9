#include "zqremoteswitchsetting.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "zqclientbaselabel.h"

#include <QVBoxLayout>

zqremoteswitchsetting::zqremoteswitchsetting(DeviceIteminfo *device, QWidget *parent)
    : Widget_DialogBase(parent), m_device(device)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    refreshStyleSheet();
    setBaseSize(400, 240);
    auto *layout = new QVBoxLayout(this);
    auto *name = new zqclientbaselabel(this);
    name->setText(device ? device->m_name : QString());
    name->setObjectName(QStringLiteral("deviceName"));
    name->setAlignment(Qt::AlignCenter);
    name->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT));
    name->refreshStyleSheet();
    layout->addWidget(name);
}
