#include "zqlocaltreemodel.h"

zqlocaltreemodel::zqlocaltreemodel(QObject *parent)
    : QObject(parent)
{
}
