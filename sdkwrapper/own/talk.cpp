#include "talk.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int kTalkClosed = 350;
constexpr int kTalkRefused = 351;
constexpr int kDefaultSampleRate = 8000;
constexpr int kSampleBits = 16;
constexpr int kHalfDuplex = 2;
constexpr int kFullDuplex = 1;
constexpr int kStandardCanceller = 1;
constexpr int kOwnCanceller = 2;

int audioFormatCode(const std::string &format)
{
    if (format == "aac lc")
        return 10;
    if (format == "g726 asf 40")
        return 39;
    if (format == "g726 asf" || format == "g726 asf 32")
        return 38;
    if (format == "g726 asf 24")
        return 37;
    if (format == "g726 asf 16")
        return 36;
    return 1;
}

}  // namespace

bool talk_setup_of(const Json::Value &request, talk_setup &out)
{
    wrapper_json::reader r(request);
    const std::string mode = r.text("talk mode");
    const std::string format = r.text("audio format");
    const int64_t rate = r.integer("sample rate");
    const uint64_t channel = r.unsignedInteger("channel");
    const bool aec = r.boolean("enable aec");
    const bool ownAec = r.boolean("enable zq aec");
    const bool levels = r.boolean("enable db");
    const bool noRecord = r.boolean("disable record");
    if (!r.ok() || rate < 0 || rate > std::numeric_limits<int32_t>::max() ||
        channel > std::numeric_limits<uint32_t>::max())
        return false;

    std::memset(&out.network, 0, sizeof out.network);
    std::memset(&out.player, 0, sizeof out.player);
    out.levelReports = levels;
    const bool fullDuplex = mode == "full duplex";
    const bool halfDuplex = !fullDuplex && mode != "old mode" && mode != "analogue audio" && mode != "speaker audio";
    out.network.twoWay = fullDuplex || halfDuplex ? 1 : 0;
    out.network.fullDuplex = fullDuplex ? 1 : 0;
    out.network.analogue = mode == "analogue audio" ? 1 : 0;
    out.network.speaker = mode == "speaker audio" ? 1 : 0;
    out.network.channel = uint32_t(channel);

    out.player.sampleRate = rate == 0 ? kDefaultSampleRate : int(rate);
    out.player.sampleBits = kSampleBits;
    out.player.audioFormat = audioFormatCode(format);
    out.player.disableRecord = noRecord ? 1 : 0;
    if (halfDuplex) {
        out.player.duplex = kHalfDuplex;
        out.player.echoCanceller = aec || ownAec ? kStandardCanceller : 0;
        out.player.plainCapture = 1;
    } else {
        out.player.duplex = kFullDuplex;
        out.player.echoCanceller = ownAec ? kOwnCanceller : aec ? kStandardCanceller : 0;
        out.player.plainCapture = aec || ownAec ? 0 : 1;
    }
    return true;
}

talk::talk(wrapper_device *device)
    : handle_session(device, kind_talk, "talk", ZQNetStopDualtalk), m_connection(device ? device->connection() : 0)
{
}

talk::~talk() { talk::stop(); }

void *own_start_talk(void *device, const char *json, sdkwrapper_status_callback callback, void *user)
{
    wrapper_device *owner = wrapper_device::of(device);
    if (!owner)
        return nullptr;
    auto *session = new talk(owner);
    return finish_make(session, session->start(json, callback, user));
}

int talk::start(const char *json, sdkwrapper_status_callback callback, void *user)
{
    begin_start();
    Json::Value root;
    talk_setup setup;
    if (!wrapper_json::parseObject(json, root) || !talk_setup_of(root, setup)) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    const int channels = device() ? device()->channel_count() : 0;
    if (channels > 0 && setup.network.channel >= unsigned(channels)) {
        log_result("start", false);
        return SDKWRAPPER_FAILED;
    }
    void *player = ZQPlayCreatePlayInstance(ZQPLAY_KIND_TALK);
    m_playHandle = player;
    if (!player)
        return SDKWRAPPER_FAILED;
    m_statusCallback = callback;
    m_user = user;
    ZQPlayCallbackTable table;
    std::memset(&table, 0, sizeof table);
    table.user = user;
    ZQPlayRegisterManyCallbacks(player, &table);
    m_levelReports = setup.levelReports;

    setup.network.audioCallback = receivedAudioCallback;
    setup.network.userValue = this;
    setup.network.statusCallback = talkStatusCallback;
    setup.network.textCallback = talkTextCallback;
    setup.network.requestText = json;
    if (!open([&] { return ZQNetStartDualtalk(m_connection, &setup.network); }, false))
        return SDKWRAPPER_FAILED;
    ZQPlayRegisterSetDualCallback(player, capturedAudioCallback, this);
    ZQPlayRegisterSetAudioDbCallback(player, levelCallback, this);
    const int played = ZQPlayStartDualTalk_V1(player, &setup.player);
    log_result("start", played == 0);
    if (played == 0)
        return SDKWRAPPER_OK;
    return played == ZQPLAY_TALK_BUSY ? kPlayerBusy : SDKWRAPPER_FAILED;
}

int talk::stop()
{
    if (idle() && !m_playHandle.load())
        return SDKWRAPPER_OK;
    // The network side first: once it is closed no sound of the device reaches the player.
    close();
    if (void *player = m_playHandle.exchange(nullptr)) {
        ZQPlayStopDualTalk(player);
        ZQPlayDestroyPlayInstance(player);
    }
    m_statusCallback = nullptr;
    m_user = nullptr;
    m_levelReports = false;
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

int talk::send_talk_data(const void *data, int length, int value)
{
    void *player = m_playHandle.load();
    if (!m_handle.load() || !player || !data || length <= 0)
        return SDKWRAPPER_FAILED;
    ZQPlayTalkData block{data, length, value};
    return ZQPlaySendDualTalkData(player, &block) == 0 ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int talk::receivedAudioCallback(const unsigned char *data, unsigned int length, void *user, void *)
{
    auto *self = static_cast<talk *>(user);
    void *player = self->m_playHandle.load();
    if (self->m_running.load() && player && data && length > 0 && length <= unsigned(std::numeric_limits<int>::max()))
        ZQPlayInputNetFrame(player, data, int(length));
    return 0;
}

void talk::capturedAudioCallback(int length, const void *data, void *user)
{
    auto *self = static_cast<talk *>(user);
    const ZQNET_HANDLE handle = self->m_handle.load();
    if (self->m_running.load() && handle && data && length > 0)
        ZQNetSendDualtalkData(handle, data, unsigned(length));
}

void talk::levelCallback(int recordDb, int playDb, void *user)
{
    auto *self = static_cast<talk *>(user);
    if (!self->m_running.load() || !self->m_levelReports.load())
        return;
    char text[64];
    std::snprintf(text, sizeof text, "{\"record db\": %d, \"play db\": %d}", recordDb, playDb);
    self->report_text(self->m_statusCallback, self->m_user, text);
}

int talk::talkStatusCallback(int code, void *user)
{
    auto *self = static_cast<talk *>(user);
    // A talk the device refuses is closed as well: told nothing, its caller would wait for it for ever.
    if (code == kTalkClosed || code == kTalkRefused) {
        Json::Value status;
        status["status"] = "talk close";
        self->report_status(self->m_statusCallback, self->m_user, status);
    }
    return 0;
}

int talk::talkTextCallback(const char *text, void *user)
{
    auto *self = static_cast<talk *>(user);
    self->report_text(self->m_statusCallback, self->m_user, text);
    return 0;
}
