#include "zqcrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <mutex>

namespace {

Aes128Context g_context;
std::mutex g_contextMutex;

static_assert(sizeof(Aes128Context) == 688, "the context record has a fixed size");

unsigned char rotateLeft(unsigned char x, int n) { return static_cast<unsigned char>((x << n) | (x >> (8 - n))); }

// Walks the multiplicative group by the generator 3 and its inverse, so no table of constants is needed.
void fillSboxes(Aes128Context *context)
{
    unsigned char p = 1;
    unsigned char q = 1;
    do {
        p = static_cast<unsigned char>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        q = static_cast<unsigned char>(q ^ (q << 1));
        q = static_cast<unsigned char>(q ^ (q << 2));
        q = static_cast<unsigned char>(q ^ (q << 4));
        if (q & 0x80)
            q ^= 0x09;
        context->sbox[p] = static_cast<unsigned char>(q ^ rotateLeft(q, 1) ^ rotateLeft(q, 2) ^ rotateLeft(q, 3)
                                                      ^ rotateLeft(q, 4) ^ 0x63);
    } while (p != 1);
    context->sbox[0] = 0x63;
    for (int i = 0; i < 256; ++i)
        context->inverseSbox[context->sbox[i]] = static_cast<unsigned char>(i);
}

// The cipher itself runs in OpenSSL (constant time, hardware where there is some); round key 0 is the key.
void ecbBlocks(const unsigned char *key, unsigned char *buffer, int total, bool encrypt)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return;
    int written = 0;
    if (EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1) {
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, buffer, &written, buffer, total);
    }
    EVP_CIPHER_CTX_free(ctx);
}

int blockedLength(const unsigned char *buffer, int length)
{
    const int bytes = length == 0 ? int(std::strlen(reinterpret_cast<const char *>(buffer))) + 1 : length;
    return (bytes + 15) / 16 * 16;
}

void ecb(const unsigned char *givenKey, unsigned char *buffer, int length, bool encrypt)
{
    if (!buffer || length < 0 || (!encrypt && length == 0))
        return;
    const int total = blockedLength(buffer, length);
    unsigned char key[16];
    if (givenKey) {
        std::memcpy(key, givenKey, sizeof key);
    } else {
        std::lock_guard<std::mutex> lock(g_contextMutex);
        std::memcpy(key, g_context.roundKeys, sizeof key);
    }
    ecbBlocks(key, buffer, total, encrypt);
    OPENSSL_cleanse(key, sizeof key);
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int decodeChar(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

Aes128Context *aes128ExpandKey(Aes128Context *context, const unsigned char key[16])
{
    fillSboxes(context);
    unsigned char *w = context->roundKeys;
    std::memcpy(w, key, 16);
    unsigned char rcon = 1;
    for (int i = 4; i < 44; ++i) {
        unsigned char t[4] = {w[4 * i - 4], w[4 * i - 3], w[4 * i - 2], w[4 * i - 1]};
        if (i % 4 == 0) {
            const unsigned char first = t[0];
            t[0] = static_cast<unsigned char>(context->sbox[t[1]] ^ rcon);
            t[1] = context->sbox[t[2]];
            t[2] = context->sbox[t[3]];
            t[3] = context->sbox[first];
            rcon = static_cast<unsigned char>((rcon << 1) ^ ((rcon & 0x80) ? 0x1B : 0));
        }
        for (int j = 0; j < 4; ++j)
            w[4 * i + j] = static_cast<unsigned char>(w[4 * i - 16 + j] ^ t[j]);
    }
    return context;
}

unsigned char *aes128EncryptBlock(const Aes128Context *context, unsigned char block[16])
{
    if (context && block)
        ecbBlocks(context->roundKeys, block, 16, true);
    return block;
}

unsigned char *aes128DecryptBlocks(const Aes128Context *context, unsigned char *buffer, int length)
{
    if (context && buffer && length > 0)
        ecbBlocks(context->roundKeys, buffer, (length + 15) / 16 * 16, false);
    return buffer;
}

void aes128SetKey(const unsigned char key[16])
{
    Aes128Context context;
    aes128ExpandKey(&context, key);
    std::lock_guard<std::mutex> lock(g_contextMutex);
    g_context = context;
    OPENSSL_cleanse(&context, sizeof context);
}

unsigned char *aes128EncryptBuffer(unsigned char *buffer, int length)
{
    ecb(nullptr, buffer, length, true);
    return buffer;
}

unsigned char *aes128DecryptBuffer(unsigned char *buffer, int length)
{
    ecb(nullptr, buffer, length, false);
    return buffer;
}

unsigned char *aes128EncryptBufferWithKey(const unsigned char key[16], unsigned char *buffer, int length)
{
    if (key)
        ecb(key, buffer, length, true);
    return buffer;
}

unsigned char *aes128DecryptBufferWithKey(const unsigned char key[16], unsigned char *buffer, int length)
{
    if (key)
        ecb(key, buffer, length, false);
    return buffer;
}

void base64EncodeBuffer(char *out, const unsigned char *data, unsigned length)
{
    unsigned o = 0;
    for (unsigned i = 0; i < length; i += 3) {
        const unsigned n = length - i;
        const unsigned v = (unsigned(data[i]) << 16) | (n > 1 ? unsigned(data[i + 1]) << 8 : 0u) | (n > 2 ? data[i + 2] : 0u);
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = n > 2 ? kAlphabet[v & 63] : '=';
    }
    out[o] = '\0';
}

int base64DecodeBuffer(unsigned char *out, const char *text)
{
    const char *p = text;
    if (p[0] == '+' && p[1] == ' ')
        p += 2;
    int written = 0;
    while (*p && *p != '\r') {
        int d[4];
        for (int i = 0; i < 4; ++i) {
            const bool padding = i >= 2 && p[i] == '=';
            d[i] = padding ? 0 : decodeChar(p[i]);
            // A zero byte fails here too, so the group never reads past the end of the text.
            if (d[i] < 0)
                return -1;
        }
        const unsigned v = unsigned(d[0]) << 18 | unsigned(d[1]) << 12 | unsigned(d[2]) << 6 | unsigned(d[3]);
        out[written++] = static_cast<unsigned char>(v >> 16);
        if (p[2] != '=') {
            out[written++] = static_cast<unsigned char>(v >> 8);
            if (p[3] != '=')
                out[written++] = static_cast<unsigned char>(v);
        }
        const bool padded = p[3] == '=';
        p += 4;
        if (padded)
            break;
    }
    return written;
}

std::string base64DecodeToString(const char *text, int length)
{
    std::string out;
    if (!text)
        return out;
    unsigned acc = 0;
    int inGroup = 0;
    for (int i = 0; i < length && text[i]; ++i) {
        if (text[i] == '=') {
            if (inGroup == 1 && !(i + 1 < length && text[i + 1] == '='))
                return std::string();
            continue;
        }
        const int d = decodeChar(text[i]);
        if (d < 0)
            continue;
        acc = (acc << 6) | unsigned(d);
        inGroup = (inGroup + 1) % 4;
        if (inGroup != 1)
            out.push_back(static_cast<char>((acc >> (2 * ((4 - inGroup) % 4))) & 0xff));
    }
    return out;
}

int zqPbkdf2Sha256(const unsigned char *password, size_t passwordLength, const unsigned char *salt, size_t saltLength,
                   unsigned iterations, unsigned char *out, size_t outLength)
{
    return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char *>(password), int(passwordLength), salt, int(saltLength),
                             int(iterations), EVP_sha256(), int(outLength), out) == 1
               ? 0
               : -1;
}

int zqRandomBytes(unsigned char *out, size_t length) { return RAND_bytes(out, int(length)) == 1 ? 0 : -1; }

int zqConstantTimeEqual(const void *a, const void *b, size_t length) { return CRYPTO_memcmp(a, b, length) == 0; }

namespace {

constexpr size_t kStoredBlockBytes = 32;
constexpr size_t kMaxStoredChars = 64;

} // namespace

std::string storedPasswordText(const std::string &password, const unsigned char *key)
{
    if (password.empty() || password.size() > kStoredBlockBytes)
        return std::string();
    unsigned char block[kStoredBlockBytes] = {};
    std::memcpy(block, password.data(), password.size());
    ecb(key, block, int(kStoredBlockBytes), true);
    char text[4 * ((kStoredBlockBytes + 2) / 3) + 1];
    base64EncodeBuffer(text, block, unsigned(kStoredBlockBytes));
    OPENSSL_cleanse(block, sizeof block);
    return text;
}

std::string passwordFromStoredText(const std::string &stored, const unsigned char *key)
{
    if (stored.empty() || stored.size() > kMaxStoredChars)
        return std::string();
    // 64 characters decode to at most 48 bytes; the rest stays zero.
    unsigned char buffer[kMaxStoredChars] = {};
    if (base64DecodeBuffer(buffer, stored.c_str()) < 0)
        return std::string();
    ecb(key, buffer, int(kStoredBlockBytes), false);
    const std::string password(reinterpret_cast<const char *>(buffer), strnlen(reinterpret_cast<const char *>(buffer), kStoredBlockBytes));
    OPENSSL_cleanse(buffer, sizeof buffer);
    return password;
}
