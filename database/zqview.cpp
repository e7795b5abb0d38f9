#include "zqview.h"

zqview::zqview(QObject *parent)
    : QObject(parent)
{
}
