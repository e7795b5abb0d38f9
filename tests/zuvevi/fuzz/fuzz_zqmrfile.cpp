// libFuzzer target: the record file reader on any bytes.
#include "zqfuzzseeds.h"
#include "zqmrfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string g_path;

// Seeds the corpus folder with a valid file (plain and with a password) when it is empty.
void writeSeeds(const std::string &folder)
{
    for (int encrypted = 0; encrypted < 2; ++encrypted) {
        const std::string path = folder + "/seed" + std::to_string(encrypted) + ".avf";
        zqmedia::ZQMRFileWriter writer;
        if (!writer.open(path, encrypted ? "pw" : "", 1))
            return;
        for (int i = 0; i < 12; ++i) {
            zqmedia::Frame f;
            f.header.kind = i % 4 == 0 ? zqmedia::FrameKey : (i % 3 == 0 ? zqmedia::FrameAudio : zqmedia::FrameDelta);
            f.header.codec = f.header.kind == zqmedia::FrameAudio ? zqmedia::CodecG711A : zqmedia::CodecH264;
            f.header.time = 1700000000000000LL + i * 40000;
            f.payload.assign(size_t(8 + i * 3), uint8_t(i));
            writer.write(f);
        }
        writer.close();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    g_path = "/tmp/zqfuzz-mr-" + std::to_string(getpid()) + ".avf";
    zqFuzzSeed(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = std::fopen(g_path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Both passwords, so that the encrypted path is reached from a seed; key derivation is no parser,
    // so headers asking for more rounds than the seed's are read without a password only.
    const bool cheapKey = size >= 24 && (data[20] | data[21] << 8 | data[22] << 16 | data[23] << 24) <= 16;
    for (const char *password : {"", "pw"}) {
        if (*password && !cheapKey)
            continue;
        zqmedia::ZQMRFileReader reader;
        if (reader.open(g_path, password) != 0)
            continue;
        zqmedia::Frame frame;
        for (int i = 0; i < 1000 && reader.read(&frame) != 0; ++i) {
        }
        if (!reader.keyFrames().empty()) {
            reader.seekTime(reader.beginTime() + 1);
            reader.read(&frame);
            reader.seekKeyIndex(int(reader.keyFrames().size()) - 1);
            reader.read(&frame);
        }
    }
    std::remove(g_path.c_str());
    return 0;
}
