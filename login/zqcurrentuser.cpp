#include "zqcurrentuser.h"

#include "tnright.h"
#include "zqcredentialverifier.h"
#include "zqcredentials.h"
#include "zqcuruserright.h"
#include "zqrightsmodel.h"
#include "zquser.h"
#include "zqverifypassword.h"

#include <QPointer>

namespace {

struct State
{
    std::shared_ptr<zquser> user;
    std::unique_ptr<zqCurUserRight> rights;
    QPointer<zqrightsmodel> model;
};

State &state()
{
    static State s;
    return s;
}

// Password confirmations check the logged-in account's stored hash; with no account they refuse.
class CurrentUserVerifier : public IUserCredentialVerifier
{
public:
    bool verifyCurrentUserPassword(const QString &password) const override
    {
        const std::shared_ptr<zquser> user = state().user;
        return user && zqCredentials::verifySecret(password, user->password);
    }
};

} // namespace

std::shared_ptr<zquser> zqCurrentUser::user() { return state().user; }

zqCurUserRight *zqCurrentUser::rights() { return state().rights.get(); }

bool zqCurrentUser::isAdministrator()
{
    const zquser *user = state().user.get();
    return user && user->type == 0;
}

bool zqCurrentUser::hasRight(int bit)
{
    const zqCurUserRight *rights = state().rights.get();
    return rights ? rights->hasRight(bit) : isAdministrator();
}

void zqCurrentUser::set(const std::shared_ptr<zquser> &user)
{
    State &s = state();
    s.user = user;
    if (s.rights)
        s.rights->setParent(nullptr);
    s.rights.reset(new zqCurUserRight(user, s.model));
    static const CurrentUserVerifier verifier;
    zqverifypassword::setCredentialVerifier(&verifier);
    // New groups leave out the topology right when the logged-in user lacks it.
    TNRight::setCurUserRightCheck(&zqCurrentUser::hasRight);
}

void zqCurrentUser::setRightsModel(zqrightsmodel *model) { state().model = model; }

zqrightsmodel *zqCurrentUser::rightsModel() { return state().model; }

void zqCurrentUser::clear()
{
    State &s = state();
    TNRight::setCurUserRightCheck(std::function<bool(int)>());
    s.rights.reset();
    s.user.reset();
}
