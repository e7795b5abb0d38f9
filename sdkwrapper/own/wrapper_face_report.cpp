#include "wrapper_face_report.h"

#include "wrapper_devinfo.h"
#include "zqcrypto.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Report header.
constexpr size_t kHeaderLengthAt = 0;
constexpr size_t kRecordCountAt = 4;
constexpr size_t kVersionAt = 8;
constexpr size_t kSharedBackgroundAt = 10;
constexpr int kMinVersion = 2;
constexpr int kFeatureVersion = 3;
constexpr int kBackgroundVersion = 4;
constexpr int kAttributeVersion = 5;

// Item header; bytes past its declared length, and past these, read as zero.
constexpr size_t kItemUsed = 112;
constexpr size_t kChannelAt = 4;
constexpr size_t kPicture1At = 8;
constexpr size_t kPicture2At = 12;
constexpr size_t kSnapIdAt = 16;
constexpr size_t kStartAt = 36;
constexpr size_t kEndAt = 44;
constexpr size_t kKindAt = 54;
constexpr size_t kMarkAt = 55;
constexpr size_t kScoreAt = 56;
constexpr size_t kQualifierAt = 57;
constexpr size_t kFeatureAt = 64;
constexpr size_t kBackgroundAt = 68;
constexpr size_t kAgeAt = 72, kBeautyAt = 76, kRaceAt = 92, kExpressionAt = 96, kGenderAt = 100, kGlassAt = 104,
                 kMaskAt = 108;
// Shared background record: its header length first, its picture's length here.
constexpr size_t kSharedPictureAt = 8;

constexpr int kFaceKind = 0;
constexpr int kNoPictureKind = 7;
constexpr int64_t kEpochOffset = 62164713600;

// Truncated toward zero and taken as a signed byte; a value that is no number stays unset.
int8_t attribute(const wrapper_bytes &h, size_t at)
{
    const uint32_t bits = h.u32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    const double t = std::trunc(double(f));
    if (!std::isfinite(t) || std::fabs(t) > 1e15)
        return -1;
    return int8_t(uint8_t(uint64_t(int64_t(t)) & 0xFF));
}

uint64_t dateAt(const wrapper_bytes &h, size_t at)
{
    return wrapper_face_report::seconds_of(h.u16(at), h.u8(at + 2), h.u8(at + 3), h.u8(at + 4), h.u8(at + 5),
                                           h.u8(at + 6));
}

bool zeroDate(const wrapper_bytes &h, size_t at)
{
    for (size_t i = 0; i < 7; ++i)
        if (h.u8(at + i))
            return false;
    return true;
}

uint64_t base64Size(const AICamSnapedInfo::block &b) { return (b.size + 2) / 3 * 4; }

std::string base64(const AICamSnapedInfo::block &b)
{
    std::string out(size_t(base64Size(b)) + 1, '\0');
    base64EncodeBuffer(&out[0], b.data, unsigned(b.size));
    out.pop_back();
    return out;
}

void putPicture(Json::Value &object, const char *key, const AICamSnapedInfo::block &b)
{
    if (b.size)
        object[key] = base64(b);
}

}  // namespace

uint64_t wrapper_face_report::seconds_of(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                                         uint8_t second)
{
    int64_t y = 2000 + int64_t(year);
    int64_t m = int64_t(month) - 2;
    if (m <= 0) {
        m += 12;
        y -= 1;
    }
    const int64_t days = 367 * m / 12 - y / 100 + y / 400 + y / 4 + 365 * y + day;
    const int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second - kEpochOffset;
    return seconds > 0 ? uint64_t(seconds) : 0;
}

int wrapper_face_report::object_type(int kind, int qualifier)
{
    switch (qualifier) {
    case 0: return kind;
    case 1: return kind == 3 || kind == 4 ? kind : 7;
    case 2: return kind == 3 ? 5 : kind == 4 ? 6 : 7;
    default: return 7;
    }
}

bool wrapper_face_report::parse(const uint8_t *data, size_t length)
{
    const bool ok = read(data, length) && output_size() <= kMaxOutput;
    if (!ok) {
        m_faces.clear();
        m_objects.clear();
    }
    return ok;
}

bool wrapper_face_report::read(const uint8_t *data, size_t length)
{
    m_faces.clear();
    m_objects.clear();
    m_version = 0;
    const wrapper_bytes report(data, length);
    if (!data || length < 4 || report.u32(kHeaderLengthAt) > length)
        return false;
    m_version = report.u16(kVersionAt);
    if (m_version < kMinVersion)
        return false;
    const bool shared = report.u8(kSharedBackgroundAt) != 0;
    const int64_t items = int64_t(report.s32(kRecordCountAt)) - (shared ? 1 : 0);
    if (items > kMaxItems)
        return false;
    size_t pos = report.u32(kHeaderLengthAt);
    // A block of `size` bytes at pos, when the report holds it.
    const auto take = [&](int64_t size, AICamSnapedInfo::block &out) {
        if (size <= 0)
            return true;
        if (uint64_t(size) > length - pos)
            return false;
        out = AICamSnapedInfo::block{data + pos, size_t(size)};
        pos += size_t(size);
        return true;
    };
    for (int64_t i = 0; i < items; ++i) {
        if (length - pos < 4 || report.u32(pos) > length - pos)
            return false;
        const size_t headerLength = report.u32(pos);
        const wrapper_bytes h(data + pos, std::min(headerLength, kItemUsed));
        pos += headerLength;
        auto item = std::make_shared<AICamSnapedInfo>();
        item->channel = h.s32(kChannelAt);
        item->snapId = h.u32(kSnapIdAt);
        item->startTime = dateAt(h, kStartAt);
        item->endTime = zeroDate(h, kEndAt) ? 0 : dateAt(h, kEndAt);
        if (item->endTime == 0)
            item->endTime = item->startTime;
        const int kind = h.u8(kKindAt);
        item->marked = h.u8(kMarkAt) == 2;
        item->score = h.u8(kScoreAt);
        AICamSnapedInfo::block picture1, picture2, feature, background;
        if (!take(h.s32(kPicture1At), picture1) || !take(h.s32(kPicture2At), picture2) ||
            (m_version >= kFeatureVersion && !take(h.s32(kFeatureAt), feature)) ||
            (m_version >= kBackgroundVersion && !take(h.s32(kBackgroundAt), background)))
            return false;
        if (kind == kFaceKind) {
            item->face = picture1;
            item->second = picture2;
            item->feature = feature;
            item->background = background;
            if (m_version >= kAttributeVersion) {
                item->age = attribute(h, kAgeAt);
                item->beauty = attribute(h, kBeautyAt);
                item->race = attribute(h, kRaceAt);
                item->expression = attribute(h, kExpressionAt);
                item->gender = attribute(h, kGenderAt);
                item->glassType = attribute(h, kGlassAt);
                item->mouthMask = attribute(h, kMaskAt);
                item->hasAttributes = true;
            }
            m_faces.push_back(item);
            continue;
        }
        item->objectType = object_type(kind, h.u8(kQualifierAt));
        if (kind < kNoPictureKind) {
            (kind % 2 ? item->objectA : item->objectB) = picture1;
            item->background = background;
        }
        m_objects.push_back(item);
    }
    if (!shared)
        return true;
    if (length - pos < 4 || report.u32(pos) > length - pos)
        return false;
    const size_t headerLength = report.u32(pos);
    const int64_t pictureLength = wrapper_bytes(data + pos, headerLength).s32(kSharedPictureAt);
    pos += headerLength;
    AICamSnapedInfo::block picture;
    if (!take(pictureLength, picture))
        return false;
    if (picture.size) {
        for (auto *list : {&m_faces, &m_objects})
            for (const auto &item : *list)
                if (!item->background.size)
                    item->background = picture;
    }
    return true;
}

uint64_t wrapper_face_report::output_size() const
{
    uint64_t total = 0;
    for (const auto &f : m_faces)
        total += base64Size(f->face) + base64Size(f->second) + base64Size(f->background) + base64Size(f->feature);
    for (const auto &o : m_objects)
        total += base64Size(o->objectA.size ? o->objectA : o->objectB) + base64Size(o->background);
    return total;
}

Json::Value wrapper_face_report::face_document() const
{
    Json::Value list(Json::arrayValue);
    for (const auto &f : m_faces) {
        Json::Value item;
        item["SnapId"] = Json::UInt(f->snapId);
        item["Chn"] = Json::Int(f->channel);
        item["Score"] = Json::UInt(f->score);
        item["StartTime"] = Json::UInt64(f->startTime);
        item["EndTime"] = Json::UInt64(f->endTime);
        if (f->hasAttributes) {
            Json::Value attributes;
            attributes["Age"] = Json::Int(f->age);
            attributes["Beauty"] = Json::Int(f->beauty);
            attributes["Expression"] = Json::Int(f->expression);
            attributes["Gender"] = Json::Int(f->gender);
            attributes["GlassType"] = Json::Int(f->glassType);
            attributes["MouthMask"] = Json::Int(f->mouthMask);
            attributes["Race"] = Json::Int(f->race);
            attributes["bFAttr"] = true;
            item["FaceAttr"] = attributes;
        }
        putPicture(item, "Image2", f->face);
        putPicture(item, "Image3", f->second);
        putPicture(item, "Image4", f->background);
        putPicture(item, "Feature", f->feature);
        list.append(item);
    }
    Json::Value document;
    document["FaceInfo"] = list;
    return document;
}

Json::Value wrapper_face_report::object_document() const
{
    Json::Value list(Json::arrayValue);
    for (const auto &o : m_objects) {
        Json::Value item;
        item["SnapId"] = Json::UInt(o->snapId);
        item["Chn"] = Json::Int(o->channel);
        item["StartTime"] = Json::UInt64(o->startTime);
        item["EndTime"] = Json::UInt64(o->endTime);
        item["Type"] = o->objectType;
        putPicture(item, "ObjectImage", o->objectA.size ? o->objectA : o->objectB);
        putPicture(item, "Background", o->background);
        list.append(item);
    }
    Json::Value document;
    document["SnapedObjInfo"] = list;
    return document;
}
