#include "zqremotelogobj.h"

namespace {
QStringList &names()
{
    static QStringList list;
    return list;
}
} // namespace

void zqremotelogobj::initLogTypeNames() { names().clear(); }

QStringList zqremotelogobj::mainTypeNames() { return names(); }
