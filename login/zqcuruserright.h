#pragma once

#include <QObject>

struct zquser;

// The rights of the logged-in user; no user means no rights.
class zqCurUserRight : public QObject
{
    Q_OBJECT
public:
    explicit zqCurUserRight(const zquser *user, QObject *parent = nullptr);
    bool isAdministrator() const;
    bool hasRight(int bit) const;

private:
    const zquser *m_user;
};
