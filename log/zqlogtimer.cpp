#include "zqlogtimer.h"

zqlogtimer::zqlogtimer(QObject *parent)
    : QObject(parent)
{
}
