#include "zqtalksession.h"

#include "zqaudio.h"
#include "zqplaycallbacks.h"
#include "zqplayclock.h"

#include <vector>

namespace zqplay {

namespace {

constexpr int64_t kLevelReportUs = 100000;
constexpr int kDefaultRate = 8000;

std::atomic<TalkSession *> g_talkOwner{nullptr};

// Keeps the loudest block since the last report.
void raise(std::atomic<int> &loudest, int level)
{
    for (int seen = loudest.load(); level > seen && !loudest.compare_exchange_weak(seen, level);) {
    }
}

} // namespace

TalkSession::TalkSession(const PlayCallbacks &callbacks) : m_callbacks(callbacks) {}

TalkSession::~TalkSession() { stop(); }

int TalkSession::start(const ZQPlayTalkInfo &info)
{
    TalkSession *expected = nullptr;
    if (!g_talkOwner.compare_exchange_strong(expected, this) && expected != this)
        return ZQPLAY_TALK_BUSY;
    const int codec = talkCodec(info.audioFormat);
    auto encoder = std::make_unique<AudioEncoder>();
    if (!encoder->open(codec, info.sampleRate > 0 ? info.sampleRate : kDefaultRate)) {
        g_talkOwner.store(nullptr);
        return -1;
    }
    int rate;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rate = rate = encoder->sampleRate();
        m_codec = codec;
        m_encoder = std::move(encoder);
        m_active.store(true);
    }
    // Without a microphone the talk still plays the device's sound and sends what the caller gives.
    if (!info.disableRecord && AudioInput::deviceAvailable()) {
        auto input = std::make_unique<AudioInput>(rate, [this](const int16_t *s, size_t n) { said(s, n); });
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input = std::move(input);
    }
    return 0;
}

bool TalkSession::stop()
{
    // Gone first, so that the microphone no longer calls in.
    std::unique_ptr<AudioInput> input;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        input = std::move(m_input);
    }
    input.reset();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_active.load())
            return false;
        m_active.store(false);
        m_encoder.reset();
    }
    TalkSession *self = this;
    g_talkOwner.compare_exchange_strong(self, nullptr);
    return true;
}

bool TalkSession::format(int *codec, int *rate) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *codec = m_codec;
    *rate = m_rate;
    return m_active.load();
}

int TalkSession::send(const ZQPlayTalkData &data)
{
    if (!data.data || data.length <= 0 || !m_active.load())
        return -1;
    if (data.value == 0) {
        said(static_cast<const int16_t *>(data.data), size_t(data.length) / sizeof(int16_t));
        return 0;
    }
    std::lock_guard<std::mutex> sendLock(m_sendMutex);
    m_callbacks.dual(data.data, data.length);
    return 0;
}

void TalkSession::said(const int16_t *samples, size_t count)
{
    std::lock_guard<std::mutex> sendLock(m_sendMutex);
    std::vector<std::vector<uint8_t>> packets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_active.load() || !m_encoder)
            return;
        raise(m_saidDb, levelDb(samples, count));
        m_encoder->encode(samples, count,
                          [&](const uint8_t *data, int length) { packets.emplace_back(data, data + length); });
    }
    for (const std::vector<uint8_t> &p : packets)
        m_callbacks.dual(p.data(), int(p.size()));
    reportLevelsLocked();
}

void TalkSession::heard(const int16_t *samples, size_t count) { raise(m_heardDb, levelDb(samples, count)); }

void TalkSession::reportLevels()
{
    std::lock_guard<std::mutex> sendLock(m_sendMutex);
    reportLevelsLocked();
}

void TalkSession::reportLevelsLocked()
{
    int said, heard;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int64_t now = wallMicroseconds();
        if (!m_active.load() || now - m_lastReport < kLevelReportUs)
            return;
        m_lastReport = now;
        // The loudest block of each side since the last report; a side that said nothing reads 0.
        said = m_saidDb.exchange(0);
        heard = m_heardDb.exchange(0);
    }
    m_callbacks.levels(said, heard);
}

} // namespace zqplay
