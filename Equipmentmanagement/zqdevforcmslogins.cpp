#include "zqdevforcmslogins.h"

zqdevforcmslogins::zqdevforcmslogins(QObject *parent)
    : QObject(parent)
{
}
