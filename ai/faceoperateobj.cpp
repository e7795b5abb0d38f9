#include "faceoperateobj.h"

FaceOperateObj::FaceOperateObj(QObject *parent)
    : QObject(parent)
{
}
