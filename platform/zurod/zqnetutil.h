#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZQNET_TIME;

// Small helpers shared by the library's classes.
namespace zqnetutil {

std::string toJson(const Json::Value &value);
bool parseJson(const char *data, size_t length, Json::Value &out);
inline bool parseJson(const std::string &text, Json::Value &out) { return parseJson(text.data(), text.size(), out); }

// Members of device JSON read without trusting their types: a member of another type gives the default.
std::string jsonText(const Json::Value &object, const char *key, const std::string &fallback = std::string());
long long jsonInt(const Json::Value &object, const char *key, long long fallback = 0);
uint64_t jsonUInt64(const Json::Value &object, const char *key, uint64_t fallback = 0);
bool jsonBool(const Json::Value &object, const char *key, bool fallback = false);
double jsonDouble(const Json::Value &object, const char *key, double fallback = 0);
const Json::Value &jsonMember(const Json::Value &object, const char *key);

std::string randomHex(size_t bytes);
std::string base64(const void *data, size_t length);
bool unbase64(const std::string &text, std::vector<uint8_t> &out);

// A library text pointer copied (null gives an empty text).
inline std::string copyText(const char *text) { return text ? std::string(text) : std::string(); }
// A fixed text field copied up to its first NUL.
std::string fieldText(const char *field, size_t width);
void setField(char *field, size_t width, const std::string &text);

// "yyyy-mm-dd hh:mm:ss" of a time record and back.
std::string timeText(const ZQNET_TIME &t);
bool parseTimeText(const std::string &text, ZQNET_TIME &t);

// Names the calling thread "zqnet-<what>", so that tools can tell the library's threads apart.
void nameThread(const char *what);

// Microseconds since 1970-01-01 UTC.
uint64_t nowUs();

}  // namespace zqnetutil
