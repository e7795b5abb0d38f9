#include "zqlocalrecordfileinfosmng.h"

zqLocalRecordFileInfosMng::zqLocalRecordFileInfosMng(QObject *parent)
    : QObject(parent)
{
}
