#include "zqdevsimapi.h"

#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"
#include "zqdevsimapiinfo.h"
#include "zqdevsimapipassword.h"
#include "zqdevsimapitransport.h"
#include "zqdevsimapilive.h"
#include "zqdevsimapiptz.h"
#include "zqdevsimapicontrols.h"
#include "zqdevsimapioutputs.h"
#include "zqnetproto.h"

#include <openssl/evp.h>

#include <map>
#include <mutex>

namespace {

constexpr const char *kRealm = "zqdevsim";

struct route
{
    bool needsLogin;
    zqdevsimapi::handler run;
};

std::mutex &tableLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, route> &table();

std::string hashHex(const EVP_MD *md, const std::string &text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), out, &length, md, nullptr);
    return zqnp::toHex(out, length);
}

std::map<std::string, std::string> digestFields(const std::string &header)
{
    std::map<std::string, std::string> fields;
    size_t i = header.find(' ');
    while (i != std::string::npos && i < header.size()) {
        while (i < header.size() && (header[i] == ' ' || header[i] == ','))
            ++i;
        const size_t eq = header.find('=', i);
        if (eq == std::string::npos)
            break;
        const std::string name = header.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < header.size() && header[i] == '"') {
            const size_t close = header.find('"', i + 1);
            if (close == std::string::npos)
                break;
            value = header.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t comma = header.find(',', i);
            value = header.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            i = comma;
        }
        fields[name] = value;
    }
    return fields;
}

std::string wordOf(int code)
{
    for (const auto &r : zqnp::http::kLoginRefusals)
        if (r.code == code)
            return r.word;
    return "operation_failed";
}

void challenge(zqdevsimdevice &device, zqdevsimhttpresponse &response)
{
    // SHA-256 first; MD5 as well, for clients (Qt's among them) that know no other.
    for (const char *algorithm : {"SHA-256", "MD5"}) {
        std::string nonce;
        device.issueNonce(nonce);
        response.headers.emplace_back("WWW-Authenticate", std::string("Digest realm=\"") + kRealm +
                                                              "\", qop=\"auth\", algorithm=" + algorithm +
                                                              ", nonce=\"" + nonce + "\"");
    }
}

// HTTP Digest (RFC 7616, SHA-256 or MD5) of the login request; the user name when the response is right.
bool checkDigest(zqdevsimdevice &device, const zqdevsimhttprequest &request, std::string &user, bool &known)
{
    const std::string header = request.headers.count("authorization") ? request.headers.at("authorization") : "";
    if (header.compare(0, 7, "Digest ") != 0)
        return false;
    std::map<std::string, std::string> f = digestFields(header);
    user = f["username"];
    std::string password;
    known = device.passwordOf(user, password);
    const EVP_MD *md = f["algorithm"] == "MD5" ? EVP_md5() : EVP_sha256();
    // The digest's uri is the whole request target, query included.
    const bool sameTarget = f["uri"] == request.path || f["uri"] == request.path + "?" + request.query;
    if (f["realm"] != kRealm || !sameTarget || !device.nonceValid(f["nonce"]))
        return false;
    const std::string ha1 = hashHex(md, user + ":" + kRealm + ":" + password);
    const std::string ha2 = hashHex(md, request.method + ":" + f["uri"]);
    const std::string expected = f["qop"] == "auth"
                                     ? hashHex(md, ha1 + ":" + f["nonce"] + ":" + f["nc"] + ":" + f["cnonce"] + ":auth:" + ha2)
                                     : hashHex(md, ha1 + ":" + f["nonce"] + ":" + ha2);
    return known && zqnp::sameProof(expected, f["response"]);
}

void login(zqdevsimdevice &device, const zqdevsimhttprequest &request, zqdevsimhttpresponse &response)
{
    Json::Value answer;
    std::string user;
    bool known = false;
    const bool hasAuthorization = request.headers.count("authorization") != 0;
    if (!hasAuthorization) {
        response.status = 401;
        challenge(device, response);
        answer["result"] = "unauthorized";
        response.body = zqdevsimjson::write(answer);
        return;
    }
    const bool ok = checkDigest(device, request, user, known);
    const zqdevsimdevice::loginCheck check = device.beginLogin(user);
    int code = check.refusal;
    if (code == 0 && ok && zqdevsimDoubleCheckRefuses(device, user, answer)) {
        response.status = 403;
        response.body = zqdevsimjson::write(answer);
        return;
    }
    if (code == 0)
        code = device.finishLogin(user, ok);
    if (code != 0) {
        response.status = code == zqnp::LoginBadPassword ? 401 : 403;
        if (response.status == 401)
            challenge(device, response);
        answer["result"] = code == zqnp::LoginBadPassword ? "user_or_password_error" : wordOf(code);
        response.body = zqdevsimjson::write(answer);
        return;
    }
    std::string token;
    const std::string cookie = device.httpLogin(user, token);
    response.headers.emplace_back(zqnp::http::kTokenHeader, token);
    response.headers.emplace_back("Set-Cookie", std::string(zqnp::http::kCookieName) + "=" + cookie +
                                                    "; Path=/; HttpOnly" + (request.tls ? "; Secure" : ""));
    answer["result"] = "success";
    answer["data"]["username"] = user;
    response.body = zqdevsimjson::write(answer);
    device.addLog("http login user=" + user);
}

void baseRoutes()
{
    using call = zqdevsimapi::call;
    zqdevsimapi::addRoute(zqnp::http::kPathDeviceInfo, true, [](const call &c, Json::Value &data) {
        data = c.device.apiDeviceInfo();
        return std::string("success");
    });
    zqdevsimapi::addRoute(zqnp::http::kPathChannelInfo, true, [](const call &c, Json::Value &data) {
        data = c.device.apiChannelInfo();
        return std::string("success");
    });
    zqdevsimapi::addRoute(zqnp::http::kPathHeartbeat, true, [](const call &, Json::Value &) { return std::string("success"); });
    zqdevsimapi::addRoute(zqnp::http::kPathLoginRange, false, [](const call &c, Json::Value &data) {
        data["support_recover_password"] = true;
        data["recover_password_need_authentication"] = false;
        data["set_recover_password_enable"] = true;
        data["use_recover_password"] = false;
        data["password_enc"] = false;
        data["first_login_flag"] = false;
        data["set_recover_password_flag"] = false;
        data["device_type"] = c.device.config().kind == "recorder" ? "NVR" : "IPC";
        data["password"]["max_len"] = 32;
        data["password"]["min_len"] = 8;
        if (!c.device.config().cloudId.empty())
            data["cloud_id"] = c.device.config().cloudId;
        return std::string("success");
    });
    zqdevsimapi::addRoute(zqnp::http::kPathEventCheck, true, [](const call &c, Json::Value &data) {
        const auto it = c.request.cookies.find(zqnp::http::kCookieName);
        const Json::Value alarms =
            c.device.waitHttpAlarms(it == c.request.cookies.end() ? std::string() : it->second,
                                    zqnp::http::kEventCheckSeconds * 1000);
        data = Json::objectValue;
        if (alarms.isArray() && !alarms.empty())
            data["alarm_list"] = alarms;
        return std::string("success");
    });
}

std::map<std::string, route> &table()
{
    static std::map<std::string, route> *routes = new std::map<std::string, route>;
    return *routes;
}

void ensureRoutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        baseRoutes();
        zqdevsimTransportRoutes();
        zqdevsimInfoRoutes();
        zqdevsimLiveRoutes();
        zqdevsimPasswordRoutes();
        zqdevsimPtzRoutes();
        zqdevsimControlRoutes();
        // Endpoints of later pages register here.
        zqdevsimOutputRoutes();
    });
}

}  // namespace

bool zqdevsimapi::requestChannel(const call &c, std::string &key)
{
    if (!c.data["channel"].isString())
        return false;
    key = c.data["channel"].asString();
    return c.device.hasChannelKey(key);
}

void zqdevsimapi::addRoute(const std::string &path, bool needsLogin, handler h)
{
    std::lock_guard<std::mutex> lock(tableLock());
    table()[path] = route{needsLogin, std::move(h)};
}

void zqdevsimapi::dispatch(zqdevsimdevice &device, const zqdevsimhttprequest &request, zqdevsimhttpresponse &response)
{
    ensureRoutes();
    response.gbk = device.config().gbk;
    const uint64_t sequence = device.recordApiRequest(request);
    zqdevsimdevice *answering = &device;
    response.answered = [answering, sequence] { answering->apiRequestAnswered(sequence); };
    const zqdevsimhttpfault fault = device.takeHttpFault(request.path);
    response.delayMs = fault.delayMs;
    response.drop = fault.drop;
    response.silent = fault.silent;
    if (fault.drop || fault.silent)
        return;
    if (fault.status)
        response.status = fault.status;
    if (!fault.body.empty()) {
        response.contentType = fault.contentType.empty() ? "text/html;charset=UTF-8" : fault.contentType;
        response.body = fault.body;
        return;
    }
    Json::Value answer;
    if (!fault.result.empty() && fault.result != "success") {
        // A refusal: the request changed nothing and the answer carries no data.
        answer["result"] = fault.result;
        if (!fault.reason.empty())
            answer["reason"] = fault.reason;
        if (!fault.errorCode.empty())
            answer["error_code"] = fault.errorCode;
        response.body = zqdevsimjson::write(answer);
        return;
    }
    if (request.path == zqnp::http::kPathLogin) {
        login(device, request, response);
    } else if (request.path == zqnp::http::kPathLogout) {
        const auto it = request.cookies.find(zqnp::http::kCookieName);
        if (it != request.cookies.end())
            device.httpLogout(it->second);
        answer["result"] = "success";
        response.body = zqdevsimjson::write(answer);
    } else {
        route r;
        bool found;
        {
            std::lock_guard<std::mutex> lock(tableLock());
            const auto it = table().find(request.path);
            found = it != table().end();
            if (found)
                r = it->second;
        }
        std::string user;
        const auto cookie = request.cookies.find(zqnp::http::kCookieName);
        const auto token = request.headers.find("x-csrftoken");
        if (!found) {
            response.status = 404;
            answer["result"] = "not_support";
            response.body = zqdevsimjson::write(answer);
        } else if (r.needsLogin && (cookie == request.cookies.end() || token == request.headers.end() ||
                                    !device.httpSessionValid(cookie->second, token->second, &user))) {
            response.status = 401;
            challenge(device, response);
            answer["result"] = "no_permission";
            response.body = zqdevsimjson::write(answer);
        } else {
            Json::Value body;
            zqdevsimjson::parse(request.body, body);
            const Json::Value &data = body.isObject() ? body["data"] : Json::Value::nullSingleton();
            Json::Value out(Json::objectValue);
            const std::string result = r.run(call{device, request, data, user, &response}, out);
            if (response.body.empty()) {
                answer["result"] = result;
                answer["data"] = out;
                response.body = zqdevsimjson::write(answer);
            }
        }
    }
    if (fault.status)
        response.status = fault.status;
}
