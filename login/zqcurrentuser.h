#pragma once

#include <memory>

struct zquser;
class zqCurUserRight;
class zqrightsmodel;

// The logged-in local account and its rights, kept for the whole process on the GUI thread; the service
// locator's getters read them.
namespace zqCurrentUser {

// Null before the first account is set.
std::shared_ptr<zquser> user();
// Null before the first account is set; callers treat null as no rights.
zqCurUserRight *rights();
// The administrator's own session (account type 0).
bool isAdministrator();
// A right of the current account. Without a rights object only the administrator's session has it.
bool hasRight(int bit);
// Makes the account current and rebuilds its rights; the previous rights object is deleted.
void set(const std::shared_ptr<zquser> &user);
// The rights model the rights objects take the groups from.
void setRightsModel(zqrightsmodel *model);
zqrightsmodel *rightsModel();
// Forgets the account and deletes its rights (at the end, or before the models go).
void clear();

} // namespace zqCurrentUser
