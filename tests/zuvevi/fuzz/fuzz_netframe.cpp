// libFuzzer target: what ZQPlayInputNetFrame takes, parsed and decoded as the play thread does.
#include "zqaudio.h"
#include "zqpictureconverter.h"
#include "zqplayframe.h"
#include "zqvideodecoder.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zqmedia::Frame frame;
    if (!zqplay::parseNetFrame(data, size, &frame))
        return 0;
    // A decoder of its own for every input, as every stream has: a crash or a memory peak is then the input's
    // own and comes back when the input runs alone.
    if (frame.header.isVideo()) {
        zqplay::VideoDecoder decoder;
        zqplay::PictureConverter converter;
        if (!decoder.open(frame.header.codec, true, 1))
            return 0;
        decoder.decode(frame.payload.data(), frame.payload.size(), frame.header.time, [&converter](AVFrame *picture) {
            converter.convert(picture, QRect(), QSize(32, 24));
        });
    } else {
        zqplay::AudioDecoder decoder;
        std::vector<int16_t> samples;
        int rate = 0, channels = 0;
        decoder.decode(frame, &samples, &rate, &channels);
    }
    return 0;
}
