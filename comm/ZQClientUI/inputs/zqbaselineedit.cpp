#include "zqbaselineedit.h"

zqbaselineedit::zqbaselineedit(QWidget *parent)
    : zqclientbaselineedit(parent)
{
}
