#pragma once

// The device protocol of our own device family, as the network library and the virtual device both speak it.
// Nothing else is shared between the two: every byte either side puts on the wire is described here, the media
// frame in zqmediaframe.h.
//
// Transport: TCP (LAN search and network change: UDP datagrams carrying one frame each). Every message is a
// frame: a fixed 24-byte little-endian header followed by its payload. The payload is JSON (UTF-8, flag
// FlagJson) or binary (media frames, firmware bytes, fixed records). Integers on the wire are little-endian.
//
// Connections. The client speaks first. A control connection logs in:
//   client  Hello     {"version":1,"purpose":"control","user":u,"cnonce":hex}
//   device  Challenge {"nonce":hex,"salt":hex,"iterations":n}            (or status = refusal code)
//   client  Login     {"user":u,"proof":hex}
//   device  Login answer, status 0 {"session":id,"proof":hex}              (or status = refusal code)
// key = PBKDF2-HMAC-SHA256(password, salt, iterations), proof = HMAC-SHA256(key, "zqnp-login"|nonce|cnonce|user);
// the device proves it knows the password too (deviceProof). The password itself never crosses the wire.
// Both sides derive the session key; every further connection of the session (streams, searches, downloads,
// talk, upgrade, reports) attaches with it:
//   client  Hello     {"version":1,"purpose":"attach","session":id,"cnonce":hex}
//   device  Challenge {"nonce":hex}
//   client  Attach    {"proof":hex}    proof = HMAC-SHA256(sessionKey, "zqnp-attach"|nonce|cnonce|session)
//   device  Attach answer, status 0
//   client  Open...   request JSON; device answers status 0 and then streams its frames on this connection.
// Closing the control connection ends the session and every connection attached to it.
//
// Refusal codes of the login answers are the login status codes of the network library (see LoginRefusal).

#include "zqmediaframe.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace zqnp {

constexpr uint32_t kFrameMagic = 0x504E515A;  // "ZQNP" in byte order
constexpr uint32_t kProtocolVersion = 1;
constexpr size_t kHeaderSize = 24;
constexpr uint32_t kMaxPayload = 16u * 1024u * 1024u;
constexpr int kPbkdf2Iterations = 10000;
constexpr size_t kNonceBytes = 16;
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;

// Default UDP port of the LAN search and network change.
constexpr uint16_t kSearchPort = 34569;

enum Flag : uint16_t {
    FlagJson = 0x1,    // payload is a JSON text
    FlagAnswer = 0x2,  // answer to the request with the same request id
};

enum Command : uint16_t {
    // Any connection, first exchange.
    CmdHello = 1,
    CmdChallenge = 2,
    CmdLogin = 3,
    CmdAttach = 4,
    CmdKeepAlive = 5,

    // Control connection requests (answers carry FlagAnswer and the request id).
    CmdDeviceInfo = 16,       // answer {"info":{record keys of the device information block},"http":{...}}
    CmdSimpleCmd = 17,        // {"main":n,"sub":n,"data":base64}; no answer, effects come back as messages
    CmdTemporaryParam = 18,   // {"message":n,"channel":n,"flags":n,"data":base64}; answer binary
    CmdQueryParam = 19,       // {"message":n,"data":text,"flag":n}; answer: the device's answer bytes
    CmdSetParam = 20,         // same as CmdQueryParam
    CmdPtz = 21,              // binary: int32 operation, then the 44-byte PTZ record; answer status Ok/Refused
    CmdCapture = 22,          // {"channel":n}; answer: JPEG bytes
    CmdMessage = 23,          // device event: status = message number, payload raw (JSON flag when text)

    // Attached connections: what the connection is for; answer status 0 or an error, then its frames.
    CmdOpenPreview = 32,      // {"channel","stream","auto connect","request"}
    CmdOpenPlayback = 33,     // {"channel","record type","begin","end","stream","mode","mode restart",...}
    CmdOpenSearchDay = 34,    // {"channel","record type","stream","begin","end","count",...}
    CmdOpenSearchMonth = 35,  // {"channels":[...],"record type","stream","begin","end"}
    CmdOpenDownload = 36,     // {"by":"file"|"time","channel","stream","begin","end","record type","record id"};
                              // answer {"size":bytes of the recording's media frames}, then those frames
    CmdOpenTalk = 37,         // {"channel","two way","full duplex","analogue","speaker"}
    CmdOpenUpgrade = 38,      // {"type","channels":[...],"sleep","size","name"}
    CmdOpenAlarmReport = 39,  // AI reports of the device
    CmdOpenAlarmParam = 40,   // parameter channel of the AI functions

    // Frames on attached connections.
    CmdMedia = 48,         // binary: one media frame (zqmediaframe.h)
    CmdStreamStatus = 49,  // status = StreamEvent
    CmdStreamEnd = 50,     // the device has nothing more on this connection
    CmdData = 51,          // upgrade: firmware bytes (client to device)
    CmdProgress = 52,      // {"percent":n} or an upgrade state {"code":n,"channel":n,"state":n,"percent":n}
    CmdReport = 53,        // binary: byte 0 report type, byte 1 version, then the report data
    CmdParamJson = 54,     // JSON text, both ways on the AI parameter channel
    CmdRecords = 55,       // JSON {"records":[...]} one batch of search results
    CmdFlow = 56,          // client to device: {"hold":bool} or {"speed mode":n}
    CmdText = 57,          // JSON text the device wants shown as it is

    // UDP.
    CmdSearchProbe = 64,     // {"oem":n}
    CmdSearchAnswer = 65,    // {result keys of the LAN search record}
    CmdNetCfgChallenge = 66, // {"mac":text,"user":text} -> {"nonce":hex,"salt":hex,"iterations":n}
    CmdNetCfgSet = 67,       // {"mac","user","nonce","settings":{...},"proof":hex}; answer status

    // Forwarder (the P2P relay): the first frame on a connection to it; after an Ok answer the connection
    // carries the bytes of the device connection unchanged.
    CmdFwdConnect = 80,  // {"id":p2p id,"port":n (0 = media port)}; answer {"port":device port}
    CmdFwdPing = 81,     // answer status Ok
};

// Frame header statuses (0 and negative; positive values are login refusals or message numbers).
enum Status : int32_t {
    StatusOk = 0,
    StatusFailed = -1,
    StatusBadRequest = -2,
    StatusNoAuthority = -3,
    StatusNoData = -4,
    StatusMaxStreams = -5,
    StatusNotSupported = -6,
    StatusUnauthenticated = -7,
    StatusRefused = -8,
    StatusNoFile = -9,
    StatusStorageError = -10,
    StatusHddFormatting = -11,
    StatusHddModified = -12,
    StatusNoBandwidth = -13,
    StatusDevicePlayback = -14,
    StatusInvalidFile = -15,
    StatusVersionError = -16,
    StatusVersionSame = -17,
    StatusLanguageError = -18,
    StatusUnknownDevice = -19,
    StatusBusy = -20,
};

// Login refusals (status of Challenge and Login answers), equal to the library's login status codes.
enum LoginRefusal : int32_t {
    LoginUserLogined = 102,
    LoginBadPassword = 103,
    LoginBadUser = 104,
    LoginNoRight = 106,
    LoginIpFilter = 107,
    LoginMaxUser = 108,
    LoginUserDisabled = 110,
    LoginForceChangePassword = 111,
    LoginForceCloseBrowser = 112,
    LoginForbiddenIp = 113,
    LoginBlocked = 153,
    LoginBlackIp = 162,
    LoginDeviceReboot = 163,
    LoginNeedDoubleCheck = 164,
};

// CmdStreamStatus events.
enum StreamEvent : int32_t {
    EventStarted = 1,
    EventNoData = 2,
    EventRecordIFrameEnd = 3,
    EventDeviceLost = 4,
    EventHddFormat = 5,
    EventModifyHdd = 6,
};

// Device messages (CmdMessage status) that the device sends by itself.
enum Message : int32_t {
    MsgVLossAlarm = 189,
    MsgDevStatReport = 190,
    MsgAlarmJsonInfo = 287,
    MsgAlarmStatus = 610,
    MsgRemoteCHStatusReq = 611,
    MsgDeviceReboot = 163,
};

struct FrameHeader
{
    uint32_t magic = kFrameMagic;
    uint16_t command = 0;
    uint16_t flags = 0;
    uint32_t requestId = 0;
    uint32_t streamId = 0;
    int32_t status = 0;
    uint32_t payloadLength = 0;
};

enum class DecodeResult { Ok, NeedMore, BadMagic, TooLarge };

inline void putU16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void putU32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void putU64(uint8_t *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t getU16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t getU32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t getU64(const uint8_t *p) { return uint64_t(getU32(p)) | (uint64_t(getU32(p + 4)) << 32); }

inline void encodeHeader(const FrameHeader &h, uint8_t out[kHeaderSize])
{
    putU32(out, h.magic);
    putU16(out + 4, h.command);
    putU16(out + 6, h.flags);
    putU32(out + 8, h.requestId);
    putU32(out + 12, h.streamId);
    putU32(out + 16, uint32_t(h.status));
    putU32(out + 20, h.payloadLength);
}

// Reads a header from the first bytes of a buffer; a length above kMaxPayload is refused before anything
// is allocated for it.
inline DecodeResult decodeHeader(const uint8_t *data, size_t size, FrameHeader &h)
{
    if (size < kHeaderSize)
        return DecodeResult::NeedMore;
    h.magic = getU32(data);
    if (h.magic != kFrameMagic)
        return DecodeResult::BadMagic;
    h.command = getU16(data + 4);
    h.flags = getU16(data + 6);
    h.requestId = getU32(data + 8);
    h.streamId = getU32(data + 12);
    h.status = int32_t(getU32(data + 16));
    h.payloadLength = getU32(data + 20);
    if (h.payloadLength > kMaxPayload)
        return DecodeResult::TooLarge;
    return DecodeResult::Ok;
}

// A whole frame as bytes: header then payload.
inline std::vector<uint8_t> encodeFrame(FrameHeader h, const void *payload, size_t length)
{
    h.payloadLength = uint32_t(length);
    std::vector<uint8_t> out(kHeaderSize + length);
    encodeHeader(h, out.data());
    if (length)
        std::memcpy(out.data() + kHeaderSize, payload, length);
    return out;
}

// ---- Media frames -----------------------------------------------------------------------------------------
// CmdMedia carries one media frame exactly as zqmediaframe.h lays it out (header, then payload): the form in
// which the network library hands frames on and the player takes them. Talk audio the client sends bare goes
// in a frame of kind FrameAudio with codec CodecNone.

// ---- Credentials ------------------------------------------------------------------------------------------

inline std::string toHex(const uint8_t *data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

inline bool fromHex(const std::string &text, std::vector<uint8_t> &out)
{
    if (text.size() % 2)
        return false;
    out.resize(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[2 * i + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            v = v * 16 + d;
        }
        out[i] = uint8_t(v);
    }
    return true;
}

// The password key both sides compute; the device may keep only this key instead of the password.
inline std::vector<uint8_t> passwordKey(const std::string &password, const std::vector<uint8_t> &salt, int iterations)
{
    std::vector<uint8_t> key(kKeyBytes);
    if (iterations < 1 || iterations > 1000000 ||
        PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                          EVP_sha256(), int(key.size()), key.data()) != 1)
        key.assign(kKeyBytes, 0);
    return key;
}

inline std::string hmacHex(const std::vector<uint8_t> &key, const std::string &label,
                           std::initializer_list<std::string> parts)
{
    std::string message = label;
    for (const std::string &p : parts) {
        message.push_back('|');
        message += p;
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char *>(message.data()),
         message.size(), mac, &macLength);
    return toHex(mac, macLength);
}

inline std::string loginProof(const std::vector<uint8_t> &key, const std::string &nonce, const std::string &cnonce,
                              const std::string &user)
{
    return hmacHex(key, "zqnp-login", {nonce, cnonce, user});
}

inline std::string deviceProof(const std::vector<uint8_t> &key, const std::string &nonce, const std::string &cnonce)
{
    return hmacHex(key, "zqnp-device", {nonce, cnonce});
}

inline std::vector<uint8_t> sessionKey(const std::vector<uint8_t> &key, const std::string &nonce,
                                       const std::string &cnonce)
{
    std::vector<uint8_t> out;
    fromHex(hmacHex(key, "zqnp-session", {nonce, cnonce}), out);
    return out;
}

inline std::string attachProof(const std::vector<uint8_t> &sessionKey, const std::string &nonce,
                               const std::string &cnonce, const std::string &session)
{
    return hmacHex(sessionKey, "zqnp-attach", {nonce, cnonce, session});
}

// Network change of a found device: proves the administrator password over the settings text.
inline std::string netCfgProof(const std::vector<uint8_t> &key, const std::string &nonce, const std::string &mac,
                               const std::string &settings)
{
    return hmacHex(key, "zqnp-netcfg", {nonce, mac, settings});
}

// Comparison of two proofs whose time does not depend on where they differ.
inline bool sameProof(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= uint8_t(a[i] ^ b[i]);
    return diff == 0;
}

// ---- Device messages with fixed layouts -------------------------------------------------------------------
// CmdMessage payloads that the client receives unchanged (little-endian).

// 189: change masks and state bits of the channels.
namespace vloss {
constexpr size_t kSize = 616;
constexpr size_t kChangeMask0 = 0;   // channels 0 to 31
constexpr size_t kState0 = 4;
constexpr size_t kChangeMasks = 28;  // 8 words, channels 32 and up, 32 a word
constexpr size_t kStates = 60;
}  // namespace vloss

// 190: a channel and its connection status code (2 connected); the long form when the device reports
// "GetAlarmChns".
namespace devstat {
constexpr size_t kShortSize = 36;
constexpr size_t kLongSize = 616;
constexpr size_t kChannel = 0;
constexpr size_t kStatus = 4;
}  // namespace devstat

// 611: one record per channel, back to back; each starts with its own size.
namespace chnstatus {
constexpr size_t kSize = 312;
constexpr size_t kRecordSize = 0;
constexpr size_t kDevType = 8;
constexpr size_t kName = 16;  // 20 bytes
constexpr size_t kState = 36;
constexpr size_t kRecState = 37;
constexpr size_t kCurRecType = 38;
constexpr size_t kMdState = 39;
constexpr size_t kIoState = 40;
constexpr size_t kVLossState = 41;
constexpr size_t kHddState = 42;
constexpr size_t kMdSchedule = 43;
constexpr size_t kAlarmSchedule = 44;
constexpr size_t kChannelNum = 45;
constexpr size_t kIpcDevTypeFlag = 46;
constexpr size_t kProtocolType = 48;
constexpr size_t kAbilities = 52;
constexpr size_t kNameEx = 56;  // 128 bytes
constexpr size_t kChnMode = 184;
constexpr size_t kWirelessIpcType = 185;
constexpr size_t kAbilitiesEx = 192;
constexpr size_t kAbilitiesArr = 196;  // 8 words
}  // namespace chnstatus

// CmdReport of type 0: a face and object snapshot report.
namespace facereport {
constexpr size_t kHeaderLength = 0;   // u32: offset of the first record
constexpr size_t kRecordCount = 4;    // i32
constexpr size_t kVersion = 8;        // u16
constexpr size_t kSharedBackground = 10;
constexpr size_t kReportHeaderSize = 12;
// Item header (112 bytes in version 5).
constexpr size_t kItemHeaderLength = 0;
constexpr size_t kItemChannel = 4;
constexpr size_t kItemPicture1 = 8;
constexpr size_t kItemPicture2 = 12;
constexpr size_t kItemSnapId = 16;
constexpr size_t kItemStart = 36;  // u16 year - 2000, then month, day, hour, minute, second
constexpr size_t kItemEnd = 44;
constexpr size_t kItemKind = 54;
constexpr size_t kItemScore = 56;
constexpr size_t kItemQualifier = 57;
constexpr size_t kItemFeature = 64;
constexpr size_t kItemBackground = 68;
constexpr size_t kItemAge = 72;  // floats: age, beauty (76), race (92), expression (96), gender (100),
                                 // glass type (104), mouth mask (108)
constexpr size_t kItemHeaderSize = 112;
}  // namespace facereport

// ---- HTTP form of the login -------------------------------------------------------------------------------
// Devices on the JSON-over-HTTP(S) API log in with HTTP Digest authentication (RFC 7616, SHA-256) on kPathLogin;
// the answer carries the token in the header kTokenHeader and the session cookie. Every later request sends
// both. Bodies are {"version":"1.0","data":{...}}; answers carry "result" ("success" or an error word) and
// "data". kPathEventCheck is a long poll that answers when the device has alarm information.
namespace http {
constexpr const char *kPathLogin = "/API/Web/Login";
constexpr const char *kPathLogout = "/API/Web/Logout";
constexpr const char *kPathHeartbeat = "/API/Login/Heartbeat";
constexpr const char *kPathDeviceInfo = "/API/Login/DeviceInfo/Get";
constexpr const char *kPathChannelInfo = "/API/Login/ChannelInfo/Get";
constexpr const char *kPathLoginRange = "/API/Login/Range";
constexpr const char *kPathEventCheck = "/API/Event/Check";
constexpr const char *kTokenHeader = "X-csrftoken";
constexpr const char *kCookieName = "session";
constexpr int kEventCheckSeconds = 20;

struct LoginRefusal
{
    int code;          // login status code of the network library
    const char *word;  // "result" of the login answer
};

// Refusals of the login request, by the device's answer word.
constexpr LoginRefusal kLoginRefusals[] = {
    {103, "user_or_password_error"}, {106, "no_permission"},        {107, "ip_filter"},
    {108, "max_user"},               {110, "user_disabled"},        {111, "force_change_password"},
    {113, "forbidden_ip"},           {153, "login_failed_or_block"}, {154, "first_login"},
    {155, "illegal_param"},          {158, "api_version_error"},    {159, "have_login"},
    {160, "disable_media_in_auto_mode"}, {162, "black_ip"},         {163, "device_reboot"},
    {164, "need_double_check"},
};
}  // namespace http

}  // namespace zqnp
