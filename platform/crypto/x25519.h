#pragma once

#include <string>

// Key exchange and sealing for device passwords, LAN search messages and sealed files: X25519, HKDF-SHA256 and
// AES-256-GCM over OpenSSL. Byte strings travel as std::string; out is filled only on success. Each context holds
// one key pair and is used by one thread at a time.

// A context with a fresh key pair; null when the random source fails.
void *createX25519();
void destroyX25519(void *context);
// The context's public key as Base64 text (44 characters); empty without a context.
std::string getPublicKey(void *context, bool asText);

// Towards a peer's public key (Base64 text): printable text that the peer opens with this context's public key.
bool encrypt(void *context, const std::string &peerPublicKey, const std::string &plain, std::string &out,
             bool asText);
bool decrypt(void *context, const std::string &peerPublicKey, const std::string &cipher, std::string &out);

// Sealing with a 32-byte key. Every sealing draws its own random nonce and carries it in the output, so a repeated
// nonce argument never repeats a nonce; nonce is kept for the callers' form. The output starts with the byte 0xB0,
// or is its Base64 text when asText. decrypt256 takes either form and fails on a wrong key or changed data.
bool encrypt256(void *context, const std::string &key, const std::string &nonce, const std::string &plain,
                std::string &out, bool asText);
bool decrypt256(void *context, const std::string &key, const std::string &sealed, std::string &out);

// Standard Base64; decoding skips white space and fails on any other character outside the alphabet.
bool base64_encode(void *context, const std::string &in, std::string &out);
bool base64_decode(void *context, const std::string &in, std::string &out);

// The raw X25519 function: shared secret of a 32-byte private key and a 32-byte public key.
bool x25519Agree(const std::string &privateKey, const std::string &peerPublicKey, std::string &shared);
