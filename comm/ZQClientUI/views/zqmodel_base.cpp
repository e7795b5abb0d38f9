#include "zqmodel_base.h"

zqModel_Base::zqModel_Base(int type, QObject *parent)
    : QObject(parent)
    , m_type(type)
{
}

bool zqModel_Base::setFlag(bool flag)
{
    m_flag = flag;
    return true;
}
