#include "zqaccounttablemodel.h"

#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqlanguagetable.h"
#include "zqremembertokens.h"
#include "zqrightsmodel.h"
#include "zqusertable.h"

namespace {

const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
const int kAdministratorText = 647;
const int kUserText = 688;
const int kCannotDeleteAdministratorText = 857;
const int kPopupSeconds = 6;
const qint64 kFirstAccountId = 1;

qint64 currentId()
{
    const std::shared_ptr<zquser> user = zqCurrentUser::user();
    return user ? user->id : -1;
}

} // namespace

zqaccounttablemodel::zqaccounttablemodel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_headers << tr(" ") << getLangText(154) << getLangText(300) << getLangText(834) << QStringLiteral("Rights Groups")
              << getLangText(760);
}

zqaccounttablemodel::~zqaccounttablemodel() = default;

bool zqaccounttablemodel::isProtected(const zquser &user)
{
    return user.name == QLatin1String("admin") || user.id == kFirstAccountId;
}

int zqaccounttablemodel::login(const QString &name, const QString &password, bool autoLogin, bool remember,
                               bool switchUser)
{
    QByteArray token;
    std::unique_ptr<zquser> user = zqusertable().login(name, password, autoLogin, remember, &token);
    return finishLogin(std::move(user), remember, token, switchUser);
}

int zqaccounttablemodel::loginRemembered(const QString &name, bool autoLogin, bool remember, bool switchUser)
{
    const std::unique_ptr<zquser> stored = zqusertable().queryUserByName(name);
    if (!stored)
        return kWrongCredentials;
    const QByteArray token = zqRememberTokens::token(stored->id);
    if (token.isEmpty())
        return kWrongCredentials;
    QByteArray kept;
    std::unique_ptr<zquser> user = zqusertable().loginWithToken(name, token, autoLogin, remember, &kept);
    return finishLogin(std::move(user), remember, kept, switchUser);
}

int zqaccounttablemodel::finishLogin(std::unique_ptr<zquser> user, bool remember, const QByteArray &token,
                                     bool switchUser)
{
    if (!user)
        return kWrongCredentials;
    if (remember && !token.isEmpty() && user->rememberPwd)
        zqRememberTokens::setToken(user->id, token);
    else
        zqRememberTokens::clearToken(user->id);

    const std::shared_ptr<zquser> previous = zqCurrentUser::user();
    const bool switching = switchUser && previous && !previous->name.isEmpty() && previous->name != user->name;
    std::shared_ptr<zquser> current(user.release());
    if (switching)
        emit userLoggedOut(previous->name);
    zqCurrentUser::set(current);
    loadVisibleUsers();
    emit userLoggedIn(current->name);
    if (switching)
        emit curUserChangeSingal();
    return kLoggedIn;
}

bool zqaccounttablemodel::isRememberedPwdValid(const zquser *user) const
{
    if (!user || !user->rememberPwd)
        return false;
    const std::unique_ptr<zquser> stored = zqusertable().queryUserByName(user->name);
    if (!stored || stored->id != user->id)
        return false;
    const QByteArray token = zqRememberTokens::token(stored->id);
    return zqCredentials::verifyToken(token, stored->password, stored->lastLoginPwd);
}

std::unique_ptr<zquser> zqaccounttablemodel::getSuperUser() const { return zqusertable().querySuperUser(); }

bool zqaccounttablemodel::addUser(const zquser &user)
{
    auto added = std::make_shared<zquser>(user);
    if (!zqusertable().addUser(*added))
        return false;
    beginInsertRows(QModelIndex(), m_users.size(), m_users.size());
    m_users << added;
    endInsertRows();
    return true;
}

bool zqaccounttablemodel::modifyUser(int row, const zquser &user)
{
    const bool saved = zqusertable().updateUser(user);
    if (zquser *shown = userAt(row)) {
        if (saved)
            *shown = user;
    }
    beginResetModel();
    endResetModel();
    updateHeaderCheckState();
    return saved;
}

bool zqaccounttablemodel::deleteUser(int row)
{
    zquser *user = userAt(row);
    if (!user || user->type == 0 || user->id == currentId())
        return false;
    const qint64 id = user->id;
    const QString name = user->name;
    if (!zqusertable().deleteUser(id))
        return false;
    zqRememberTokens::clearToken(id);
    emit userDeleted(id, name);
    beginRemoveRows(QModelIndex(), row, row);
    m_users.removeAt(row);
    endRemoveRows();
    updateHeaderCheckState();
    return true;
}

bool zqaccounttablemodel::deleteCheckedUsers()
{
    QList<std::shared_ptr<zquser>> chosen;
    for (const std::shared_ptr<zquser> &user : qAsConst(m_users)) {
        if (user->checkState != Qt::Checked || isProtected(*user))
            continue;
        if (user->type == 0) {
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kCannotDeleteAdministratorText), false, 0, 0,
                                                         kPopupSeconds);
            return false;
        }
        if (user->id != currentId())
            chosen << user;
    }
    if (chosen.isEmpty())
        return false;
    beginResetModel();
    for (const std::shared_ptr<zquser> &user : qAsConst(chosen)) {
        if (!zqusertable().deleteUser(user->id))
            continue;
        zqRememberTokens::clearToken(user->id);
        emit userDeleted(user->id, user->name);
        m_users.removeOne(user);
    }
    endResetModel();
    updateHeaderCheckState();
    return true;
}

zquser *zqaccounttablemodel::userAt(int row) const
{
    return row >= 0 && row < m_users.size() ? m_users.at(row).get() : nullptr;
}

bool zqaccounttablemodel::userNameExists(const QString &name) const
{
    for (const std::shared_ptr<zquser> &user : m_users) {
        if (user->name == name)
            return true;
    }
    return false;
}

void zqaccounttablemodel::loadVisibleUsers()
{
    const std::shared_ptr<zquser> current = zqCurrentUser::user();
    if (!current)
        return;
    beginResetModel();
    m_users.clear();
    if (current->type == 1) {
        m_users << current;
    } else {
        zqusertable table;
        if (std::unique_ptr<zquser> admin = table.querySuperUser())
            m_users << std::shared_ptr<zquser>(admin.release());
        for (const zquser &user : table.queryUsersByType())
            m_users << std::make_shared<zquser>(user);
    }
    endResetModel();
}

void zqaccounttablemodel::reloadUsers()
{
    zqusertable table;
    std::unique_ptr<zquser> admin = table.querySuperUser();
    beginResetModel();
    m_users.clear();
    if (admin)
        m_users << std::make_shared<zquser>(*admin);
    for (const zquser &user : table.queryUsersByType())
        m_users << std::make_shared<zquser>(user);
    endResetModel();
    const QStringList names = table.queryUserNames();
    std::unique_ptr<zquser> last = names.isEmpty() ? std::move(admin) : table.queryUserByName(names.first());
    if (last)
        zqCurrentUser::set(std::shared_ptr<zquser>(last.release()));
}

void zqaccounttablemodel::updateUser(const zquser &user)
{
    for (const std::shared_ptr<zquser> &shown : qAsConst(m_users)) {
        if (shown->id == user.id) {
            shown->autoLogin = user.autoLogin;
            return;
        }
    }
}

void zqaccounttablemodel::getUserNames(QStringList &names) const
{
    for (const std::shared_ptr<zquser> &user : m_users)
        names << user->name;
}

const zquser *zqaccounttablemodel::getUserNameById(qint64 id) const
{
    for (const std::shared_ptr<zquser> &user : m_users) {
        if (user->id == id)
            return user.get();
    }
    return nullptr;
}

void zqaccounttablemodel::updateHeaderCheckState()
{
    int checked = 0;
    for (const std::shared_ptr<zquser> &user : qAsConst(m_users)) {
        if (user->checkState == Qt::Checked && !isProtected(*user))
            ++checked;
    }
    const int all = m_users.size() >= 2 ? m_users.size() - 1 : 1;
    if (checked == 0)
        emit dataChangeToheader(Qt::Unchecked);
    else if (checked >= all)
        emit dataChangeToheader(Qt::Checked);
    else
        emit dataChangeToheader(Qt::PartiallyChecked);
}

void zqaccounttablemodel::checkStateChange(Qt::CheckState state)
{
    beginResetModel();
    for (const std::shared_ptr<zquser> &user : qAsConst(m_users))
        user->checkState = state;
    endResetModel();
}

int zqaccounttablemodel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_users.size(); }

int zqaccounttablemodel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const std::shared_ptr<zquser> current = zqCurrentUser::user();
    return current && current->type == 1 ? kColumnCount - 1 : kColumnCount;
}

QVariant zqaccounttablemodel::data(const QModelIndex &index, int role) const
{
    const zquser *user = index.isValid() ? userAt(index.row()) : nullptr;
    if (!user)
        return QVariant();
    switch (role) {
    case Qt::TextAlignmentRole:
        return kCentred;
    case kDeletableRole:
        return user->type != 0 && user->id != currentId();
    case kNotProtectedRole:
        return !isProtected(*user);
    case Qt::CheckStateRole:
        if (index.column() != 0 || user->type == 0 || user->id == currentId() || isProtected(*user))
            return QVariant();
        return user->checkState;
    case Qt::DisplayRole:
        break;
    default:
        return QVariant();
    }
    switch (index.column()) {
    case 1:
        return index.row() + 1;
    case 2:
        return user->name;
    case 3:
        return user->type == 0 ? getLangText(kAdministratorText) : getLangText(kUserText);
    case 4: {
        const zqrightsmodel *rights = zqCurrentUser::rightsModel();
        const TNRight *group = rights ? rights->getRightMap().value(qint64(user->rightId)) : nullptr;
        return group ? group->name : QString();
    }
    default:
        return QVariant();
    }
}

bool zqaccounttablemodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    zquser *user = index.isValid() ? userAt(index.row()) : nullptr;
    if (role != Qt::CheckStateRole || !value.isValid() || !user)
        return false;
    const int state = value.toInt();
    if (state == Qt::Unchecked || state == Qt::Checked)
        user->checkState = state;
    updateHeaderCheckState();
    return true;
}

QVariant zqaccounttablemodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(orientation)
    if (role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QVariant();
    return m_headers.value(section);
}

Qt::ItemFlags zqaccounttablemodel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
