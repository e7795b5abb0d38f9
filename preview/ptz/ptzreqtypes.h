#pragma once

#include "ptzpresetinfo.h"

#include <QJsonArray>
#include <QRect>
#include <QString>

// One command of the version 2 PTZ panel. Built on the emitting slot's stack: a receiver reads it during the
// call only and copies what it needs.
struct PtzParamVer2
{
    QString cmd;
    QRect rect;  // target of 3D positioning or manual human trace, in the device's coordinates
    QString watchModeMode;
    int speed = 0;
    int traceInterval = 0;
    int traceNumber = 0;
    int watchModeTime = 0;
    int rectDirection = 0;  // corner of rect that is the first point: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right
    QString watchModeNum;
    QString lineScanSpeed;
    int patternScanNumber = 0;
    QJsonArray tracePresetPoints;
};

// One preset of a Hikvision device as its adapter exchanges it: 104 bytes, little-endian, and the bytes this
// client does not read go back to the device unchanged.
struct HikPresetRecord
{
    static constexpr int kNameSize = 32;
    unsigned char head[4];
    unsigned char number[2];
    unsigned char gap[2];
    char name[kNameSize];
    unsigned char tail[64];

    int presetNumber() const { return number[0] | (number[1] << 8); }
};
static_assert(sizeof(HikPresetRecord) == 104, "the device's record is 104 bytes");
