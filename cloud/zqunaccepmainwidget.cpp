#include "zqunaccepmainwidget.h"

#include "colormanager.h"

zqunaccepmainwidget::zqunaccepmainwidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("zqunaccepmainwidget"));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    connect(this, &zqunaccepmainwidget::RecvSaveFinishedSig, this, [this] { ++m_refreshes; });
}
