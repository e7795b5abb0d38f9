#include "zqapplytodevicemodel.h"

zqapplytodevicemodel::zqapplytodevicemodel(int kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}
