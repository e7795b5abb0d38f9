#pragma once

#include "zqplayframe.h"

#include <functional>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace zqplay {

// Processors this process may run on: its affinity mask, which taskset or a container narrows while the machine's
// count stays the same.
int usableProcessors();

// libavcodec decoding of one video stream. Used by one thread at a time.
class VideoDecoder
{
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder &) = delete;
    VideoDecoder &operator=(const VideoDecoder &) = delete;

    // False when no decoder can be made for the codec.
    bool open(int codec, bool lowDelay, int threads);
    void close();
    bool isOpen() const { return m_context != nullptr; }
    int codec() const { return m_codec; }
    // Decodes one Annex-B frame; every picture that comes out goes to the sink with its time in pts.
    // False when the decoder refused the data.
    bool decode(const uint8_t *data, size_t length, int64_t time, const std::function<void(AVFrame *)> &sink);
    // Pictures still held by the decoder (frame threads), then ready for a new stream.
    void drain(const std::function<void(AVFrame *)> &sink);
    void reset();
    // Decoding threads of one of so many streams decoded at once: more threads buy a lone stream its pictures
    // sooner, but cost processor time to hand work between them, which a wall of streams cannot spare.
    static int threadsFor(int streams);

private:
    void receive(const std::function<void(AVFrame *)> &sink);

    AVCodecContext *m_context = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_codec = 0;
};

} // namespace zqplay
