#pragma once

// Turn directions of the round four-way PTZ control; the value is also the sprite cell that shows it.
enum NewDirectionFlags {
    NewDirection_None = 0,
    NewDirection_Up = 1,
    NewDirection_Right = 2,
    NewDirection_Down = 3,
    NewDirection_Left = 4,
};
