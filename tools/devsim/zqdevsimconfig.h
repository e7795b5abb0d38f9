#pragma once

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A user account of a virtual device.
struct zqdevsimuser
{
    std::string name = "admin";
    std::string password = "admin123";
    bool disabled = false;      // refused with "user disabled"
    bool noRight = false;       // refused with "user no right"
    bool forceChange = false;   // refused with "force change password"
};

// An event recording that every channel has every day.
struct zqdevsimevent
{
    std::string type = "md";  // "md" motion, "io" alarm input
    int startSecond = 8 * 3600;  // second of the day
    int seconds = 300;
};

// One virtual device.
struct zqdevsimdeviceconfig
{
    std::string name = "Virtual NVR";
    std::string kind = "recorder";  // "recorder", "ipc" or "aicamera"
    int deviceClass = -1;           // bits 40 to 43 of the device type; -1 follows the kind (3 recorder, 4 camera)
    uint64_t modelBits = 0x2A;      // bits 0 to 39 of the device type
    int channels = 8;
    int analogChannels = 0;
    int ptzVersion = 0;
    uint32_t controlBit = 0;
    uint32_t controlBit2 = 2;       // bit 1: reverse playback
    int playbackType = 2;           // 0 player only, 1 fast streams, 2 fast and reverse streams
    bool getAlarmChns = false;
    std::string protocol = "own";   // "own" or "http" (the HTTP form of the login only)
    bool https = true;              // serve the API over HTTPS as well
    std::vector<zqdevsimuser> users = {zqdevsimuser()};
    int maxUsers = 16;
    int maxStreams = 0;             // 0: no limit
    int mediaPort = 0;              // 0: any free port
    int httpPort = 0;
    int httpsPort = 0;
    std::string p2pId;              // empty: made from the device's number
    std::string mac;                // empty: made from the device's number
    std::string serial;
    std::string version = "V5.1.0.20240301";
    std::string model;              // empty: made from the kind and the channels
    std::string ipv6;               // IPv6 address told in LAN search answers; empty: none
    std::string cloudId;            // the device's own cloud code; empty: it has none

    // Streams: the main, sub and mobile stream of every channel.
    std::string mainCodec = "h264";  // "h264" or "h265"
    int mainWidth = 640;
    int mainHeight = 360;
    int subWidth = 320;
    int subHeight = 180;
    int fps = 25;
    int loopSeconds = 2;
    bool livePacing = true;          // false: live frames as fast as the client takes them (benchmarks)
    int grain = 0;                   // noise in the main stream's pictures, for bit rates like a camera's
    int mainGop = 0;                 // main stream pictures from one key frame to the next; 0: one a second
    int mainBitrateKbps = 0;         // main stream bit rate; 0: chosen from the picture size

    // Recordings.
    int recordDays = 3;              // days back from today
    int recordFileMinutes = 30;
    std::vector<zqdevsimevent> events = {{"md", 8 * 3600, 300}, {"io", 14 * 3600 + 30 * 60, 120},
                                         {"md", 20 * 3600, 60}};
    int recordFps = 5;               // frames a second of recordings (played back and downloaded)

    bool gbk = false;                // API answers in GBK

    // What the JSON API tells of the device's disks and IP channels.
    int disks = -1;                  // -1: one for a recorder, none for a camera
    int64_t diskTotalMb = 2000000;
    int64_t diskFreeMb = 1000000;
    int wirelessChannels = 0;        // the last ones of a recorder are wireless cameras

    bool activated = true;           // false: the multicast search offers it for activation
    int stitchingChannel = -1;       // this channel (0-based) offers image stitching; -1: none
};

class zqdevsimmcastcipher;

struct zqdevsimconfig
{
    std::vector<zqdevsimdeviceconfig> devices;
    int searchPort = 0;     // 0: any free port
    int forwarderPort = 0;  // 0: any free port
    int controlPort = -1;   // -1: no control server; 0: any free port
    std::string dataFolder; // certificates; empty: a new temporary folder

    // The LAN multicast search answers only on these interface addresses (none: no answers), with the devices'
    // own x25519 keys unless a cipher is given; the port is the search's own unless a test asks for another.
    std::vector<std::string> multicastInterfaces;
    int multicastPort = 9555;
    std::shared_ptr<zqdevsimmcastcipher> multicastCipher;
};

namespace zqdevsimjson {
// Reads a device from JSON; members missing keep their defaults. False with a message when a member is wrong.
bool readDevice(const Json::Value &json, zqdevsimdeviceconfig &device, std::string &error);
bool readConfig(const Json::Value &json, zqdevsimconfig &config, std::string &error);
std::string write(const Json::Value &value);
bool parse(const std::string &text, Json::Value &out);
}  // namespace zqdevsimjson
