#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a generated loop looks like and how it is encoded.
struct zqmediaspec
{
    enum Codec { H264 = 1, H265 = 2 };

    int codec = H264;
    int width = 320;
    int height = 240;
    int fps = 25;
    int seconds = 2;      // length of the loop
    int gop = 0;          // pictures from one key frame to the next; 0: one key frame a second
    int channel = 0;      // shown as "CH" and the number counted from 1
    int bitrateKbps = 0;  // 0: chosen from the picture size
    int grain = 0;        // luma noise of this many levels, so that pictures cost what a camera's would
    std::string label;    // an extra line in the picture (the stream kind, for instance)
};

// One encoded picture: Annex-B bytes with parameter sets in front of every key frame.
struct zqmediapacket
{
    std::vector<uint8_t> data;
    bool key = false;
    int64_t timeUs = 0;  // from the start of the loop
};

struct zqmedialoop
{
    zqmediaspec spec;
    std::vector<zqmediapacket> packets;
    uint64_t bytes = 0;
};

// The test pattern: colour bars, a moving block, the channel number and a running clock, encoded by
// libavcodec. Loops are encoded once per process (and kept in a cache folder when one is set), so that many
// channels replaying them cost little.
class zqmediagen
{
public:
    // The loop of a spec; null when no encoder of the codec is available. Thread-safe.
    static std::shared_ptr<const zqmedialoop> loop(const zqmediaspec &spec);
    // One picture of the pattern as a JPEG file's bytes; empty on failure.
    static std::vector<uint8_t> still(const zqmediaspec &spec, int64_t timeUs);
    // Mu-law (G.711) samples of a tone, 8000 samples a second.
    static std::vector<uint8_t> tone(int milliseconds, int frequency);
    // The pattern as a YUV 4:2:0 picture (Y plane, then U, then V), as the encoder receives it.
    static std::vector<uint8_t> picture(const zqmediaspec &spec, int64_t timeUs);
    // Folder that keeps encoded loops between runs; empty turns the cache off (the default is
    // $XDG_CACHE_HOME/zqmediagen, or ~/.cache/zqmediagen).
    static void setCacheFolder(const std::string &folder);
};
