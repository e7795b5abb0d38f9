#include "wrapper_identity.h"

#include <algorithm>
#include <map>

namespace wrapper_identity {
namespace {

// A customer's name and the three-character code that stands for the same identity (either may be empty).
struct identity
{
    const char *name;
    const char *code;
    int number;
};

std::map<std::string, int> table(const std::map<std::string, int> &fixed, const identity *ids, size_t count)
{
    std::map<std::string, int> t = fixed;
    for (size_t i = 0; i < count; ++i) {
        if (*ids[i].name)
            t.emplace(ids[i].name, ids[i].number);
        if (*ids[i].code)
            t.emplace(ids[i].code, ids[i].number);
    }
    return t;
}

int lookup(const std::map<std::string, int> &t, const std::string &name)
{
    const auto it = t.find(name);
    return it == t.end() ? 0 : it->second;
}

const std::map<std::string, int> kPlatforms = {{"ip", 0},   {"id", 1},    {"zorv", 2}, {"tq", 5},
                                               {"zqtq", 7}, {"ddns", 23}, {"zq", 24}};

// Names as the customer list of the client configuration spells them, in lower case.
const identity kPartners[] = {
    {"brisko", "brk", 4}, {"fennox", "", 9}, {"dovrel", "dvr", 10}, {"harlin", "", 11}, {"", "hrl", 14},
    {"quenta", "qnt", 21},
};

const identity kOems[] = {
    {"quenta", "qnt", 2}, {"brisko", "brk", 3}, {"fennox", "fnx", 4}, {"dovrel", "dvr", 6}, {"harlin", "hrl", 7},
    {"norvel", "nrv", 8}, {"xantra", "xnt", 11}, {"corvex", "crv", 12}, {"cormar", "", 13},
};

const identity kTunnelPartners[] = {
    {"quenta", "qnt", 4}, {"velmar v2", "", 9}, {"dovrel", "dvr", 10}, {"fennox ur", "fnx", 11}, {"", "hrl", 14},
    {"harlin", "", 21},
};

const identity kTunnelOems[] = {
    {"quenta", "qnt", 2}, {"brisko", "brk", 3}, {"fennox", "fnx", 4}, {"dovrel", "dvr", 6}, {"harlin", "hrl", 7},
    {"norvel", "nrv", 8}, {"xantra", "", 11}, {"corvex", "", 12}, {"cormar", "", 13}, {"velmar", "", 14},
    {"torvin", "", 15}, {"selvik", "", 16},
};

// Whether the text holds the word; the word is then blanked out so that a longer word found first does not
// count again as a shorter one.
bool take(std::string &text, const char *word)
{
    const size_t at = text.find(word);
    if (at == std::string::npos)
        return false;
    std::fill(text.begin() + long(at), text.begin() + long(at + std::char_traits<char>::length(word)), '0');
    return true;
}

}  // namespace

int p2p_platform(const std::string &name)
{
    static const std::map<std::string, int> t = table(kPlatforms, kPartners, sizeof kPartners / sizeof *kPartners);
    return lookup(t, name);
}

int oem_number(const std::string &name)
{
    static const std::map<std::string, int> t = table({{"default", 0}}, kOems, sizeof kOems / sizeof *kOems);
    return lookup(t, name);
}

int tunnel_p2p_platform(const std::string &name)
{
    static const std::map<std::string, int> t =
        table(kPlatforms, kTunnelPartners, sizeof kTunnelPartners / sizeof *kTunnelPartners);
    return lookup(t, name);
}

int tunnel_oem_number(const std::string &name)
{
    static const std::map<std::string, int> t =
        table({{"default", 0}}, kTunnelOems, sizeof kTunnelOems / sizeof *kTunnelOems);
    return lookup(t, name);
}

uint8_t p2p_customer_byte(const std::string &oemType)
{
    return oemType == "quenta" || oemType == "fnx" ? 9 : 0;
}

uint8_t protocol_flags(const std::string &protocolText, bool fromRealProtocol, bool hasProtocolText,
                       bool hasHttpCheck, bool httpCheck, bool &real)
{
    real = false;
    if (!hasProtocolText)
        return hasHttpCheck ? (httpCheck ? 7 : 1) : 0;
    std::string text = protocolText;
    if (text.find("auto") != std::string::npos)
        return 7;
    uint8_t flags = 0;
    if (take(text, "media"))
        flags |= 0x01;
    if (take(text, "https"))
        flags |= 0x04;
    if (take(text, "http"))
        flags |= 0x02;
    real = fromRealProtocol;
    return flags;
}

}  // namespace wrapper_identity
