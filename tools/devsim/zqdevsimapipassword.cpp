#include "zqdevsimapipassword.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include "x25519.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace {

constexpr int kPublicKeySeq = 7;
constexpr int kSaltSeq = 3;
constexpr int kSaltIterations = 1000;
const char *const kSpecial = "!@#$%^&*";

std::mutex &keyLock()
{
    static std::mutex *lock = new std::mutex;
    return *lock;
}

// One key pair per virtual device, for the life of the process.
void *deviceKey(const zqdevsimdevice &device)
{
    static std::map<const zqdevsimdevice *, void *> *keys = new std::map<const zqdevsimdevice *, void *>;
    void *&key = (*keys)[&device];
    if (!key)
        key = createX25519();
    return key;
}

std::string saltOf(const zqdevsimdevice &device)
{
    std::string salt(32, '\0');
    for (size_t i = 0; i < salt.size(); ++i)
        salt[i] = char(i * 7 + device.index());
    std::string out;
    base64_encode(nullptr, salt, out);
    return out;
}

// Empty when the password keeps the rules; else the refusal's reason.
std::string ruleBreak(const std::string &password)
{
    if (password.size() < 8 || password.size() > 32)
        return "The password length error";
    int classes = 0;
    for (const char *set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789", kSpecial})
        classes += password.find_first_of(set) != std::string::npos;
    return classes < 2 ? "The password is not conform to rules" : std::string();
}

std::string refuse(const zqdevsimapi::call &c, const std::string &reason)
{
    Json::Value answer;
    answer["result"] = "failed";
    answer["reason"] = reason;
    c.response->body = zqdevsimjson::write(answer);
    return "failed";
}

struct doubleCheck
{
    std::vector<std::string> members;
    std::string waiting;           // the user whose login waits
    std::set<std::string> admitted;  // users a second user authorised
};

std::map<const zqdevsimdevice *, doubleCheck> &doubleChecks()
{
    static auto *checks = new std::map<const zqdevsimdevice *, doubleCheck>;
    return *checks;
}


// The device's transfer keys: its x25519 public key, or the salt of its salted secrets.
std::string transKey(const zqdevsimapi::call &c, Json::Value &data)
{
    const std::string type = c.data.isObject() && c.data["type"].isArray() && !c.data["type"].empty()
                                 ? c.data["type"][0].asString()
                                 : std::string();
    Json::Value key;
    if (type == "base_x_public") {
        std::lock_guard<std::mutex> guard(keyLock());
        key["key"] = getPublicKey(deviceKey(c.device), true);
        key["seq"] = kPublicKeySeq;
    } else if (type == "base_salt") {
        key["key"] = saltOf(c.device);
        key["seq"] = kSaltSeq;
        key["iter"] = kSaltIterations;
    } else {
        return std::string("param_error");
    }
    data["Key_lists"].append(key);
    c.device.addLog("trans key " + type);
    return std::string("success");
}

std::map<std::pair<const zqdevsimdevice *, std::string>, std::string> &cameraPasswords()
{
    static auto *passwords = new std::map<std::pair<const zqdevsimdevice *, std::string>, std::string>;
    return *passwords;
}

// The camera passwords of IP channels, only sealed under the device's key; every channel is checked before any
// is changed.
std::string ipChannelSet(const zqdevsimapi::call &c, Json::Value &)
{
    if (!c.data.isObject() || c.data["operation_type"].asString() != "AddOrEditChannel" ||
        !c.data["channel_info"].isObject() || c.data["channel_info"].empty())
        return refuse(c, "The request data error");
    const Json::Value &info = c.data["channel_info"];
    std::map<std::string, std::string> changes;
    for (const std::string &key : info.getMemberNames()) {
        const bool known = c.device.hasChannelKey(key);
        const Json::Value &camera = info[key];
        if (!known || !camera.isObject())
            return refuse(c, "The channel does not exist");
        const Json::Value &sealed = camera["base_enc_password"];
        if (camera.isMember("password") || !sealed.isObject() || !sealed["seq"].isInt() ||
            sealed["seq"].asInt() != kPublicKeySeq || !sealed["peer_key"].isString() || !sealed["cipher"].isString())
            return refuse(c, "The request data error");
        std::string password;
        {
            std::lock_guard<std::mutex> guard(keyLock());
            if (!decrypt(deviceKey(c.device), sealed["peer_key"].asString(), sealed["cipher"].asString(), password))
                return refuse(c, "Authentication failed");
        }
        const std::string why = ruleBreak(password);
        if (!why.empty())
            return refuse(c, why);
        changes[key] = password;
    }
    std::lock_guard<std::mutex> guard(keyLock());
    for (const auto &change : changes) {
        cameraPasswords()[{&c.device, change.first}] = change.second;
        c.device.addLog("ipc password set " + change.first);
    }
    return std::string("success");
}

}  // namespace

bool zqdevsimIpcPassword(const zqdevsimdevice &device, const std::string &channelKey, std::string *password)
{
    std::lock_guard<std::mutex> guard(keyLock());
    const auto it = cameraPasswords().find({&device, channelKey});
    if (it == cameraPasswords().end())
        return false;
    if (password)
        *password = it->second;
    return true;
}

void zqdevsimRequireSecondUser(zqdevsimdevice &device, const std::vector<std::string> &members)
{
    std::lock_guard<std::mutex> guard(keyLock());
    if (members.empty())
        doubleChecks().erase(&device);
    else
        doubleChecks()[&device] = doubleCheck{members, std::string(), {}};
}

bool zqdevsimDoubleCheckRefuses(zqdevsimdevice &device, const std::string &user, Json::Value &answer)
{
    std::lock_guard<std::mutex> guard(keyLock());
    const auto it = doubleChecks().find(&device);
    if (it == doubleChecks().end() || it->second.admitted.count(user))
        return false;
    it->second.waiting = user;
    answer["result"] = "need_double_check";
    for (const std::string &member : it->second.members)
        answer["data"]["group_members"].append(member);
    device.addLog("login waits for a second user: " + user);
    return true;
}

void zqdevsimPasswordRoutes()
{
    using call = zqdevsimapi::call;
    zqdevsimapi::addRoute("/API/AccountRules/Get", false, [](const call &c, Json::Value &data) {
        Json::Value &rules = data["password"];
        rules["min_length"] = 8;
        rules["max_length"] = 32;
        rules["not_same_username"] = true;
        rules["character_combinations_num"] = 2;
        for (const char *name : {"ALPHA", "alpha", "digit", "special"})
            rules["character_combinations"].append(name);
        rules["deny_password"].append("12345678");
        rules["special"] = kSpecial;
        if (c.device.config().kind == "recorder")
            data["password_activation"] = Json::objectValue;
        return std::string("success");
    });
    zqdevsimapi::addRoute("/API/Login/TransKey/Get", false, transKey);
    zqdevsimapi::addRoute("/API/Maintenance/TransKey/Get", true, transKey);
    zqdevsimapi::addRoute("/API/ChannelConfig/IPChannel/Set", true, ipChannelSet);
    // The cloud account hand-over: the device's cloud transfer key, then the account's data with the device password
    // sealed under it. A wrong password is refused by "error_code", as a device does.
    zqdevsimapi::addRoute("/API/Cloud/NetworkCfg/TransKey/Get", false, [](const call &c, Json::Value &data) {
        Json::Value key;
        {
            std::lock_guard<std::mutex> guard(keyLock());
            key["key"] = getPublicKey(deviceKey(c.device), true);
        }
        key["seq"] = kPublicKeySeq;
        data["key_lists"].append(key);
        c.device.addLog("cloud trans key");
        return std::string("success");
    });
    zqdevsimapi::addRoute("/API/Cloud/NetworkCfg/NetParam/Set", false, [](const call &c, Json::Value &) {
        const Json::Value &sealed = c.data["encryption_password"];
        std::string password;
        bool opened = false;
        if (sealed.isObject() && sealed["seq"].asInt() == kPublicKeySeq) {
            std::lock_guard<std::mutex> guard(keyLock());
            opened = decrypt(deviceKey(c.device), sealed["peer_key"].asString(), sealed["cipher"].asString(), password);
        }
        std::string stored;
        if (!opened || !c.device.passwordOf("admin", stored) || stored != password) {
            Json::Value answer;
            answer["result"] = "failed";
            answer["error_code"] = "current_pwd_error";
            c.response->body = zqdevsimjson::write(answer);
            return std::string("failed");
        }
        c.device.addLog("cloud net param did=" + c.data["user_did"].asString() + " uid=" + c.data["user_uid"].asString() +
                        " host=" + c.data["cloud_host"].asString() + " port=" + c.data["cloud_port"].asString());
        return std::string("success");
    });
    zqdevsimapi::addRoute("/API/Login/DoubleCheck/Set", false, [](const call &c, Json::Value &) {
        const Json::Value &sealed = c.data.isObject() ? c.data["base_enc_password"] : Json::Value::nullSingleton();
        const std::string second = c.data.isObject() ? c.data["user_name"].asString() : std::string();
        if (!sealed.isObject() || sealed["seq"].asInt() != kPublicKeySeq)
            return refuse(c, "The request data error");
        std::string typed, stored;
        const bool known = c.device.passwordOf(second, stored);
        std::lock_guard<std::mutex> guard(keyLock());
        const auto it = doubleChecks().find(&c.device);
        if (it == doubleChecks().end() || it->second.waiting.empty())
            return refuse(c, "No login waits for a second user");
        const std::vector<std::string> &members = it->second.members;
        if (!decrypt(deviceKey(c.device), sealed["peer_key"].asString(), sealed["cipher"].asString(), typed) ||
            !known || typed != stored || second == it->second.waiting ||
            std::find(members.begin(), members.end(), second) == members.end())
            return refuse(c, "Authentication failed");
        it->second.admitted.insert(it->second.waiting);
        c.device.addLog("second user " + second + " authorised " + it->second.waiting);
        return std::string("success");
    });
    zqdevsimapi::addRoute("/API/FirstLogin/Password/Set", false, [](const call &c, Json::Value &) {
        if (!c.data.isObject())
            return refuse(c, "The request data error");
        std::string password;
        if (c.data.isMember("base_enc_password")) {
            const Json::Value &sealed = c.data["base_enc_password"];
            if (sealed["seq"].asInt() != kPublicKeySeq)
                return refuse(c, "The request data error");
            std::lock_guard<std::mutex> guard(keyLock());
            if (!decrypt(deviceKey(c.device), sealed["peer_key"].asString(), sealed["cipher"].asString(), password))
                return refuse(c, "Authentication failed");
        } else {
            password = c.data["password"].asString();
            if (password != c.data["confirm_password"].asString())
                return refuse(c, "The request data error");
        }
        const std::string why = ruleBreak(password);
        if (!why.empty())
            return refuse(c, why);
        zqdevsimuser admin;
        admin.password = password;
        c.device.setUser(admin);
        c.device.addLog(std::string("first password set ") + (c.data.isMember("base_enc_password") ? "sealed" : "plain") +
                        (c.data.isMember("activation_pwd") ? " with camera password" : ""));
        return std::string("success");
    });
}
