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
    if (frame.header.isVideo()) {
        static zqplay::VideoDecoder decoder;
        static zqplay::PictureConverter converter;
        if (!decoder.isOpen() || decoder.codec() != frame.header.codec)
            decoder.open(frame.header.codec, true, 1);
        decoder.decode(frame.payload.data(), frame.payload.size(), frame.header.time, [](AVFrame *picture) {
            converter.convert(picture, QRect(), QSize(32, 24));
        });
    } else {
        static zqplay::AudioDecoder decoder;
        std::vector<int16_t> samples;
        int rate = 0, channels = 0;
        decoder.decode(frame, &samples, &rate, &channels);
    }
    return 0;
}
