#pragma once

#include "zqplayframe.h"

#include <QImage>

#include <vector>

// Generated test media: a pattern of colour bars with the channel number, encoded by libavcodec.
namespace zqtest {

// Top half: red, green, blue and white bars; bottom half: black with "CH <channel>" in white,
// and a grey square that moves with the frame index.
QImage testPicture(int width, int height, int index, int channel);

// count frames at fps, times from start (microseconds since 1970), a key frame every gop frames.
std::vector<zqplay::Frame> encodeTestStream(int codec, int width, int height, int count, int fps, int64_t start,
                                            int channel, int gop);

// The frames as ZQPlayInputNetFrame takes them.
std::vector<uint8_t> netFrame(const zqplay::Frame &frame);

// Mean absolute difference per channel between two pictures of one size (0..255).
double pictureDifference(const QImage &a, const QImage &b);

// Time of 2024-03-05 10:00:00 UTC in microseconds.
constexpr int64_t kBaseTime = 1709632800LL * 1000000LL;

} // namespace zqtest
