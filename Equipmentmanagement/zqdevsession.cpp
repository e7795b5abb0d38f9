#include "zqdevsession.h"

zqdevsession *zqdevsession::instance()
{
    static zqdevsession engine;
    if (DeviceIteminfo::sessionEngine() != &engine)
        DeviceIteminfo::setSessionEngine(&engine);
    return &engine;
}

void zqdevsession::login(DeviceIteminfo &) {}

void zqdevsession::logout(DeviceIteminfo &, bool) {}

void zqdevsession::handleEvent(DeviceIteminfo &, QEvent *) {}

void zqdevsession::release(DeviceIteminfo &) {}
