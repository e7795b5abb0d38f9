#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One item of a face snapshot report: a face, or another object the camera snapped.
struct AICamSnapedInfo
{
    // Bytes of the report; valid while the report's bytes are.
    struct block
    {
        const uint8_t *data = nullptr;
        size_t size = 0;
    };

    // Seconds since 1970 of the device's date fields, taken as they are.
    uint64_t startTime = 0;
    uint64_t endTime = 0;
    int32_t channel = 0;
    uint32_t snapId = 0;
    uint8_t score = 0;
    int objectType = 0;
    bool marked = false;  // byte 55 was 2; not reported
    bool hasAttributes = false;
    int8_t gender = -1, age = -1, expression = -1, beauty = -1, race = -1, glassType = -1, mouthMask = -1;
    block face, second, objectA, objectB, background, feature;
};

// The face snapshot report (report type 0) of an AI device, read from its fixed little-endian layout. Every length
// and offset is checked against the report's size; a report that does not hold together gives nothing at all.
class wrapper_face_report
{
public:
    // A report names a handful of items; more are refused, and so are reports whose pictures in base64 would exceed
    // kMaxOutput (a shared background counts once for every item that shows it).
    static constexpr int64_t kMaxItems = 64;
    static constexpr uint64_t kMaxOutput = 64u << 20;

    // False, with nothing kept, when the report is too short, below version 2, truncated or too large.
    bool parse(const uint8_t *data, size_t length);

    int version() const { return m_version; }
    const std::vector<std::shared_ptr<AICamSnapedInfo>> &faces() const { return m_faces; }
    const std::vector<std::shared_ptr<AICamSnapedInfo>> &objects() const { return m_objects; }
    // {"FaceInfo": [...]} and {"SnapedObjInfo": [...]}, the pictures in base64.
    Json::Value face_document() const;
    Json::Value object_document() const;

    // The object type of a non-face item from its kind and qualifier.
    static int object_type(int kind, int qualifier);
    // Seconds since 1970 of a date of the report: year minus 2000, then month, day, hour, minute, second.
    static uint64_t seconds_of(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);

private:
    bool read(const uint8_t *data, size_t length);
    uint64_t output_size() const;

    int m_version = 0;
    std::vector<std::shared_ptr<AICamSnapedInfo>> m_faces;
    std::vector<std::shared_ptr<AICamSnapedInfo>> m_objects;
};
