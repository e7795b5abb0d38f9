#pragma once

#include <cstddef>
#ifdef __cplusplus
#include <string>
#endif

// Small crypto helpers over OpenSSL.
#ifdef __cplusplus
extern "C" {
#endif

// AES-128 key schedule with its tables; results equal any standard AES-128-ECB under the same key.
typedef struct Aes128Context
{
    unsigned char sbox[256];
    unsigned char inverseSbox[256];
    unsigned char roundKeys[176];
} Aes128Context;

Aes128Context *aes128ExpandKey(Aes128Context *context, const unsigned char key[16]);
unsigned char *aes128EncryptBlock(const Aes128Context *context, unsigned char block[16]);
// Every 16-byte block that starts below length, in place.
unsigned char *aes128DecryptBlocks(const Aes128Context *context, unsigned char *buffer, int length);

// The 16-byte key of the stored-password format; the installation supplies it as a setting.
void aes128SetKey(const unsigned char key[16]);
// AES-128-ECB in place over ceil(length / 16) blocks of 16 bytes; a length of 0 means strlen + 1.
// The caller's buffer must hold that many whole blocks.
unsigned char *aes128EncryptBuffer(unsigned char *buffer, int length);
unsigned char *aes128DecryptBuffer(unsigned char *buffer, int length);
// The same under a key of the caller's, for texts written under another key than the installation's.
unsigned char *aes128EncryptBufferWithKey(const unsigned char key[16], unsigned char *buffer, int length);
unsigned char *aes128DecryptBufferWithKey(const unsigned char key[16], unsigned char *buffer, int length);

// Standard Base64; out has room for 4 * ceil(length / 3) + 1 characters and ends with a zero byte.
void base64EncodeBuffer(char *out, const unsigned char *data, unsigned length);
// Strict decoding of whole groups of four: bytes written, or -1 at the first invalid character (what was written
// stays). A leading "+ " is skipped; ends at the end of the text, at a carriage return or after padding.
// out needs 3 bytes for every 4 characters.
int base64DecodeBuffer(unsigned char *out, const char *text);

// PBKDF2-HMAC-SHA256; 0 on success.
int zqPbkdf2Sha256(const unsigned char *password, size_t passwordLength, const unsigned char *salt, size_t saltLength,
                   unsigned iterations, unsigned char *out, size_t outLength);
// Cryptographically strong random bytes; 0 on success.
int zqRandomBytes(unsigned char *out, size_t length);
// 1 when equal; the time taken does not depend on where the inputs differ.
int zqConstantTimeEqual(const void *a, const void *b, size_t length);

#ifdef __cplusplus
}

// Lenient decoding of at most length characters: characters outside the alphabet are skipped; empty when a
// group holds a single character before its padding.
std::string base64DecodeToString(const char *text, int length);

// The stored password text every table, dialog and device list shares: 1 to 32 bytes, zero-padded to 32, AES-128
// under key (the process key when null), Base64: 44 characters. Empty for a password that does not fit.
std::string storedPasswordText(const std::string &password, const unsigned char *key = nullptr);
// The bytes of a stored text up to the first zero byte; empty for a text that is empty, longer than 64 characters
// or not Base64.
std::string passwordFromStoredText(const std::string &stored, const unsigned char *key = nullptr);
#endif
