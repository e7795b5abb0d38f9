#include "zqipcrelationmodel.h"

zqipcrelationmodel::zqipcrelationmodel(QObject *parent)
    : QObject(parent)
{
}
