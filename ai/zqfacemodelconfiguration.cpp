#include "zqfacemodelconfiguration.h"

zqfacemodelconfiguration::zqfacemodelconfiguration(QObject *parent)
    : QObject(parent)
{
}
