#include "zqclientxpcombobox.h"

#include <QWheelEvent>

zqclientxpcombobox::zqclientxpcombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
}

void zqclientxpcombobox::wheelEvent(QWheelEvent *event) { event->ignore(); }
