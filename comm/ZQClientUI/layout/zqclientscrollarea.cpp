#include "zqclientscrollarea.h"

#include "zqclientscrollbar.h"
#include "zqkitcommon.h"

zqclientscrollarea::zqclientscrollarea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBar(new zqclientscrollbar(this));
    setVerticalScrollBar(new zqclientscrollbar(this));
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea .QWidget{background-color: #00000000;border:0px;}"));
}

void zqclientscrollarea::setScale(double s)
{
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (IWidgetBase *bar = kitWidgetBase(horizontalScrollBar()))
        bar->setScale(s);
    if (IWidgetBase *bar = kitWidgetBase(verticalScrollBar()))
        bar->setScale(s);
    QWidget *content = widget();
    if (!content)
        return;
    if (IWidgetBase *kit = kitWidgetBase(content)) {
        kit->setScale(s);
        return;
    }
    for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(s);
    }
}
