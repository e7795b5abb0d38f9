#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>

// JSON inside the own back end: JsonCpp without exceptions escaping, and typed reads of untrusted members.
namespace wrapper_json {

// Longest JSON text taken from a device or a caller; the client copies no longer texts either.
constexpr size_t kMaxText = 4u * 1024 * 1024;

// Parses exactly `length` bytes, any root; false for null, over-long or malformed texts and for bytes after
// the value, so that the whole text given is the value.
bool parse(const char *text, size_t length, Json::Value &out);
// The same for a NUL-terminated text.
bool parse(const char *text, Json::Value &out);
inline bool parse(const std::string &text, Json::Value &out) { return parse(text.data(), text.size(), out); }
// As parse, and false for a root that is not an object.
bool parseObject(const char *text, Json::Value &out);
// Reports: the stream writer's default layout.
std::string styled(const Json::Value &value);
// Texts handed to the libraries: no indentation.
std::string compact(const Json::Value &value);

// Copies an answer with its terminating NUL: 0, or -6 when it is empty or needs more than size bytes, and then
// the buffer is left as it was.
int copy_answer(const std::string &answer, char *buffer, int size);

// Strict reads of what a device sends: the member, or a null value when `object` is no object or lacks it
// (JsonCpp throws on other types); a member of the wrong type gives the fallback.
const Json::Value &member(const Json::Value &object, const char *key);
bool boolean(const Json::Value &object, const char *key, bool fallback = false);
std::string text(const Json::Value &object, const char *key, const std::string &fallback = std::string());

// Reads keys with the conversions callers rely on: a missing or null key gives the default; numbers and
// booleans read as text give their text form. A value that cannot be converted (an object where a number is
// wanted, a negative number for an unsigned key) gives the default and clears ok(), so that the operation can
// refuse the request as it refuses JSON that does not parse.
class reader
{
public:
    explicit reader(const Json::Value &object) : m_object(object) {}

    bool has(const char *key) const;
    std::string text(const char *key);
    int64_t integer(const char *key, int64_t fallback = 0);
    uint64_t unsignedInteger(const char *key, uint64_t fallback = 0);
    bool boolean(const char *key, bool fallback = false);
    double real(const char *key, double fallback = 0);
    // A 32-bit field that callers may write signed: -1 stands for all bits.
    uint32_t word(const char *key, uint32_t fallback = 0);
    // Up to `count` such fields from an array, the rest zero; more elements than that are left out.
    void words(const char *key, uint32_t *out, size_t count);
    bool ok() const { return m_ok; }

private:
    const Json::Value *value(const char *key) const;

    const Json::Value &m_object;
    bool m_ok = true;
};

}  // namespace wrapper_json
