#include "zqpeseonmanagementmodel.h"

zqpeseonmanagementmodel::zqpeseonmanagementmodel(QObject *parent)
    : QObject(parent)
{
}
