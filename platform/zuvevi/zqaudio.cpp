#include "zqaudio.h"

#include "zqmediafile.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QIODevice>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace zqplay {

namespace {

constexpr int kPumpIntervalMs = 10;
// Sound waiting to be played is cut beyond this, so that a late window does not lag ever more.
constexpr size_t kMaxQueuedSamples = 48000;

AVCodecID decoderId(int codec)
{
    switch (codec) {
    case CodecG711A:
        return AV_CODEC_ID_PCM_ALAW;
    case CodecG711U:
        return AV_CODEC_ID_PCM_MULAW;
    case CodecAac:
        return AV_CODEC_ID_AAC;
    case CodecG726_16:
    case CodecG726_24:
    case CodecG726_32:
    case CodecG726_40:
        return AV_CODEC_ID_ADPCM_G726;
    default:
        return AV_CODEC_ID_NONE;
    }
}

std::mutex g_threadMutex;
QThread *g_audioThread = nullptr;

// The thread every Qt audio object lives on; null without an application object.
QThread *audioThread()
{
    std::lock_guard<std::mutex> lock(g_threadMutex);
    if (!QCoreApplication::instance())
        return nullptr;
    if (!g_audioThread) {
        g_audioThread = new QThread;
        g_audioThread->setObjectName(QStringLiteral("zqplay-audio"));
        g_audioThread->start();
    }
    return g_audioThread;
}

void runOnAudioThread(std::function<void()> job)
{
    QThread *thread = audioThread();
    if (!thread)
        return;
    QTimer *carrier = new QTimer;
    carrier->moveToThread(thread);
    carrier->setSingleShot(true);
    QObject::connect(carrier, &QTimer::timeout, carrier, [carrier, job] {
        job();
        carrier->deleteLater();
    });
    QMetaObject::invokeMethod(carrier, "start", Qt::QueuedConnection, Q_ARG(int, 0));
}

QAudioFormat pcmFormat(int rate, int channels)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleSize(16);
    f.setSampleType(QAudioFormat::SignedInt);
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setCodec(QStringLiteral("audio/pcm"));
    return f;
}

} // namespace

AudioDecoder::~AudioDecoder() { close(); }

void AudioDecoder::close()
{
    avcodec_free_context(&m_context);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    swr_free(&m_swr);
    m_codec = 0;
    m_swrFormat = -1;
}

bool AudioDecoder::open(const Frame &frame)
{
    close();
    const AVCodec *c = avcodec_find_decoder(decoderId(frame.header.codec));
    if (!c)
        return false;
    m_context = avcodec_alloc_context3(c);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_context || !m_packet || !m_frame)
        return false;
    const bool g726 = frame.header.codec >= CodecG726_16 && frame.header.codec <= CodecG726_40;
    m_context->sample_rate = g726 ? 8000 : int(frame.header.sampleRate ? frame.header.sampleRate : 8000);
    av_channel_layout_default(&m_context->ch_layout, frame.header.audioChannels ? frame.header.audioChannels : 1);
    if (g726)
        m_context->bits_per_coded_sample = frame.header.codec - CodecG726_16 + 2;
    if (avcodec_open2(m_context, c, nullptr) < 0) {
        close();
        return false;
    }
    m_codec = frame.header.codec;
    return true;
}

bool AudioDecoder::decode(const Frame &frame, std::vector<int16_t> *samples, int *rate, int *channels)
{
    if (frame.payload.empty())
        return false;
    if (m_codec != frame.header.codec && !open(frame))
        return false;
    if (av_new_packet(m_packet, int(frame.payload.size())) < 0)
        return false;
    std::memcpy(m_packet->data, frame.payload.data(), frame.payload.size());
    const int sent = avcodec_send_packet(m_context, m_packet);
    av_packet_unref(m_packet);
    if (sent < 0)
        return false;
    while (avcodec_receive_frame(m_context, m_frame) == 0) {
        const int ch = std::max(1, std::min(2, m_frame->ch_layout.nb_channels));
        if (!m_swr || m_swrFormat != m_frame->format || m_swrRate != m_frame->sample_rate || m_swrChannels != ch) {
            swr_free(&m_swr);
            AVChannelLayout out;
            av_channel_layout_default(&out, ch);
            if (swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_S16, m_frame->sample_rate, &m_frame->ch_layout,
                                    AVSampleFormat(m_frame->format), m_frame->sample_rate, 0, nullptr) < 0 ||
                swr_init(m_swr) < 0) {
                av_frame_unref(m_frame);
                swr_free(&m_swr);
                return false;
            }
            m_swrFormat = m_frame->format;
            m_swrRate = m_frame->sample_rate;
            m_swrChannels = ch;
        }
        const size_t at = samples->size();
        samples->resize(at + size_t(m_frame->nb_samples) * size_t(ch));
        uint8_t *out = reinterpret_cast<uint8_t *>(samples->data() + at);
        const int n = swr_convert(m_swr, &out, m_frame->nb_samples, const_cast<const uint8_t **>(m_frame->extended_data),
                                  m_frame->nb_samples);
        samples->resize(at + size_t(std::max(0, n)) * size_t(ch));
        *rate = m_frame->sample_rate;
        *channels = ch;
        av_frame_unref(m_frame);
    }
    return true;
}

int talkCodec(int audioFormat)
{
    switch (audioFormat) {
    case 10:
        return CodecAac;
    case 36:
        return CodecG726_16;
    case 37:
        return CodecG726_24;
    case 38:
        return CodecG726_32;
    case 39:
        return CodecG726_40;
    default:
        return CodecG711A;
    }
}

AudioEncoder::~AudioEncoder() { close(); }

void AudioEncoder::close()
{
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    m_pending.clear();
}

bool AudioEncoder::open(int codec, int sampleRate)
{
    close();
    const bool g726 = codec >= CodecG726_16 && codec <= CodecG726_40;
    const AVCodec *c = avcodec_find_encoder(decoderId(codec));
    if (!c)
        return false;
    m_context = avcodec_alloc_context3(c);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_context || !m_frame || !m_packet)
        return false;
    m_rate = g726 ? 8000 : (sampleRate > 0 ? sampleRate : 8000);
    m_context->sample_rate = m_rate;
    av_channel_layout_default(&m_context->ch_layout, 1);
    m_context->sample_fmt = codec == CodecAac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    m_context->time_base = AVRational{1, m_rate};
    if (g726)
        m_context->bit_rate = int64_t(codec - CodecG726_16 + 2) * 8000;
    if (codec == CodecAac)
        m_context->bit_rate = 32000;
    if (avcodec_open2(m_context, c, nullptr) < 0) {
        close();
        return false;
    }
    m_codec = codec;
    // 20 ms blocks where the codec takes any length.
    m_frameSize = m_context->frame_size > 0 ? m_context->frame_size : m_rate / 50;
    return true;
}

bool AudioEncoder::encodeFrame(const std::function<void(const uint8_t *, int)> &sink)
{
    av_frame_unref(m_frame);
    m_frame->nb_samples = m_frameSize;
    m_frame->format = m_context->sample_fmt;
    m_frame->sample_rate = m_rate;
    av_channel_layout_default(&m_frame->ch_layout, 1);
    if (av_frame_get_buffer(m_frame, 0) < 0)
        return false;
    if (m_context->sample_fmt == AV_SAMPLE_FMT_FLTP) {
        float *out = reinterpret_cast<float *>(m_frame->data[0]);
        for (int i = 0; i < m_frameSize; ++i)
            out[i] = m_pending[size_t(i)] / 32768.0f;
    } else {
        std::memcpy(m_frame->data[0], m_pending.data(), size_t(m_frameSize) * sizeof(int16_t));
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + m_frameSize);
    if (avcodec_send_frame(m_context, m_frame) < 0)
        return false;
    while (avcodec_receive_packet(m_context, m_packet) == 0) {
        if (m_codec == CodecAac) {
            std::vector<uint8_t> adts;
            addAdtsHeader(m_context->extradata, m_context->extradata_size, m_packet->data, m_packet->size, &adts);
            sink(adts.data(), int(adts.size()));
        } else {
            sink(m_packet->data, m_packet->size);
        }
        av_packet_unref(m_packet);
    }
    return true;
}

bool AudioEncoder::encode(const int16_t *samples, size_t count, const std::function<void(const uint8_t *, int)> &sink)
{
    if (!m_context)
        return false;
    m_pending.insert(m_pending.end(), samples, samples + count);
    while (m_pending.size() >= size_t(m_frameSize))
        if (!encodeFrame(sink))
            return false;
    return true;
}

int levelDb(const int16_t *samples, size_t count)
{
    if (!count)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / double(count));
    return rms < 1.0 ? 0 : int(std::lround(20.0 * std::log10(rms)));
}

struct AudioOutput::Shared {
    std::mutex mutex;
    std::deque<int16_t> queue;
    int rate = 0;
    int channels = 0;
    int volume = 50;
    bool formatChanged = false;
    bool closed = false;
    QAudioOutput *output = nullptr; // audio thread only
    QIODevice *device = nullptr;    // audio thread only
    QTimer *pump = nullptr;         // audio thread only
};

bool AudioOutput::deviceAvailable() { return !QAudioDeviceInfo::defaultOutputDevice().isNull(); }

AudioOutput::AudioOutput() : m_shared(std::make_shared<Shared>())
{
    std::shared_ptr<Shared> s = m_shared;
    runOnAudioThread([s] {
        s->pump = new QTimer;
        QObject::connect(s->pump, &QTimer::timeout, [s] {
            std::unique_lock<std::mutex> lock(s->mutex);
            if (s->closed)
                return;
            if (s->formatChanged || !s->output) {
                if (s->rate <= 0)
                    return;
                s->formatChanged = false;
                const QAudioFormat format = pcmFormat(s->rate, s->channels);
                lock.unlock();
                delete s->output;
                s->output = new QAudioOutput(QAudioDeviceInfo::defaultOutputDevice(), format);
                s->device = s->output->start();
                lock.lock();
                s->output->setVolume(s->volume / 100.0);
            }
            if (!s->device)
                return;
            const size_t room = size_t(std::max(0, s->output->bytesFree())) / sizeof(int16_t);
            const size_t n = std::min(room, s->queue.size());
            if (!n)
                return;
            std::vector<int16_t> block(s->queue.begin(), s->queue.begin() + long(n));
            s->queue.erase(s->queue.begin(), s->queue.begin() + long(n));
            lock.unlock();
            s->device->write(reinterpret_cast<const char *>(block.data()), qint64(block.size() * sizeof(int16_t)));
        });
        s->pump->start(kPumpIntervalMs);
    });
}

AudioOutput::~AudioOutput()
{
    std::shared_ptr<Shared> s = m_shared;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->closed = true;
    }
    runOnAudioThread([s] {
        delete s->pump;
        s->pump = nullptr;
        if (s->output)
            s->output->stop();
        delete s->output;
        s->output = nullptr;
        s->device = nullptr;
    });
}

void AudioOutput::push(const int16_t *samples, size_t count, int rate, int channels)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (rate != m_shared->rate || channels != m_shared->channels) {
        m_shared->rate = rate;
        m_shared->channels = channels;
        m_shared->formatChanged = true;
        m_shared->queue.clear();
    }
    m_shared->queue.insert(m_shared->queue.end(), samples, samples + count);
    if (m_shared->queue.size() > kMaxQueuedSamples)
        m_shared->queue.erase(m_shared->queue.begin(), m_shared->queue.begin() + long(m_shared->queue.size() - kMaxQueuedSamples));
}

void AudioOutput::setVolume(int volume)
{
    std::shared_ptr<Shared> s = m_shared;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->volume = volume;
    }
    runOnAudioThread([s] {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->output)
            s->output->setVolume(s->volume / 100.0);
    });
}

struct AudioInput::Shared {
    std::mutex mutex;
    std::function<void(const int16_t *, size_t)> sink;
    QAudioInput *input = nullptr; // audio thread only
};

bool AudioInput::deviceAvailable() { return !QAudioDeviceInfo::defaultInputDevice().isNull(); }

AudioInput::AudioInput(int rate, std::function<void(const int16_t *, size_t)> sink) : m_shared(std::make_shared<Shared>())
{
    m_shared->sink = std::move(sink);
    std::shared_ptr<Shared> s = m_shared;
    runOnAudioThread([s, rate] {
        s->input = new QAudioInput(QAudioDeviceInfo::defaultInputDevice(), pcmFormat(rate, 1));
        QIODevice *device = s->input->start();
        if (!device)
            return;
        QObject::connect(device, &QIODevice::readyRead, [s, device] {
            const QByteArray bytes = device->readAll();
            std::lock_guard<std::mutex> lock(s->mutex);
            if (s->sink)
                s->sink(reinterpret_cast<const int16_t *>(bytes.constData()), size_t(bytes.size()) / sizeof(int16_t));
        });
    });
}

AudioInput::~AudioInput()
{
    std::shared_ptr<Shared> s = m_shared;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->sink = nullptr;
    }
    runOnAudioThread([s] {
        if (s->input)
            s->input->stop();
        delete s->input;
        s->input = nullptr;
    });
}

void stopAudioThread()
{
    QThread *thread = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_threadMutex);
        thread = g_audioThread;
        g_audioThread = nullptr;
    }
    if (thread) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

} // namespace zqplay
