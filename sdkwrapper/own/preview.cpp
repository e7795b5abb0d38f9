#include "preview.h"

#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_log.h"

#include <cstring>
#include <limits>

namespace {

constexpr int kCushionMinimum = 1;
constexpr int kCushionMaximum = 200;
constexpr int kZeroChannelStream = 4;

const char *streamStatusText(int code)
{
    switch (code) {
    case 201: return "start open stream";
    case 202: return "open stream success";
    case 203: return "open stream failed";
    case 204: return "preivew closed";
    case 208: return "max preivew number";
    case 209: return "network frame arrieved";
    case 306: return "device playback";
    case 308: return "not enough bandwidth";
    case 309: return "no authority";
    case 323: return "preview active failed";
    case 326: return "4k frame";
    default: return "";
    }
}

}  // namespace

int preview_stream_code(const std::string &streamType)
{
    if (streamType == "sub stream")
        return 1;
    if (streamType == "mobile stream")
        return 2;
    if (streamType == "zero stream" || streamType == "zero channel stream")
        return kZeroChannelStream;
    if (streamType == "fourth stream")
        return 6;
    return 0;
}

preview::preview(wrapper_device *device) : wrapper_play_session(device, kind_preview, "preview") {}

preview::~preview() { preview::stop(); }

void *preview::create(const sdkwrapper_preview_request *request)
{
    wrapper_device *device = request ? wrapper_device::of(request->device) : nullptr;
    if (!device)
        return nullptr;
    auto *session = new preview(device);
    return finish_make(session, session->start(*request));
}

int preview::start(const sdkwrapper_preview_request &request)
{
    begin_start();
    Json::Value root;
    const bool parsed = wrapper_json::parseObject(request.json, root);
    wrapper_json::reader r(root);
    const bool autoConnect = r.boolean("auto connect");
    const int streamCode = preview_stream_code(r.text("stream type"));
    if (!read_common(r) || !parsed) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    // The zero channel stream has a number of its own.
    if (streamCode != kZeroChannelStream && !channel_known())
        return SDKWRAPPER_FAILED;
    set_log_channel(m_channel);
    void *player = make_player(ZQPLAY_KIND_LIVE, playerMessageCallback, request.pictureCallback ? nullptr : request.window,
                               request.statusCallback, request.frameFilter, request.drawCallback, request.zoomCallback,
                               request.playerCallbacks, request.user);
    if (!player)
        return SDKWRAPPER_FAILED;
    ZQPlaySetCushionRange(player, kCushionMinimum, kCushionMaximum);
    ZQPlayPictureRecord picture;
    std::memset(&picture, 0, sizeof picture);
    bool pictures = false;
    if (request.pictureCallback) {
        picture.callback = reinterpret_cast<ZQPlayPictureCallback>(request.pictureCallback);
        picture.user = request.user;
        pictures = true;
    }
    if (request.bufferPictureCallback && request.bufferPictureValue) {
        picture.bufferCallback = reinterpret_cast<ZQPlayPictureCallback>(request.bufferPictureCallback);
        picture.bufferValue = request.bufferPictureValue;
        pictures = true;
    }
    if (pictures)
        ZQPlayRegisterPictureCallback(player, &picture);
    ZQPlayStartPlay(player);

    m_requestText = request.json;
    std::memset(&m_request, 0, sizeof m_request);
    m_request.channel = m_channel;
    m_request.streamCode = uint8_t(streamCode);
    m_request.autoConnect = autoConnect ? 1 : 0;
    m_request.frameCallback = frameCallback;
    m_request.userValue = this;
    m_request.statusCallback = streamStatusCallback;
    m_request.textCallback = textCallback;
    m_request.requestText = m_requestText.c_str();
    // Running before the stream opens: its first frames and statuses may come before the start returns.
    m_running = true;
    const ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_connection, &m_request);
    m_stream = stream;
    if (!stream)
        m_running = false;
    log_result("start", stream != 0);
    return stream ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int preview::stop()
{
    if (!m_running.load() && !m_stream.load() && !m_playHandle.load())
        return SDKWRAPPER_OK;
    m_running = false;
    quiesce_reports();
    // The network side first: once its stop returns no frame reaches the player.
    ZQNET_HANDLE stream = m_stream.exchange(0);
    if (stream)
        ZQNetStopPreview(m_connection, &stream);
    release_player();
    m_statusCallback = nullptr;
    m_zoomCallback = nullptr;
    m_frameFilter = nullptr;
    m_user = nullptr;
    m_frames.clear();
    m_cachedDecodedFrame = 0;
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

int preview::switch_stream(const char *json)
{
    int code = 0;
    const int wanted = wanted_stream(json, preview_stream_code, m_request.streamCode, code);
    if (wanted != 1)
        return wanted;
    void *player = m_playHandle.load();
    m_request.streamCode = uint8_t(code);
    ZQNET_HANDLE old = m_stream.exchange(0);
    ZQNetStopPreview(m_connection, &old);
    restart_player_input(player);
    const ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_connection, &m_request);
    m_stream = stream;
    return stream ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int preview::frameCallback(const unsigned char *frame, unsigned int length, void *user, void *extra)
{
    auto *self = static_cast<preview *>(user);
    if (!self || !self->m_running.load(std::memory_order_relaxed))
        return 0;
    void *player = self->m_playHandle.load(std::memory_order_relaxed);
    if (!player)
        return 0;
    if (self->m_frameFilter && self->m_frameFilter(frame, length, self->m_user, extra) != 1)
        return 1;
    ZQPlayInputNetFrame(player, frame, int(length));
    return 1;
}

int preview::streamStatusCallback(int code, void *user)
{
    static_cast<preview *>(user)->report_word(streamStatusText(code));
    return 0;
}

void preview::playerMessageCallback(int code, void *user, long long, long long)
{
    static_cast<preview *>(user)->report_word(player_message_text(code, false));
}
