#include "wrapper_json.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace wrapper_json {

bool parse(const char *text, size_t length, Json::Value &out)
{
    // JsonCpp ends a text at a NUL byte, which JSON never holds unescaped.
    if (!text || length > kMaxText || std::memchr(text, 0, length))
        return false;
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        b["collectComments"] = false;
        b["failIfExtra"] = true;
        return b;
    }();
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text, text + length, &value, &errors))
        return false;
    out.swap(value);
    return true;
}

bool parse(const char *text, Json::Value &out)
{
    return text && parse(text, strnlen(text, kMaxText + 1), out);
}

bool parseObject(const char *text, Json::Value &out)
{
    return parse(text, out) && out.isObject();
}

std::string styled(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, value);
}

std::string compact(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["commentStyle"] = "None";
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

int copy_answer(const std::string &answer, char *buffer, int size)
{
    if (answer.empty() || !buffer || size <= 0 || answer.size() >= size_t(size))
        return -6;
    std::memcpy(buffer, answer.c_str(), answer.size() + 1);
    return 0;
}

const Json::Value &member(const Json::Value &object, const char *key)
{
    static const Json::Value none;
    if (!object.isObject())
        return none;
    const Json::Value *found = object.find(key, key + std::strlen(key));
    return found ? *found : none;
}

bool boolean(const Json::Value &object, const char *key, bool fallback)
{
    const Json::Value &v = member(object, key);
    return v.isBool() ? v.asBool() : fallback;
}

std::string text(const Json::Value &object, const char *key, const std::string &fallback)
{
    const Json::Value &v = member(object, key);
    return v.isString() ? v.asString() : fallback;
}

const Json::Value *reader::value(const char *key) const
{
    if (!m_object.isObject())
        return nullptr;
    const Json::Value *v = m_object.find(key, key + std::strlen(key));
    return v && !v->isNull() ? v : nullptr;
}

bool reader::has(const char *key) const { return value(key) != nullptr; }

std::string reader::text(const char *key)
{
    const Json::Value *v = value(key);
    if (!v)
        return std::string();
    if (v->isString())
        return v->asString();
    if (v->isBool() || v->isNumeric())
        return v->asString();
    m_ok = false;
    return std::string();
}

int64_t reader::integer(const char *key, int64_t fallback)
{
    const Json::Value *v = value(key);
    if (!v)
        return fallback;
    if (v->isBool())
        return v->asBool() ? 1 : 0;
    if (v->isInt64())
        return v->asInt64();
    if (v->isDouble() && v->isConvertibleTo(Json::intValue))
        return v->asInt64();
    m_ok = false;
    return fallback;
}

uint64_t reader::unsignedInteger(const char *key, uint64_t fallback)
{
    const Json::Value *v = value(key);
    if (!v)
        return fallback;
    if (v->isBool())
        return v->asBool() ? 1 : 0;
    if (v->isUInt64())
        return v->asUInt64();
    if (v->isDouble() && v->isConvertibleTo(Json::uintValue))
        return v->asUInt64();
    m_ok = false;
    return fallback;
}

bool reader::boolean(const char *key, bool fallback)
{
    const Json::Value *v = value(key);
    if (!v)
        return fallback;
    if (v->isBool())
        return v->asBool();
    if (v->isIntegral())
        return v->isInt64() ? v->asInt64() != 0 : true;
    m_ok = false;
    return fallback;
}

double reader::real(const char *key, double fallback)
{
    const Json::Value *v = value(key);
    if (!v)
        return fallback;
    if (v->isNumeric())
        return v->asDouble();
    m_ok = false;
    return fallback;
}

namespace {

bool wordOf(const Json::Value &v, uint32_t &out)
{
    if (v.isBool()) {
        out = v.asBool() ? 1 : 0;
        return true;
    }
    if (v.isUInt64() && v.asUInt64() <= std::numeric_limits<uint32_t>::max()) {
        out = uint32_t(v.asUInt64());
        return true;
    }
    if (v.isInt64() && v.asInt64() < 0 && v.asInt64() >= std::numeric_limits<int32_t>::min()) {
        out = uint32_t(int32_t(v.asInt64()));
        return true;
    }
    return false;
}

}  // namespace

uint32_t reader::word(const char *key, uint32_t fallback)
{
    const Json::Value *v = value(key);
    uint32_t out = fallback;
    if (v && !wordOf(*v, out)) {
        m_ok = false;
        return fallback;
    }
    return out;
}

void reader::words(const char *key, uint32_t *out, size_t count)
{
    std::fill(out, out + count, 0u);
    const Json::Value *v = value(key);
    if (!v)
        return;
    if (!v->isArray()) {
        m_ok = false;
        return;
    }
    for (Json::ArrayIndex i = 0; i < v->size() && i < count; ++i)
        if (!(*v)[i].isNull() && !wordOf((*v)[i], out[i]))
            m_ok = false;
}

}  // namespace wrapper_json
