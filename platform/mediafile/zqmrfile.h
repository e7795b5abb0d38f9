#pragma once

#include "zqmediaframe.h"

#include <cstdio>
#include <string>
#include <vector>

// Our own record container. Layout (little-endian):
//   64-byte file header: "ZQMRFile", version, header size, flags (1: payloads encrypted), key
//   derivation rounds, 16-byte salt, 16-byte password check;
//   records: the 40-byte frame header of zqmediaframe.h, the CRC32 of the stored payload, the payload;
//   on a proper close: "ZQMRIndx", the key-frame index (time, offset pairs) and a 40-byte tail
//   ("ZQMRTail", index offset, entry count, index CRC, first and last frame time).
// A file cut short (power loss) is read by scanning its records; the index only saves the scan.
// Encrypted payloads use AES-256-CTR under a PBKDF2-HMAC-SHA256 key; the password itself is never stored.
namespace zqmedia {

constexpr char kZQMRMagic[8] = {'Z', 'Q', 'M', 'R', 'F', 'i', 'l', 'e'};
constexpr int kZQMRHeaderSize = 64;
constexpr int kZQMRRecordHeaderSize = int(kHeaderSize) + 4;
constexpr uint32_t kZQMRKeyRounds = 20000;
// A header asking for more rounds than this is refused, so that a crafted file cannot stall the reader.
constexpr uint32_t kZQMRMaxKeyRounds = 100000;

struct KeyFrameEntry {
    int64_t time;
    uint64_t offset;
};

class ZQMRCipher;

class ZQMRFileWriter
{
public:
    ZQMRFileWriter();
    ~ZQMRFileWriter();
    ZQMRFileWriter(const ZQMRFileWriter &) = delete;
    ZQMRFileWriter &operator=(const ZQMRFileWriter &) = delete;

    // keyRounds: PBKDF2 rounds of an encrypted file; the default suits real use, tests may take fewer.
    bool open(const std::string &path, const std::string &password, uint32_t keyRounds = kZQMRKeyRounds);
    bool write(const Frame &frame);
    // Writes the index and the tail; false when the disk refused a byte.
    bool close();
    bool isOpen() const { return m_file != nullptr; }
    uint64_t size() const { return m_offset; }
    int64_t beginTime() const { return m_begin; }
    int64_t endTime() const { return m_end; }

private:
    FILE *m_file = nullptr;
    ZQMRCipher *m_cipher = nullptr;
    uint64_t m_offset = 0;
    int64_t m_begin = 0;
    int64_t m_end = 0;
    bool m_failed = false;
    std::vector<KeyFrameEntry> m_index;
    std::vector<uint8_t> m_buffer;
};

class ZQMRFileReader
{
public:
    ZQMRFileReader();
    ~ZQMRFileReader();
    ZQMRFileReader(const ZQMRFileReader &) = delete;
    ZQMRFileReader &operator=(const ZQMRFileReader &) = delete;

    // 0, or an OpenResult of zqmediafile.h.
    int open(const std::string &path, const std::string &password);
    void close();

    // 1 a frame, 0 the end, -1 a damaged record (reading stops), -2 a CRC failure (the frame is skipped).
    int read(Frame *frame);
    // To the key frame at or before the time (the first one when the time is earlier).
    bool seekTime(int64_t time);
    bool seekKeyIndex(int index);

    int64_t beginTime() const { return m_begin; }
    int64_t endTime() const { return m_end; }
    const std::vector<KeyFrameEntry> &keyFrames() const { return m_index; }
    bool encrypted() const { return m_cipher != nullptr; }

private:
    bool readAt(uint64_t offset, void *out, size_t length);
    // A record that lies wholly before m_dataEnd; the file stands after its header.
    bool readRecord(uint64_t offset, uint8_t record[kZQMRRecordHeaderSize], FrameHeader *h);
    bool loadIndex();
    // Finds the records up to m_dataEnd (the whole file, or where a whole index says they end).
    void scan();

    FILE *m_file = nullptr;
    ZQMRCipher *m_cipher = nullptr;
    uint64_t m_fileSize = 0;
    uint64_t m_dataEnd = 0;
    uint64_t m_pos = 0;
    int64_t m_begin = 0;
    int64_t m_end = 0;
    std::vector<KeyFrameEntry> m_index;
};

// The first eight bytes of the file say whether it is ours.
bool isZQMRFile(const std::string &path);

} // namespace zqmedia
