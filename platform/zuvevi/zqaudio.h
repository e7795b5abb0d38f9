#pragma once

#include "zqplayframe.h"

#include <functional>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace zqplay {

// Decodes one audio stream to 16-bit interleaved samples. One thread at a time.
class AudioDecoder
{
public:
    AudioDecoder() = default;
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // Appends the samples of one frame; false when the frame cannot be decoded.
    bool decode(const Frame &frame, std::vector<int16_t> *samples, int *rate, int *channels);

private:
    bool open(const Frame &frame);
    void close();

    AVCodecContext *m_context = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    SwrContext *m_swr = nullptr;
    int m_codec = 0;
    int m_swrFormat = -1;
    int m_swrRate = 0;
    int m_swrChannels = 0;
};

// Encodes 16-bit mono samples of the talk format; AAC comes out with ADTS headers.
class AudioEncoder
{
public:
    AudioEncoder() = default;
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;

    bool open(int codec, int sampleRate);
    int codec() const { return m_codec; }
    int sampleRate() const { return m_rate; }
    // Every encoded packet goes to the sink.
    bool encode(const int16_t *samples, size_t count, const std::function<void(const uint8_t *, int)> &sink);

private:
    void close();
    bool encodeFrame(const std::function<void(const uint8_t *, int)> &sink);

    AVCodecContext *m_context = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    std::vector<int16_t> m_pending;
    int m_codec = 0;
    int m_rate = 8000;
    int m_frameSize = 160;
};

// Talk format code of the talk record to our codec number; 0 for none.
int talkCodec(int audioFormat);

// Level of a block of samples in dB above one step of 16-bit sound: 0 for silence, about 90 at full scale.
int levelDb(const int16_t *samples, size_t count);

// Sound out through Qt Multimedia; the Qt objects live on the library's audio thread.
class AudioOutput
{
public:
    static bool deviceAvailable();
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    void push(const int16_t *samples, size_t count, int rate, int channels);
    void setVolume(int volume);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

// Microphone capture through Qt Multimedia: 16-bit mono at the given rate, delivered on the audio thread.
class AudioInput
{
public:
    static bool deviceAvailable();
    AudioInput(int rate, std::function<void(const int16_t *, size_t)> sink);
    ~AudioInput();
    AudioInput(const AudioInput &) = delete;
    AudioInput &operator=(const AudioInput &) = delete;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

// Ends the audio thread (library shutdown).
void stopAudioThread();

} // namespace zqplay
