#include "zqspeakerrelation.h"

zqspeakerrelation::zqspeakerrelation(QObject *parent)
    : QObject(parent)
{
}
