#include "zqdevicenameform.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"

#include <QVBoxLayout>

zqclientbaselabel *zqBuildDeviceNameForm(QWidget *window)
{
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
