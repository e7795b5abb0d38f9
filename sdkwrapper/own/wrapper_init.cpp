#include "wrapper_identity.h"
#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_own.h"
#include "zqnet.h"
#include "zqplay.h"

#include <cstring>

namespace {

constexpr uint64_t kPortLimit = 65535;

// A server address keeps a terminating NUL in its field; a longer one is not a server we can reach.
bool putServer(const std::string &address, char *field, size_t width)
{
    if (address.empty() || address.size() >= width)
        return false;
    std::memcpy(field, address.c_str(), address.size() + 1);
    return true;
}

// The first of the two router keys that exists decides, even when it holds no text.
std::string routerText(const Json::Value &root)
{
    for (const char *key : {"zq iot router", "tn iot router"})
        if (root.isMember(key))
            return root[key].isString() ? root[key].asString() : std::string();
    return std::string();
}

}  // namespace

bool build_p2p_server_info(const Json::Value &root, p2p_server_texts &texts, ZQNET_P2P_SERVER_INFO &info)
{
    wrapper_json::reader r(root);
    texts.dllPath = r.text("windows dll path");
    const std::string mainAddress = r.text("tq main server addr");
    const std::string oemType = r.text("oem type");
    const std::string region = r.text("region");
    const int64_t mainPort = r.integer("tq main server port");
    const bool partnerOff = r.boolean("disable_zorv_p2p_mode");
    texts.router = routerText(root);
    if (root.isMember("zq iot router v1")) {
        const Json::Value &v = root["zq iot router v1"];
        texts.routerV1 = v.isString() ? v.asString() : wrapper_json::compact(v);
    }
    if (root.isMember("cache_directory") && root["cache_directory"].isString())
        texts.cache = root["cache_directory"].asString();

    std::memset(&info, 0, sizeof info);
    bool changed = false;
    if (mainPort != 0 && putServer(mainAddress, info.mainServerAddr, sizeof info.mainServerAddr)) {
        info.mainServerPort = int32_t(mainPort);
        const std::string subAddress = r.text("tq sub server addr");
        const int64_t subPort = r.integer("tq sub server port");
        if (subPort != 0 && putServer(subAddress, info.subServerAddr, sizeof info.subServerAddr))
            info.subServerPort = int32_t(subPort);
        changed = true;
    }
    if (const uint8_t customer = wrapper_identity::p2p_customer_byte(oemType)) {
        info.customer = customer;
        changed = true;
    }
    if (region == "region_us") {
        info.region = 1;
        changed = true;
    }
    if (partnerOff) {
        info.partnerP2pDisabled = 1;
        changed = true;
    }
    const std::pair<const std::string *, const char **> pointed[] = {{&texts.router, &info.iotRouter},
                                                                     {&texts.routerV1, &info.iotRouterV1},
                                                                     {&texts.cache, &info.cacheDirectory},
                                                                     {&texts.dllPath, &info.dllPath}};
    for (const auto &t : pointed)
        if (!t.first->empty()) {
            *t.second = t.first->c_str();
            changed = true;
        }
    if (r.has("port")) {
        const uint64_t port = r.unsignedInteger("port", kPortLimit);
        if (port < kPortLimit) {
            info.localPort = int32_t(port);
            changed = true;
        }
    }
    return changed;
}

int own_sdk_init(const char *json)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return -3;
    wrapper_json::reader r(root);
    if (r.has("max hardware decode num"))
        ZQPlaySetMaxHardwareDecodeNumber(int(r.integer("max hardware decode num")));
    if (r.has("enable hw render")) {
        ZQPlayInfo info;
        std::memset(&info, 0, sizeof info);
        info.enableHardwareRender = r.boolean("enable hw render") ? 1 : 0;
        ZQPlayRegisterPlayInfo(&info);
    }
    p2p_server_texts texts;
    ZQNET_P2P_SERVER_INFO info;
    if (build_p2p_server_info(root, texts, info))
        ZQNetInitP2PServerInfo(&info);
    if (!texts.cache.empty()) {
        ZQPlayMoreInfo more;
        std::memset(&more, 0, sizeof more);
        more.cacheDirectory = texts.cache.c_str();
        ZQPlayInitMoreInfo(&more);
    }
    device_log_open_from(device_log_program_folder());
    return 0;
}
