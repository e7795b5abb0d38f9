#pragma once

// Operation codes the PTZ panels send with a start flag and a speed (0 to 100). Table row r is preset r + 1
// on the device.
enum PtzOperation : int {
    PtzRestore = 0,
    PtzUp = 1,
    PtzUpRight = 2,
    PtzRight = 3,
    PtzDownRight = 4,
    PtzCentre = 5, // starts or stops an auto scan
    PtzDown = 6,
    PtzDownLeft = 7,
    PtzLeft = 8,
    PtzUpLeft = 9,
    PtzZoomIn = 10,
    PtzZoomOut = 11,
    PtzFocusNear = 12,
    PtzFocusFar = 13,
    PtzIrisOpen = 14,
    PtzIrisClose = 15,
    PtzPresetSet = 16,
    PtzPresetClear = 17,
    PtzPresetCall = 18,
    PtzAutoFocus = 19,
    PtzRefresh = 20,
    PtzZoomPosition = 21,
    PtzFocusPosition = 22,
    PtzPresetRename = 23,
    PtzCruiseTime = 25,
    PtzPresetClearAll = 26,
};

inline constexpr bool isPtzDirection(int code) { return code >= PtzUp && code <= PtzUpLeft; }
