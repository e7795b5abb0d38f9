#include "zqpicoperateobj.h"

zqpicoperateobj::zqpicoperateobj(QObject *parent)
    : QObject(parent)
{
}
