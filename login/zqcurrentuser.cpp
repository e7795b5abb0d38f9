#include "zqcurrentuser.h"

#include "tnright.h"
#include "zqcuruserright.h"
#include "zqrightsmodel.h"
#include "zquser.h"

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

} // namespace

std::shared_ptr<zquser> zqCurrentUser::user() { return state().user; }

zqCurUserRight *zqCurrentUser::rights() { return state().rights.get(); }

void zqCurrentUser::set(const std::shared_ptr<zquser> &user)
{
    State &s = state();
    s.user = user;
    if (s.rights)
        s.rights->setParent(nullptr);
    s.rights.reset(new zqCurUserRight(user, s.model));
    // New groups leave out the topology right when the logged-in user lacks it.
    TNRight::setCurUserRightCheck([](int bit) {
        zqCurUserRight *rights = zqCurrentUser::rights();
        return !rights || rights->hasRight(bit);
    });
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
