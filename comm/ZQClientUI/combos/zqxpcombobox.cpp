#include "zqxpcombobox.h"

#include <QWheelEvent>

zqxpcombobox::zqxpcombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
}

void zqxpcombobox::wheelEvent(QWheelEvent *event) { event->ignore(); }
