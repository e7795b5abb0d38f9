#include "tnright.h"

#include "zqclientconfig.h"


namespace {

// Customers whose editions offer the PoE switch topology right.
const int kTopologyCustomers[] = {CUSTOMER_FENNOX};

std::function<bool(int)> &curUserRightCheck()
{
    static std::function<bool(int)> check;
    return check;
}

} // namespace

TNRight::TNRight()
{
    right = kAllRights;
    const zqClientConfig *config = zqClientConfig::instance();
    if (config->isCustomer(CUSTOMER_DOVREL)) {
        for (int bit : {1, 2, 9, 10})
            setRight(bit, false);
    }
    bool topology = false;
    for (int customer : kTopologyCustomers)
        topology = topology || config->isCustomer(customer);
    if (!topology)
        setRight(kTopologyBit, false);
    const std::function<bool(int)> &check = curUserRightCheck();
    if (check && !check(kTopologyBit))
        setRight(kTopologyBit, false);
    setRight(15, false);
}

bool TNRight::hasRight(int n) const { return n >= 0 && n < 64 && (right >> n) & 1u; }

void TNRight::setRight(int n, bool on)
{
    if (n < 0 || n >= 64)
        return;
    if (on)
        right |= quint64(1) << n;
    else
        right &= ~(quint64(1) << n);
}

void TNRight::setCurUserRightCheck(const std::function<bool(int)> &check) { curUserRightCheck() = check; }
