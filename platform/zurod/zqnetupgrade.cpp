#include "zqnetupgrade.h"

#include "zqnetutil.h"

#include <sys/stat.h>

namespace {
// Upgrade status codes.
constexpr int kClosed = 390;
constexpr int kDone = 391;
constexpr int kReadError = 392;
constexpr int kInvalidFile = 393;
constexpr int kPercent = 394;
constexpr int kVersionError = 395;
constexpr int kVersionSame = 397;
constexpr int kLanguageError = 398;
constexpr int kIpcState = 402;
constexpr size_t kChunk = 64 * 1024;
}  // namespace

zqnetupgrade::zqnetupgrade(std::shared_ptr<zqnetconnection> connection, const ZQNET_UPGRADE_REQUEST &r)
    : zqnetstream(std::move(connection), "upgrade", false),
      m_fileName(zqnetutil::copyText(r.fileName)),
      m_fileType(r.fileType),
      m_sleep(r.sleepTime),
      m_callback(r.statusCallback),
      m_user(r.userValue)
{
    for (int ch = 0; ch < 32; ++ch)
        if (r.channelWord & (1u << ch))
            m_channels.push_back(ch);
    for (int word = 1; word < 17; ++word)
        for (int bit = 0; bit < 32; ++bit)
            if (r.channelWordsEx[word] & (1u << bit))
                m_channels.push_back(word * 32 + bit);
}

zqnetupgrade::~zqnetupgrade()
{
    if (m_file)
        std::fclose(m_file);
}

void zqnetupgrade::status(int code, intptr_t detail)
{
    if (m_callback)
        deliver([&] { m_callback(code, detail, m_user); });
}

void zqnetupgrade::onOpening()
{
    struct stat st;
    if (::stat(m_fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        m_size = uint64_t(st.st_size);
    else
        m_readError = true;
}

std::string zqnetupgrade::openRequest()
{
    Json::Value v;
    v["type"] = m_fileType;
    Json::Value channels(Json::arrayValue);
    for (int ch : m_channels)
        channels.append(ch);
    v["channels"] = channels;
    v["sleep"] = m_sleep;
    v["size"] = Json::UInt64(m_size);
    const size_t slash = m_fileName.find_last_of("/\\");
    v["name"] = slash == std::string::npos ? m_fileName : m_fileName.substr(slash + 1);
    return zqnetutil::toJson(v);
}

void zqnetupgrade::onOpened(const std::string &)
{
    if (!m_readError)
        m_file = std::fopen(m_fileName.c_str(), "rb");
    if (!m_file) {
        status(kReadError, 0);
        m_finished = true;
    }
}

void zqnetupgrade::onRefused(int s)
{
    m_finished = true;
    status(s == zqnp::StatusInvalidFile ? kInvalidFile : kClosed, 0);
}

bool zqnetupgrade::onTurn()
{
    if (m_finished)
        return false;
    if (!m_file)
        return true;
    std::vector<uint8_t> chunk(kChunk);
    const size_t n = std::fread(chunk.data(), 1, chunk.size(), m_file);
    if (n > 0 && !send(zqnp::CmdData, 0, chunk.data(), n, false))
        return false;
    if (n < chunk.size()) {
        const bool failed = std::ferror(m_file) != 0;
        std::fclose(m_file);
        m_file = nullptr;
        if (failed) {
            status(kReadError, 0);
            m_finished = true;
            return false;
        }
        // An empty data frame marks the end of the file.
        return send(zqnp::CmdData, 0, nullptr, 0, false);
    }
    return true;
}

bool zqnetupgrade::onFrame(const zqnp::FrameHeader &h, const uint8_t *payload)
{
    if (h.command != zqnp::CmdProgress)
        return true;
    Json::Value v;
    if (!zqnetutil::parseJson(reinterpret_cast<const char *>(payload), h.payloadLength, v) || !v.isObject())
        return true;
    const int code = int(zqnetutil::jsonInt(v, "code", kPercent));
    if (code == kIpcState) {
        ZQNET_IPC_UPGRADE_STATE state{};
        state.channel = int32_t(zqnetutil::jsonInt(v, "channel"));
        state.state = uint8_t(zqnetutil::jsonInt(v, "state"));
        state.percent = uint8_t(zqnetutil::jsonInt(v, "percent"));
        status(code, reinterpret_cast<intptr_t>(&state));
    } else {
        status(code, intptr_t(zqnetutil::jsonInt(v, "percent")));
    }
    if (code == kDone || code == kInvalidFile || code == kVersionError || code == kVersionSame ||
        code == kLanguageError)
        m_finished = true;
    return !m_finished;
}

void zqnetupgrade::onEnded(End how)
{
    if (how == End::Lost && !m_finished)
        status(kClosed, 0);
    m_finished = true;
}
