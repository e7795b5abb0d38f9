#include "zqspeakeralarmconfig.h"

zqspeakeralarmconfig::zqspeakeralarmconfig(QObject *parent)
    : QObject(parent)
{
}
