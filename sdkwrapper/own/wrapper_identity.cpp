#include "wrapper_identity.h"

#include "zqclientconfig.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace wrapper_identity {
namespace {

// A name of the customer list and the three-character code that stands for the same identity ("" for none).
struct identity
{
    int customer;
    const char *code;
    int number;
};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::map<std::string, int> table(const std::map<std::string, int> &fixed, const identity *ids, size_t count)
{
    std::map<std::string, int> t = fixed;
    for (size_t i = 0; i < count; ++i) {
        if (ids[i].customer > 0)
            if (const char *name = zqClientConfig::customerName(ids[i].customer))
                t.emplace(lower(name), ids[i].number);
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

const identity kPartners[] = {
    {CUSTOMER_BRISKO, "brk", 4}, {CUSTOMER_FENNOX, "", 9}, {CUSTOMER_DOVREL, "dvr", 10},
    {CUSTOMER_HARLIN, "", 11}, {0, "hrl", 14}, {CUSTOMER_QUENTA, "qnt", 21},
};

const identity kOems[] = {
    {CUSTOMER_QUENTA, "qnt", 2}, {CUSTOMER_BRISKO, "brk", 3}, {CUSTOMER_FENNOX, "fnx", 4},
    {CUSTOMER_DOVREL, "dvr", 6}, {CUSTOMER_HARLIN, "hrl", 7}, {CUSTOMER_NORVEL, "nrv", 8},
    {9, "xnt", 11}, {10, "crv", 12}, {12, "", 13},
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
    static const std::map<std::string, int> t =
        table({{"ip", 0}, {"id", 1}, {"zorv", 2}, {"tq", 5}, {"zqtq", 7}, {"ddns", 23}, {"zq", 24}}, kPartners,
              sizeof kPartners / sizeof *kPartners);
    return lookup(t, name);
}

int oem_number(const std::string &name)
{
    static const std::map<std::string, int> t = table({{"default", 0}}, kOems, sizeof kOems / sizeof *kOems);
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
