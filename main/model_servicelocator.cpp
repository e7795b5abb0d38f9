#include "model_servicelocator.h"

#include "databasewrap.h"
#include "zqaccounttablemodel.h"
#include "zqclientconfig.h"
#include "zqcuruserright.h"
#include "zqequipmentmodel.h"
#include "zqrightsmodel.h"
#include "zqsplashscreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

struct LocatorState
{
    Model_ServiceLocator *locator = nullptr;
    QWidget *mainWindow = nullptr;
    zquser *curUser = nullptr;
    zqCurUserRight *curUserRight = nullptr;
    zqaccounttablemodel *accounts = nullptr;
    zqrightsmodel *rights = nullptr;
    zqEquipmentModel *equipment = nullptr;
    zqsplashscreen *splash = nullptr;
};

LocatorState &state()
{
    static LocatorState s;
    return s;
}

template <typename T>
void deleteAndReset(T *&p)
{
    delete p;
    p = nullptr;
}

} // namespace

Model_ServiceLocator::Model_ServiceLocator(QObject *parent)
    : QObject(parent)
{
    state().locator = this;
}

Model_ServiceLocator::~Model_ServiceLocator()
{
    LocatorState &s = state();
    deleteAndReset(s.accounts);
    deleteAndReset(s.equipment);
    deleteAndReset(s.splash);
    deleteAndReset(s.curUserRight);
    s.rights = nullptr; // a child, deleted with the locator
    s.curUser = nullptr;
    s.mainWindow = nullptr;
    if (s.locator == this)
        s.locator = nullptr;
}

void Model_ServiceLocator::checkDbTables()
{
    // The schema upgrades of each connection run as one blocking job on its worker.
    for (const char *name : {"base", "Alarm", "Local"})
        DataBaseWrap::getDataBase(QString::fromLatin1(name))->sendSql([](zqdatabase *) {});
}

void Model_ServiceLocator::initBaseServices()
{
    LocatorState &s = state();
    if (!s.accounts)
        s.accounts = new zqaccounttablemodel;
    if (!s.rights)
        s.rights = new zqrightsmodel(this);
}

void Model_ServiceLocator::refreshRights()
{
    if (state().rights)
        state().rights->reload();
    if (state().accounts)
        state().accounts->reloadUsers();
}

void Model_ServiceLocator::checkLocalDbTables()
{
    DataBaseWrap::getDataBase(QStringLiteral("Local"))->sendSql([](zqdatabase *) {});
}

void Model_ServiceLocator::initServices()
{
    if (!state().equipment)
        state().equipment = new zqEquipmentModel;
}

void Model_ServiceLocator::startUpAfterMainWindow()
{
    // Nothing is loaded yet: the loading chain ends at once.
    if (QWidget *window = state().mainWindow)
        QCoreApplication::postEvent(window, new QEvent(QEvent::Type(kStartUpLoadedEvent)));
}

Model_ServiceLocator *Model_ServiceLocator::instance() { return state().locator; }

void Model_ServiceLocator::setMainWindow(QWidget *window)
{
    if (!state().mainWindow)
        state().mainWindow = window;
}

QWidget *Model_ServiceLocator::mainWindow() { return state().mainWindow; }

void Model_ServiceLocator::setCurUser(zquser *user)
{
    LocatorState &s = state();
    s.curUser = user;
    deleteAndReset(s.curUserRight);
    s.curUserRight = new zqCurUserRight(user);
}

zquser *Model_ServiceLocator::getCurUser() { return state().curUser; }
zqCurUserRight *Model_ServiceLocator::getCurUserRight() { return state().curUserRight; }
zqClientConfig *Model_ServiceLocator::getClientConfig() { return zqClientConfig::instance(); }
zqaccounttablemodel *Model_ServiceLocator::getAccountTableModel() { return state().accounts; }
zqrightsmodel *Model_ServiceLocator::getRightsModel() { return state().rights; }
zqEquipmentModel *Model_ServiceLocator::getEquipmentModel() { return state().equipment; }

zqsplashscreen *Model_ServiceLocator::getSplashScreen()
{
    if (!state().splash)
        state().splash = new zqsplashscreen;
    return state().splash;
}
