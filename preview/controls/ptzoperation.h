#pragma once

// Operation codes the PTZ panels send with a start flag and a speed (0 to 100). Table row r is preset r + 1
// on the device.
namespace PtzOperation {
enum Code : int {
    Restore = 0,
    Up = 1,
    UpRight = 2,
    Right = 3,
    DownRight = 4,
    Centre = 5, // starts or stops an auto scan
    Down = 6,
    DownLeft = 7,
    Left = 8,
    UpLeft = 9,
    ZoomIn = 10,
    ZoomOut = 11,
    FocusNear = 12,
    FocusFar = 13,
    IrisOpen = 14,
    IrisClose = 15,
    PresetSet = 16,
    PresetClear = 17,
    PresetCall = 18,
    AutoFocus = 19,
    Refresh = 20,
    ZoomPosition = 21,
    FocusPosition = 22,
    PresetRename = 23,
    CruiseTime = 25,
    PresetClearAll = 26,
};

inline constexpr bool isDirection(int code) { return code >= Up && code <= UpLeft; }
// The device's number of the preset shown in a table row.
inline constexpr int presetNumberOfRow(int row) { return row + 1; }
} // namespace PtzOperation
