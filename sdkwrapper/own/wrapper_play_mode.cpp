#include "wrapper_play_mode.h"

#include "sdkwrapper.h"
#include "wrapper_json.h"

#include <map>

namespace wrapper_play_mode {
namespace {

constexpr int kFirstReverse = 50;

const std::map<std::string, int> kModes = {
    {"normal", 1},           {"pause", 3},           {"single frame", 48},    {"16 times slower", 7},
    {"8 times slower", 6},   {"4 times slower", 5},  {"2 times slower", 4},   {"2 times faster", 16},
    {"4 times faster", 17},  {"8 times faster", 18}, {"16 times faster", 19}, {"1 times reverse", 50},
    {"2 times reverse", 51}, {"4 times reverse", 52}, {"8 times reverse", 53}, {"16 times reverse", 54}};

}  // namespace

int of(const std::string &operation, bool reverse)
{
    const auto found = kModes.find(operation);
    if (found == kModes.end() || (!reverse && found->second >= kFirstReverse))
        return SDKWRAPPER_FAILED;
    return found->second;
}

int read(const char *json, int &mode)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return SDKWRAPPER_BAD_JSON;
    wrapper_json::reader r(root);
    const std::string operation = r.text("operation type");
    if (!r.ok())
        return SDKWRAPPER_BAD_JSON;
    mode = of(operation, false);
    return mode < 0 ? SDKWRAPPER_FAILED : SDKWRAPPER_OK;
}

}  // namespace wrapper_play_mode
