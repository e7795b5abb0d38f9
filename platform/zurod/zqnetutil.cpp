#include "zqnetutil.h"

#include "zqnet.h"
#include "zqnetproto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zqnetutil {

std::string toJson(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool parseJson(const char *data, size_t length, Json::Value &out)
{
    if (!data)
        return false;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    out = Json::Value();
    return reader->parse(data, data + length, &out, &errors);
}

const Json::Value &jsonMember(const Json::Value &object, const char *key)
{
    static const Json::Value null;
    if (!object.isObject())
        return null;
    const Json::Value *v = object.find(key, key + std::strlen(key));
    return v ? *v : null;
}

std::string jsonText(const Json::Value &object, const char *key, const std::string &fallback)
{
    const Json::Value &v = jsonMember(object, key);
    if (v.isString())
        return v.asString();
    if (v.isBool() || v.isNumeric())
        return v.asString();
    return fallback;
}

long long jsonInt(const Json::Value &object, const char *key, long long fallback)
{
    const Json::Value &v = jsonMember(object, key);
    if (v.isInt64())
        return v.asInt64();
    if (v.isUInt64())
        return (long long)v.asUInt64();
    if (v.isDouble() && v.asDouble() > -9.2e18 && v.asDouble() < 9.2e18)
        return (long long)v.asDouble();
    if (v.isBool())
        return v.asBool() ? 1 : 0;
    return fallback;
}

uint64_t jsonUInt64(const Json::Value &object, const char *key, uint64_t fallback)
{
    const Json::Value &v = jsonMember(object, key);
    if (v.isUInt64())
        return v.asUInt64();
    if (v.isInt64())
        return uint64_t(v.asInt64());
    if (v.isDouble() && v.asDouble() >= 0 && v.asDouble() < 1.8e19)
        return uint64_t(v.asDouble());
    return fallback;
}

bool jsonBool(const Json::Value &object, const char *key, bool fallback)
{
    const Json::Value &v = jsonMember(object, key);
    if (v.isBool())
        return v.asBool();
    if (v.isIntegral())
        return v.asInt64() != 0;
    return fallback;
}

double jsonDouble(const Json::Value &object, const char *key, double fallback)
{
    const Json::Value &v = jsonMember(object, key);
    return v.isNumeric() ? v.asDouble() : fallback;
}

std::string randomHex(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    if (RAND_bytes(data.data(), int(bytes)) != 1)
        return std::string();
    return zqnp::toHex(data.data(), data.size());
}

std::string base64(const void *data, size_t length)
{
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&out[0]), static_cast<const unsigned char *>(data),
                                  int(length));
    out.resize(size_t(n));
    return out;
}

bool unbase64(const std::string &text, std::vector<uint8_t> &out)
{
    out.clear();
    if (text.empty())
        return true;
    if (text.size() % 4)
        return false;
    out.resize(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
    if (n < 0)
        return false;
    size_t length = size_t(n);
    // EVP_DecodeBlock counts the padding as data.
    if (text.size() >= 1 && text[text.size() - 1] == '=')
        --length;
    if (text.size() >= 2 && text[text.size() - 2] == '=')
        --length;
    out.resize(length);
    return true;
}

std::string fieldText(const char *field, size_t width)
{
    size_t n = 0;
    while (n < width && field[n])
        ++n;
    return std::string(field, n);
}

void setField(char *field, size_t width, const std::string &text)
{
    std::memset(field, 0, width);
    if (width == 0)
        return;
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

std::string timeText(const ZQNET_TIME &t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(t.year), unsigned(t.month),
                  unsigned(t.day), unsigned(t.hour), unsigned(t.minute), unsigned(t.second));
    return text;
}

bool parseTimeText(const std::string &text, ZQNET_TIME &t)
{
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &s) != 6)
        return false;
    if (y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return false;
    t = ZQNET_TIME{uint16_t(y), uint8_t(mo), uint8_t(d), uint8_t(h), uint8_t(mi), uint8_t(s), 0};
    return true;
}

void nameThread(const char *what)
{
    char name[16];
    std::snprintf(name, sizeof name, "zqnet-%s", what);
    pthread_setname_np(pthread_self(), name);
}

uint64_t nowUs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count());
}

}  // namespace zqnetutil
