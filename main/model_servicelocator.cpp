#include "model_servicelocator.h"

#include "databasewrap.h"
#include "hybridobjectconfigtable.h"
#include "zqaccounttablemodel.h"
#include "zqalarmandmanualschedule.h"
#include "zqattendanceconfigtable.h"
#include "zqattentdancescenetable.h"
#include "zqchannelalarm.h"
#include "zqchannelrighttable.h"
#include "zqclientconfig.h"
#include "zqclouduserforcmslogin.h"
#include "zqcruiseplantable.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdbtransaction.h"
#include "zqdevforcmslogintable.h"
#include "zqdevthread.h"
#include "zqdevwrap.h"
#include "zqequipmentmodel.h"
#include "zqequipmenttable.h"
#include "zqgroupchtable.h"
#include "zqgrouptable.h"
#include "zqhttpobj.h"
#include "zqlocalalarmrecordfileinfotable.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqrightsmodel.h"
#include "zqsplashscreen.h"
#include "zqusertable.h"
#include "zquserpwdtable.h"

#include "devmsgdistributor.h"
#include "zqalarmhandling.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QSharedPointer>
#include <QWidget>

namespace {

struct LocatorState
{
    Model_ServiceLocator *locator = nullptr;
    QWidget *mainWindow = nullptr;
    zqaccounttablemodel *accounts = nullptr;
    zqrightsmodel *rights = nullptr;
    zqclouduserforcmslogin *cloudUsers = nullptr;
    zqEquipmentModel *equipment = nullptr;
    zqsplashscreen *splash = nullptr;
    zqdevthread *devThread = nullptr;
    DevMsgDistributor *distributor = nullptr;
    zqalarmhandling *alarms = nullptr;
    QSharedPointer<QNetworkAccessManager> network;
    bool networkReleased = false;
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
    zqhttpobj::setNetworkManagerSource(&Model_ServiceLocator::getNetworkAccessManager);
}

Model_ServiceLocator::~Model_ServiceLocator()
{
    LocatorState &s = state();
    deleteAndReset(s.accounts);
    // The adapter stops handing payloads over before the handler and its receiver go.
    devBase::setAlarmSink(nullptr);
    deleteAndReset(s.alarms);
    deleteAndReset(s.distributor);
    deleteAndReset(s.equipment);
    deleteAndReset(s.splash);
    deleteAndReset(s.devThread);
    s.network.reset();
    s.networkReleased = true;
    // The rights object reads the rights model; both go before the model.
    zqCurrentUser::clear();
    zqCurrentUser::setRightsModel(nullptr);
    s.rights = nullptr; // a child, deleted with the locator
    s.cloudUsers = nullptr; // a child as well
    s.mainWindow = nullptr;
    if (s.locator == this)
        s.locator = nullptr;
}

bool Model_ServiceLocator::checkDbTables(QStringList *failed)
{
    using Check = std::function<bool(zqdatabase *)>;
    const struct
    {
        const char *connection;
        bool inTransaction;
        QList<Check> checks;
    } connections[] = {
        {"base",
         true,
         {zqEquipmentTable::checkTable, zqgrouptable::repairGrpObjTable, zqdevforcmslogintable::checkTable,
          zqusertable::checkTable, zquserpwdtable::checkTable, zqattentdancescenetable::checkTable,
          zqgroupchtable::checkTable, zqattendanceconfigtable::checkTable, zqChannelRightTable::checkTable,
          zqcruiseplantable::checkTable}},
        {"Alarm", true, {zqchannelalarm::checkTable, HybridObjectConfigTable::checkTable}},
        {"Local", false, {zqalarmandmanualschedule::checkTable}},
    };
    bool all = true;
    for (const auto &connection : connections) {
        const QString name = QString::fromLatin1(connection.connection);
        bool ok = false;
        const QList<Check> checks = connection.checks;
        const bool inTransaction = connection.inTransaction;
        DataBaseWrap::getDataBase(name)->sendSql([&ok, checks, inTransaction](zqdatabase *db) {
            if (!db)
                return;
            std::unique_ptr<zqdbtransaction> transaction(inTransaction ? new zqdbtransaction(db) : nullptr);
            ok = true;
            for (const Check &check : checks)
                ok = check(db) && ok;
            if (transaction) {
                // A half-done upgrade would leave the file between two versions.
                if (ok)
                    ok = transaction->commit();
                else
                    transaction->rollback();
            }
        });
        if (!ok) {
            qCritical() << "Model_ServiceLocator::checkDbTables: the schema check of" << name << "failed";
            all = false;
            if (failed)
                *failed << name;
        }
    }
    return all;
}

void Model_ServiceLocator::initBaseServices()
{
    LocatorState &s = state();
    if (!s.accounts)
        s.accounts = new zqaccounttablemodel;
    if (!s.rights)
        s.rights = new zqrightsmodel(this);
    zqCurrentUser::setRightsModel(s.rights);
    if (!s.cloudUsers)
        s.cloudUsers = new zqclouduserforcmslogin(this);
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
    DataBaseWrap::getDataBase(QStringLiteral("Local"))->sendSql([](zqdatabase *db) {
        zqlocalalarmrecordfileinfotable::checkTable(db);
        zqlocalmanualrecordfileinfotable::checkTable(db);
    });
}

void Model_ServiceLocator::initServices()
{
    if (!state().equipment) {
        state().equipment = new zqEquipmentModel;
        // The parameter bridge sits below the model and reaches it only by this signal.
        if (zqdevwrap *wrap = zqdevwrap::instance())
            QObject::connect(wrap, &zqdevwrap::requestFinished, state().equipment,
                             &zqEquipmentModel::CompleteQueryDevInfo);
    }
    if (!state().distributor) {
        state().distributor =
            new DevMsgDistributor(this, !QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty());
        // Parsed alarms find their device through the model's id map.
        state().distributor->setDeviceLookup([](quint64 id) {
            return state().equipment ? state().equipment->getDeviceById(id) : nullptr;
        });
    }
    if (!state().alarms) {
        state().alarms = new zqalarmhandling;
        QObject::connect(state().alarms, &zqalarmhandling::processFinished, state().distributor,
                         &DevMsgDistributor::disturbuteAlarm);
        devBase::setAlarmSink(state().alarms);
    }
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

void Model_ServiceLocator::setCurUser(const zquser *user)
{
    zqCurrentUser::set(user ? std::make_shared<zquser>(*user) : nullptr);
}

zquser *Model_ServiceLocator::getCurUser() { return zqCurrentUser::user().get(); }
zqCurUserRight *Model_ServiceLocator::getCurUserRight() { return zqCurrentUser::rights(); }
zqClientConfig *Model_ServiceLocator::getClientConfig() { return zqClientConfig::instance(); }
zqaccounttablemodel *Model_ServiceLocator::getAccountTableModel() { return state().accounts; }
zqrightsmodel *Model_ServiceLocator::getRightsModel() { return state().rights; }
zqclouduserforcmslogin *Model_ServiceLocator::getCloudUserForCmsLogin() { return state().cloudUsers; }
zqEquipmentModel *Model_ServiceLocator::getEquipmentModel() { return state().equipment; }

DevMsgDistributor *Model_ServiceLocator::getDevMsgDistributor() { return state().distributor; }

zqdevthread *Model_ServiceLocator::getDevThread()
{
    if (!state().devThread)
        state().devThread = new zqdevthread;
    return state().devThread;
}

zqsplashscreen *Model_ServiceLocator::getSplashScreen()
{
    if (!state().splash)
        state().splash = new zqsplashscreen;
    return state().splash;
}

QNetworkAccessManager *Model_ServiceLocator::getNetworkAccessManager()
{
    LocatorState &s = state();
    if (!s.network && !s.networkReleased) {
        s.network.reset(new QNetworkAccessManager);
        s.network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return s.network.data();
}
