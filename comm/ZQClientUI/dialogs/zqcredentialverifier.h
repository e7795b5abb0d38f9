#pragma once

class QString;

// Checks a password against the stored credential of the user logged in now. The accounts code provides
// it; until one is set, confirmations that need it are refused.
class IUserCredentialVerifier
{
public:
    virtual ~IUserCredentialVerifier() = default;
    virtual bool verifyCurrentUserPassword(const QString &password) const = 0;
};
