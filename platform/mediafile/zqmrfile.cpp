#include "zqmrfile.h"

#include "zqcrypto.h"
#include "zqmediafile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <openssl/evp.h>

extern "C" {
#include <libavutil/crc.h>
}

namespace zqmedia {

namespace {

// Version 2: records carry the 40-byte frame header.
constexpr uint32_t kVersion = 2;
constexpr uint32_t kFlagEncrypted = 1;
constexpr char kIndexMagic[8] = {'Z', 'Q', 'M', 'R', 'I', 'n', 'd', 'x'};
constexpr char kTailMagic[8] = {'Z', 'Q', 'M', 'R', 'T', 'a', 'i', 'l'};
constexpr int kTailSize = 40;
constexpr int kIndexEntrySize = 16;

uint32_t crc32(const uint8_t *data, size_t length)
{
    // av_crc walks backwards from the end of an empty buffer.
    if (length == 0)
        return 0;
    return av_crc(av_crc_get_table(AV_CRC_32_IEEE_LE), 0xffffffffu, data, length) ^ 0xffffffffu;
}

using detail::get32;
using detail::get64;
using detail::put32;
using detail::put64;

// A record's frame header: the file's own header size, and a kind and codec we can play.
bool readRecordHeader(const uint8_t *record, FrameHeader *h)
{
    size_t headerSize = 0;
    return readHeader(record, kHeaderSize, h, &headerSize) && headerSize == kHeaderSize && isDecodable(*h);
}

bool passwordCheck(const uint8_t key[32], uint8_t out[16])
{
    uint8_t material[40];
    std::memcpy(material, key, 32);
    std::memcpy(material + 32, kZQMRMagic, 8);
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(material, sizeof material, digest, &n, EVP_sha256(), nullptr) != 1 || n < 16)
        return false;
    std::memcpy(out, digest, 16);
    return true;
}

} // namespace

// AES-256-CTR over each record's payload, the counter block starting from the record's offset.
class ZQMRCipher
{
public:
    explicit ZQMRCipher(const uint8_t key[32]) : m_ctx(EVP_CIPHER_CTX_new()) { std::memcpy(m_key, key, 32); }
    ~ZQMRCipher()
    {
        EVP_CIPHER_CTX_free(m_ctx);
        OPENSSL_cleanse(m_key, sizeof m_key);
    }
    bool apply(uint64_t offset, uint8_t *data, size_t length)
    {
        uint8_t iv[16] = {};
        put64(iv, offset);
        int n = 0;
        return m_ctx && EVP_EncryptInit_ex(m_ctx, EVP_aes_256_ctr(), nullptr, m_key, iv) == 1 &&
               EVP_EncryptUpdate(m_ctx, data, &n, data, int(length)) == 1;
    }

private:
    EVP_CIPHER_CTX *m_ctx;
    uint8_t m_key[32];
};

bool isZQMRFile(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char magic[8];
    const bool ours = std::fread(magic, 1, 8, f) == 8 && std::memcmp(magic, kZQMRMagic, 8) == 0;
    std::fclose(f);
    return ours;
}

ZQMRFileWriter::ZQMRFileWriter() = default;

ZQMRFileWriter::~ZQMRFileWriter() { close(); }

bool ZQMRFileWriter::open(const std::string &path, const std::string &password, uint32_t keyRounds)
{
    close();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    std::setvbuf(m_file, nullptr, _IOFBF, 256 * 1024);
    uint8_t header[kZQMRHeaderSize] = {};
    std::memcpy(header, kZQMRMagic, 8);
    put32(header + 8, kVersion);
    put32(header + 12, kZQMRHeaderSize);
    if (!password.empty()) {
        uint8_t salt[16];
        uint8_t key[32];
        if (zqRandomBytes(salt, sizeof salt) != 0 ||
            zqPbkdf2Sha256(reinterpret_cast<const unsigned char *>(password.data()), password.size(), salt,
                           sizeof salt, std::max<uint32_t>(1, keyRounds), key, sizeof key) != 0 ||
            !passwordCheck(key, header + 40)) {
            std::fclose(m_file);
            m_file = nullptr;
            return false;
        }
        put32(header + 16, kFlagEncrypted);
        put32(header + 20, std::max<uint32_t>(1, keyRounds));
        std::memcpy(header + 24, salt, 16);
        m_cipher = new ZQMRCipher(key);
        OPENSSL_cleanse(key, sizeof key);
    }
    m_failed = std::fwrite(header, 1, sizeof header, m_file) != sizeof header;
    m_offset = kZQMRHeaderSize;
    m_begin = m_end = 0;
    m_index.clear();
    return !m_failed;
}

bool ZQMRFileWriter::write(const Frame &frame)
{
    // A record the reader would take for damage would hide every record after it.
    if (!m_file || m_failed || !isDecodable(frame.header) || frame.payload.size() > kMaxPayload)
        return false;
    const size_t length = frame.payload.size();
    m_buffer.resize(kZQMRRecordHeaderSize + length);
    FrameHeader h = frame.header;
    h.payloadLength = uint32_t(length);
    writeHeader(h, m_buffer.data());
    if (length)
        std::memcpy(m_buffer.data() + kZQMRRecordHeaderSize, frame.payload.data(), length);
    if (m_cipher && !m_cipher->apply(m_offset, m_buffer.data() + kZQMRRecordHeaderSize, length)) {
        m_failed = true;
        return false;
    }
    put32(m_buffer.data() + kHeaderSize, crc32(m_buffer.data() + kZQMRRecordHeaderSize, length));
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
        m_failed = true;
        return false;
    }
    if (m_begin == 0 && m_end == 0)
        m_begin = h.time;
    if (h.time > m_end || m_end == 0)
        m_end = h.time;
    if (h.isKey())
        m_index.push_back({h.time, m_offset});
    m_offset += m_buffer.size();
    return true;
}

bool ZQMRFileWriter::close()
{
    if (!m_file)
        return true;
    bool ok = !m_failed;
    if (ok) {
        std::vector<uint8_t> index(8 + 8 + m_index.size() * kIndexEntrySize);
        std::memcpy(index.data(), kIndexMagic, 8);
        uint8_t *p = index.data() + 16;
        for (const KeyFrameEntry &e : m_index) {
            put64(p, uint64_t(e.time));
            put64(p + 8, e.offset);
            p += kIndexEntrySize;
        }
        const uint32_t crc = crc32(index.data() + 16, index.size() - 16);
        put32(index.data() + 8, uint32_t(m_index.size()));
        put32(index.data() + 12, crc);
        uint8_t tail[kTailSize];
        std::memcpy(tail, kTailMagic, 8);
        put64(tail + 8, m_offset);
        put32(tail + 16, uint32_t(m_index.size()));
        put32(tail + 20, crc);
        put64(tail + 24, uint64_t(m_begin));
        put64(tail + 32, uint64_t(m_end));
        ok = std::fwrite(index.data(), 1, index.size(), m_file) == index.size() &&
             std::fwrite(tail, 1, sizeof tail, m_file) == sizeof tail;
    }
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    delete m_cipher;
    m_cipher = nullptr;
    return ok;
}

ZQMRFileReader::ZQMRFileReader() = default;

ZQMRFileReader::~ZQMRFileReader() { close(); }

void ZQMRFileReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    delete m_cipher;
    m_cipher = nullptr;
    m_index.clear();
    m_begin = m_end = 0;
}

bool ZQMRFileReader::readAt(uint64_t offset, void *out, size_t length)
{
    if (offset > m_fileSize || length > m_fileSize - offset)
        return false;
    return fseeko(m_file, off_t(offset), SEEK_SET) == 0 && std::fread(out, 1, length, m_file) == length;
}

int ZQMRFileReader::open(const std::string &path, const std::string &password)
{
    close();
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return errno == ENOENT || errno == ENOTDIR ? OpenNotFound : OpenAccess;
    if (fseeko(m_file, 0, SEEK_END) != 0) {
        close();
        return OpenAccess;
    }
    m_fileSize = uint64_t(ftello(m_file));
    uint8_t header[kZQMRHeaderSize];
    if (!readAt(0, header, sizeof header) || std::memcmp(header, kZQMRMagic, 8) != 0 || get32(header + 8) != kVersion ||
        get32(header + 12) != kZQMRHeaderSize) {
        close();
        return OpenUnknown;
    }
    if (get32(header + 16) & kFlagEncrypted) {
        const uint32_t rounds = get32(header + 20);
        uint8_t key[32];
        uint8_t check[16];
        if (password.empty() || rounds == 0 || rounds > kZQMRMaxKeyRounds ||
            zqPbkdf2Sha256(reinterpret_cast<const unsigned char *>(password.data()), password.size(), header + 24, 16,
                           rounds, key, sizeof key) != 0 ||
            !passwordCheck(key, check) || !zqConstantTimeEqual(check, header + 40, 16)) {
            close();
            return OpenPassword;
        }
        m_cipher = new ZQMRCipher(key);
        OPENSSL_cleanse(key, sizeof key);
    }
    m_dataEnd = m_fileSize;
    if (!loadIndex())
        scan();
    m_pos = kZQMRHeaderSize;
    return 0;
}

bool ZQMRFileReader::loadIndex()
{
    if (m_fileSize < uint64_t(kZQMRHeaderSize + 16 + kTailSize))
        return false;
    uint8_t tail[kTailSize];
    if (!readAt(m_fileSize - kTailSize, tail, sizeof tail) || std::memcmp(tail, kTailMagic, 8) != 0)
        return false;
    const uint64_t indexOffset = get64(tail + 8);
    const uint32_t count = get32(tail + 16);
    const uint64_t indexBytes = uint64_t(count) * kIndexEntrySize;
    if (indexOffset < uint64_t(kZQMRHeaderSize) || indexOffset > m_fileSize - kTailSize - 16 ||
        indexBytes != m_fileSize - kTailSize - 16 - indexOffset)
        return false;
    uint8_t head[16];
    if (!readAt(indexOffset, head, sizeof head) || std::memcmp(head, kIndexMagic, 8) != 0 || get32(head + 8) != count)
        return false;
    std::vector<uint8_t> entries(indexBytes);
    if (indexBytes && !readAt(indexOffset + 16, entries.data(), entries.size()))
        return false;
    if (crc32(entries.data(), entries.size()) != get32(tail + 20))
        return false;
    // A whole index says where the records end, even when its entries cannot be used.
    m_dataEnd = indexOffset;
    m_index.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        m_index[i].time = int64_t(get64(entries.data() + i * kIndexEntrySize));
        m_index[i].offset = get64(entries.data() + i * kIndexEntrySize + 8);
        // Room for a record header before the index, so that no read of an entry reaches into it.
        if (m_index[i].offset < uint64_t(kZQMRHeaderSize) || m_index[i].offset > indexOffset ||
            indexOffset - m_index[i].offset < uint64_t(kZQMRRecordHeaderSize)) {
            m_index.clear();
            return false;
        }
    }
    m_begin = int64_t(get64(tail + 24));
    m_end = int64_t(get64(tail + 32));
    return true;
}

void ZQMRFileReader::scan()
{
    m_index.clear();
    m_begin = m_end = 0;
    uint64_t offset = kZQMRHeaderSize;
    bool first = true;
    uint8_t record[kZQMRRecordHeaderSize];
    FrameHeader h;
    while (readRecord(offset, record, &h)) {
        if (first)
            m_begin = h.time;
        first = false;
        m_end = std::max(m_end, h.time);
        if (h.isKey())
            m_index.push_back({h.time, offset});
        offset += kZQMRRecordHeaderSize + h.payloadLength;
    }
    m_dataEnd = offset;
}

bool ZQMRFileReader::readRecord(uint64_t offset, uint8_t record[kZQMRRecordHeaderSize], FrameHeader *h)
{
    // Header and payload both lie within the records, so that no index or tail byte is read as media.
    return offset <= m_dataEnd && m_dataEnd - offset >= uint64_t(kZQMRRecordHeaderSize) &&
           readAt(offset, record, kZQMRRecordHeaderSize) && readRecordHeader(record, h) &&
           h->payloadLength <= m_dataEnd - offset - kZQMRRecordHeaderSize;
}

int ZQMRFileReader::read(Frame *frame)
{
    if (!m_file || m_pos >= m_dataEnd)
        return 0;
    uint8_t record[kZQMRRecordHeaderSize];
    FrameHeader h;
    if (!readRecord(m_pos, record, &h)) {
        m_pos = m_dataEnd;
        return -1;
    }
    frame->header = h;
    frame->payload.resize(h.payloadLength);
    if (h.payloadLength && std::fread(frame->payload.data(), 1, h.payloadLength, m_file) != h.payloadLength) {
        m_pos = m_dataEnd;
        return -1;
    }
    const uint64_t offset = m_pos;
    m_pos += kZQMRRecordHeaderSize + h.payloadLength;
    if (crc32(frame->payload.data(), frame->payload.size()) != get32(record + kHeaderSize))
        return -2;
    if (m_cipher && !m_cipher->apply(offset, frame->payload.data(), frame->payload.size()))
        return -2;
    return 1;
}

bool ZQMRFileReader::seekTime(int64_t time)
{
    if (m_index.empty())
        return false;
    size_t pick = 0;
    for (size_t i = 0; i < m_index.size() && m_index[i].time <= time; ++i)
        pick = i;
    m_pos = m_index[pick].offset;
    return true;
}

bool ZQMRFileReader::seekKeyIndex(int index)
{
    if (index < 0 || size_t(index) >= m_index.size())
        return false;
    m_pos = m_index[size_t(index)].offset;
    return true;
}

} // namespace zqmedia
