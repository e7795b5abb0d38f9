#include "pbkdf.h"

#include "zqcrypto.h"

int pbkdfDerive(const unsigned char *password, int passwordLength, const unsigned char *salt, int saltLength,
                int iterations, unsigned char *out, int outLength)
{
    if (!salt || !out || passwordLength < 0 || saltLength < 0 || iterations <= 0 || outLength <= 0)
        return -1;
    return zqPbkdf2Sha256(password, size_t(passwordLength), salt, size_t(saltLength), unsigned(iterations), out,
                          size_t(outLength));
}
