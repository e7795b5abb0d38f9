#pragma once

#include <cstddef>

// Small crypto helpers over OpenSSL.
#ifdef __cplusplus
extern "C" {
#endif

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
// Strict decoding: bytes written, or -1 at the first character outside the alphabet. Ends at the end
// of the text, at a carriage return or after padding.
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
#endif
