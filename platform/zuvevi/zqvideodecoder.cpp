#include "zqvideodecoder.h"

#include <QThread>

#include <algorithm>

#include <cstring>

#ifdef __linux__
#include <sched.h>
#endif

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zqplay {

int usableProcessors()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    return std::max(1, QThread::idealThreadCount());
}

VideoDecoder::~VideoDecoder() { close(); }

int VideoDecoder::threadsFor(int streams)
{
    constexpr int kMaxThreads = 4;
    return std::clamp(usableProcessors() / std::max(1, streams), 1, kMaxThreads);
}

bool VideoDecoder::open(int codec, bool lowDelay, int threads)
{
    close();
    const AVCodec *c = avcodec_find_decoder(codec == CodecH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!c)
        return false;
    m_context = avcodec_alloc_context3(c);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_context || !m_packet || !m_frame) {
        close();
        return false;
    }
    m_context->thread_count = std::max(1, threads);
    m_context->thread_type = lowDelay ? FF_THREAD_SLICE : (FF_THREAD_FRAME | FF_THREAD_SLICE);
    if (lowDelay)
        m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(m_context, c, nullptr) < 0) {
        close();
        return false;
    }
    m_codec = codec;
    return true;
}

void VideoDecoder::close()
{
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    m_codec = 0;
}

void VideoDecoder::receive(const std::function<void(AVFrame *)> &sink)
{
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
            m_frame->pts = m_frame->best_effort_timestamp;
        sink(m_frame);
        av_frame_unref(m_frame);
    }
}

bool VideoDecoder::decode(const uint8_t *data, size_t length, int64_t time, const std::function<void(AVFrame *)> &sink)
{
    if (!m_context || length == 0 || length > size_t(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        return false;
    if (av_new_packet(m_packet, int(length)) < 0)
        return false;
    std::memcpy(m_packet->data, data, length);
    m_packet->pts = m_packet->dts = time;
    int r = avcodec_send_packet(m_context, m_packet);
    if (r == AVERROR(EAGAIN)) {
        receive(sink);
        r = avcodec_send_packet(m_context, m_packet);
    }
    av_packet_unref(m_packet);
    receive(sink);
    return r >= 0;
}

void VideoDecoder::drain(const std::function<void(AVFrame *)> &sink)
{
    if (!m_context)
        return;
    avcodec_send_packet(m_context, nullptr);
    receive(sink);
    avcodec_flush_buffers(m_context);
}

void VideoDecoder::reset()
{
    if (m_context)
        avcodec_flush_buffers(m_context);
}

} // namespace zqplay
