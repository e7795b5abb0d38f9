#include "widget_dialogbase.h"

Widget_DialogBase::Widget_DialogBase(QWidget *parent)
    : QWidget(parent)
{
}

Widget_DialogBase::Widget_DialogBase(void *context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
}
