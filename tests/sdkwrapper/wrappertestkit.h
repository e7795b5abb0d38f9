#pragma once

// What the SDK wrapper's tests share: byte-by-byte records and compact JSON texts for comparisons.

#include <json/json.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A record as a device or the network library lays it out: zero-filled, little-endian.
class zqTestRecord
{
public:
    explicit zqTestRecord(size_t size) : m_bytes(size, 0) {}

    zqTestRecord &u8(size_t at, uint8_t v)
    {
        m_bytes.at(at) = v;
        return *this;
    }
    zqTestRecord &u16(size_t at, uint16_t v) { return u8(at, uint8_t(v)).u8(at + 1, uint8_t(v >> 8)); }
    zqTestRecord &u32(size_t at, uint32_t v) { return u16(at, uint16_t(v)).u16(at + 2, uint16_t(v >> 16)); }
    zqTestRecord &u64(size_t at, uint64_t v) { return u32(at, uint32_t(v)).u32(at + 4, uint32_t(v >> 32)); }
    zqTestRecord &bytes(size_t at, const QByteArray &b)
    {
        for (int i = 0; i < b.size(); ++i)
            u8(at + size_t(i), uint8_t(b[i]));
        return *this;
    }
    zqTestRecord &text(size_t at, const std::string &t) { return bytes(at, QByteArray::fromStdString(t)); }

    uint8_t *data() { return m_bytes.data(); }
    const char *chars() const { return reinterpret_cast<const char *>(m_bytes.data()); }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// One line, no blanks: the form the tests compare values in.
inline QString zqCompact(const Json::Value &v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return QString::fromStdString(Json::writeString(b, v));
}

inline Json::Value zqParse(const std::string &text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}
