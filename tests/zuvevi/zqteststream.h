#pragma once

#include "zqmediaframe.h"

#include <QImage>

#include <vector>

// Test streams of the player: the virtual device's test pattern (zqmediagen), as frames and as pictures.
namespace zqtest {

// count frames at fps, times from start (microseconds since 1970), a key frame every gop frames.
std::vector<zqmedia::Frame> encodeTestStream(int codec, int width, int height, int count, int fps, int64_t start,
                                             int channel, int gop);

// The picture frame `index` of such a stream shows, before encoding.
QImage testPicture(int width, int height, int index, int channel, int fps = 25);

// The frames as ZQPlayInputNetFrame takes them.
std::vector<uint8_t> netFrame(const zqmedia::Frame &frame);

// Mean absolute difference per channel between two pictures of one size (0..255).
double pictureDifference(const QImage &a, const QImage &b);

// Where the pattern shows the channel's digits, in a 320x240 picture.
constexpr int kDigitsLeft = 152, kDigitsWidth = 96, kDigitsHeight = 64;

// Time of 2024-03-05 10:00:00 UTC in microseconds.
constexpr int64_t kBaseTime = 1709632800LL * 1000000LL;

} // namespace zqtest
