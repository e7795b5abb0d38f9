#pragma once

// A fisheye mount combined with a dewarped view combination; stored per channel, passed to the adapter and the
// player. Each mount owns one block of values; 41 shows the camera's round picture as delivered.
enum FISHEYE_COMB_TYPE_E {
    FISHEYE_COMB_CEIL_FIRST = 0,
    FISHEYE_COMB_CEIL_LAST = 12,
    FISHEYE_COMB_DESKTOP_FIRST = 13,
    FISHEYE_COMB_DESKTOP_LAST = 24,
    FISHEYE_COMB_WALL_FIRST = 25,
    FISHEYE_COMB_WALL_LAST = 32,
    FISHEYE_COMB_TILT_FIRST = 33,
    FISHEYE_COMB_TILT_LAST = 40,
    FISHEYE_COMB_NONE = 41,
};
