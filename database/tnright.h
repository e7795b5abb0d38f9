#pragma once

#include <QString>

#include <functional>

// One rights group, a row of TRight. Bit n of the flags grants group right n (0 to 14 carry a right).
class TNRight
{
public:
    static constexpr int kRightCount = 15;
    static constexpr int kTopologyBit = 12;
    static constexpr quint64 kAllRights = 0xFFFFFFFFull;

    // The flags of a new group follow the customer and, for bit 12, the logged-in user's own rights.
    TNRight();

    bool hasRight(int n) const;
    void setRight(int n, bool on);

    // Asks whether the logged-in user has a group right; the login area installs it while a user is
    // logged in and removes it (an empty function) otherwise.
    static void setCurUserRightCheck(const std::function<bool(int)> &check);

    qint64 id = 0;
    QString name;
    quint64 right = 0;
    QString description;
    int checkState = 0;
};
