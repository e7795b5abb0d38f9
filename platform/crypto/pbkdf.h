#pragma once

// Key derivation from a password and a device's salt: PBKDF2-HMAC-SHA256. 0 on success.
int pbkdfDerive(const unsigned char *password, int passwordLength, const unsigned char *salt, int saltLength,
                int iterations, unsigned char *out, int outLength);
