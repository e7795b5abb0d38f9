#include "zqcrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <mutex>

namespace {

unsigned char g_key[16];
std::mutex g_keyMutex;

int blockedLength(const unsigned char *buffer, int length)
{
    const int bytes = length == 0 ? int(std::strlen(reinterpret_cast<const char *>(buffer))) + 1 : length;
    return (bytes + 15) / 16 * 16;
}

void ecb(const unsigned char *givenKey, unsigned char *buffer, int length, bool encrypt)
{
    if (!buffer || length < 0)
        return;
    const int total = blockedLength(buffer, length);
    unsigned char key[16];
    if (givenKey) {
        std::memcpy(key, givenKey, sizeof key);
    } else {
        std::lock_guard<std::mutex> lock(g_keyMutex);
        std::memcpy(key, g_key, sizeof key);
    }
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return;
    int written = 0;
    if (EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1) {
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, buffer, &written, buffer, total);
    }
    EVP_CIPHER_CTX_free(ctx);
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

void aes128SetKey(const unsigned char key[16])
{
    std::lock_guard<std::mutex> lock(g_keyMutex);
    std::memcpy(g_key, key, sizeof g_key);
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
    int written = 0;
    unsigned acc = 0;
    int bits = 0;
    for (const char *p = text; *p && *p != '\r'; ++p) {
        if (*p == '=')
            break;
        const int d = decodeChar(*p);
        if (d < 0)
            return -1;
        acc = (acc << 6) | unsigned(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[written++] = static_cast<unsigned char>((acc >> bits) & 0xff);
        }
    }
    return written;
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
