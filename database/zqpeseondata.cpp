#include "zqpeseondata.h"

zqpeseondata::zqpeseondata(QObject *parent)
    : QObject(parent)
{
}
