#pragma once

#include <QByteArray>

// The remembered-login tokens, one per account, kept in the owner-only main settings. Only their verifiers
// are in the database, so neither file alone logs anybody in.
namespace zqRememberTokens {
QByteArray token(qint64 userId);
void setToken(qint64 userId, const QByteArray &token);
void clearToken(qint64 userId);
} // namespace zqRememberTokens
