#include "upgrade.h"

#include "wrapper_device.h"
#include "wrapper_json.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kPercentCode = 394;
constexpr int kIpcStateCode = 402;
constexpr int kChannelsPerWord = 32;
constexpr int kIpcFennox = 4;
constexpr int kIpcOthers = 5;
// A channel number has at most this many digits: enough for the last channel, short of any overflow.
constexpr size_t kMaxChannelDigits = 3;

const char *statusText(int code)
{
    switch (code) {
    case 390: return "upgrade close";
    case 391: return "upgrade ok";
    case 392: return "read file error";
    case 393: return "invalid file";
    case kPercentCode: return "percent";
    case 395: return "version error";
    case 396: return "upgrading";
    case 397: return "version same";
    case 398: return "language error";
    case 399: return "user interface";
    case 764: return "write flash progress";
    default: return "unknown error";
    }
}

const char *ipcStateText(uint8_t state)
{
    switch (state) {
    case 0: return "ipc upgrade percent";
    case 1: return "ipc upgrade success";
    case 254: return "ipc upgrade error";
    case 255: return "ipc upgrade fail";
    default: return "ipc upgrade unknown error";
    }
}

}  // namespace

int upgrade_file_type(const std::string &fileType)
{
    if (fileType == "normal")
        return 3;
    if (fileType == "fennox ipc")
        return kIpcFennox;
    if (fileType == "tn ipc" || fileType == "vendrik ipc")
        return kIpcOthers;
    if (fileType == "98c")
        return 6;
    if (fileType == "srp6")
        return 7;
    return 0;
}

bool upgrade_channel_bits(const std::string &list, int channelCount, ZQNET_UPGRADE_REQUEST &block)
{
    const int last = channelCount > 0 ? std::min(channelCount - 1, upgrade::kMaxChannel) : upgrade::kMaxChannel;
    size_t at = 0;
    bool any = false;
    while (at <= list.size()) {
        const size_t end = std::min(list.find(' ', at), list.size());
        const std::string number = list.substr(at, end - at);
        at = end + 1;
        // Blanks at the ends or doubled ones leave empty entries, which name nothing.
        if (number.empty())
            continue;
        if (number.size() > kMaxChannelDigits || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int channel = std::stoi(number);
        if (channel > last)
            return false;
        if (channel < kChannelsPerWord)
            block.channelWord |= 1u << channel;
        else
            block.channelWordsEx[channel / kChannelsPerWord] |= 1u << (channel % kChannelsPerWord);
        any = true;
    }
    return any;
}

Json::Value upgrade_status_of(int code, intptr_t detail)
{
    Json::Value status;
    if (code != kIpcStateCode) {
        status["status"] = statusText(code);
        if (code == kPercentCode)
            status["percent"] = Json::Int64(detail);
        return status;
    }
    const auto *camera = reinterpret_cast<const ZQNET_IPC_UPGRADE_STATE *>(detail);
    if (!camera) {
        status["status"] = "ipc upgrade unknown error";
        return status;
    }
    status["status"] = ipcStateText(camera->state);
    if (camera->state == 0)
        status["percent"] = int(camera->percent);
    status["channel"] = camera->channel;
    return status;
}

upgrade::upgrade(wrapper_device *device)
    : handle_session(device, kind_upgrade, "upgrade", ZQNetStopRemoteUpgrade),
      m_connection(device ? device->connection() : 0)
{
}

void *own_start_upgrade(void *device, const char *json, sdkwrapper_upgrade_callback callback, void *user)
{
    wrapper_device *owner = wrapper_device::of(device);
    if (!owner)
        return nullptr;
    auto *session = new upgrade(owner);
    return finish_make(session, session->start(json, callback, user));
}

int upgrade::start(const char *json, sdkwrapper_upgrade_callback callback, void *user)
{
    begin_start();
    Json::Value root;
    const bool parsed = wrapper_json::parseObject(json, root);
    wrapper_json::reader r(root);
    const std::string fileName = r.text("file name");
    const std::string fileType = r.text("file type");
    const std::string channels = r.text("channel");
    const int64_t sleepTime = r.integer("sleep time");
    if (!parsed || !r.ok() || sleepTime < std::numeric_limits<int32_t>::min() ||
        sleepTime > std::numeric_limits<int32_t>::max()) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_callback = callback;
    m_user = user;
    const int type = upgrade_file_type(fileType);
    if (!type)
        return SDKWRAPPER_FAILED;

    ZQNET_UPGRADE_REQUEST block;
    std::memset(&block, 0, sizeof block);
    if (type == kIpcFennox || type == kIpcOthers) {
        if (channels.empty() || channels == "all")
            return kNoChannels;
        if (!upgrade_channel_bits(channels, device() ? device()->channel_count() : 0, block))
            return SDKWRAPPER_FAILED;
    }
    block.fileName = fileName.c_str();
    block.statusCallback = upgradeStatusCallback;
    block.userValue = this;
    block.fileType = type;
    block.sleepTime = int32_t(sleepTime);
    return open([&] { return ZQNetStartRemoteUpgradeEx(m_connection, &block); }) ? SDKWRAPPER_OK
                                                                                  : SDKWRAPPER_FAILED;
}

int upgrade::upgradeStatusCallback(int code, intptr_t detail, void *user)
{
    auto *self = static_cast<upgrade *>(user);
    const std::string text = wrapper_json::styled(upgrade_status_of(code, detail));
    self->report_call([&] {
        if (self->m_callback)
            self->m_callback(text.c_str(), nullptr, self->m_user);
    });
    return 0;
}
