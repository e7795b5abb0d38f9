#pragma once

#include <cstdint>
#include <string>

// A 5 by 7 bitmap font for the few characters the test pattern shows, drawn into a luma plane.
namespace zqmediafont {

// Draws text with its top left corner at (x, y), each font dot a square of `scale` pixels.
void draw(uint8_t *luma, int stride, int width, int height, int x, int y, int scale, const std::string &text,
          uint8_t value);
int textWidth(const std::string &text, int scale);
constexpr int kHeight = 7;

}  // namespace zqmediafont
