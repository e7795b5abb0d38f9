#include "zqclientstackedwidget.h"

#include "zqkitcommon.h"

zqclientstackedwidget::zqclientstackedwidget(QWidget *parent)
    : QStackedWidget(parent)
{
}

void zqclientstackedwidget::setBackgroundColor(const QColor &color)
{
    setStyleSheet(QStringLiteral(".QStackedWidget{background-color:%1;}").arg(color.name(QColor::HexArgb)));
}

void zqclientstackedwidget::setScale(double s)
{
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }
}
