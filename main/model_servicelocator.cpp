#include "model_servicelocator.h"
#include "previewvideo.h"

// The alarm handler first: the device record shares a declaration of the call surface.
#include "zqalarmhandling.h"
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "faceoperateobj.h"
#include "hybridobjectconfigtable.h"
#include "localrecordschedulemodelmng.h"
#include "qdatabaseevent.h"
#include "recordpath.h"
#include "previewvideo.h"
#include "tnonlinedevicesmodel.h"
#include "zqaccounttablemodel.h"
#include "zqalarmandmanualschedule.h"
#include "zqapplytodevicemodel.h"
#include "zqattendanceconfigtable.h"
#include "zqattendancetablemodel.h"
#include "zqattentdancescenetable.h"
#include "zqchannelalarm.h"
#include "zqchanneldata.h"
#include "zqchannelrighttable.h"
#include "zqclientconfig.h"
#include "zqcloudmanage.h"
#include "zqclouduserforcmslogin.h"
#include "zqcruiseplans.h"
#include "zqpreview.h"
#include "zqvideoscreen.h"
#include "zqcruiseplantable.h"
#include "zqcustomtreewidget.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdbtransaction.h"
#include "zqdevforcmslogins.h"
#include "zqdevforcmslogintable.h"
#include "zqdevsession.h"
#include "zqdevthread.h"
#include "zqdevwrap.h"
#include "zqemapsmodel.h"
#include "zqemaptreemodel.h"
#include "zqequipmentmodel.h"
#include "zqequipmenttable.h"
#include "zqemailmanager.h"
#include "zqeventhandlingmodel.h"
#include "zqfacemodelconfiguration.h"
#include "zqgroupchtable.h"
#include "zqgroupdata.h"
#include "zqgrouptable.h"
#include "zqhttpobj.h"
#include "zqipcrelationmodel.h"
#include "zqlocalalarmrecordfileinfotable.h"
#include "zqlocalalarmtable.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqlocalrecordfileinfosmng.h"
#include "zqlanguagetable.h"
#include "zqlocaltreemodel.h"
#include "zqloginmode.h"
#include "zqlogtimer.h"
#include "zqpbbackuprecordmodel.h"
#include "zqpeseonmanagementmodel.h"
#include "zqpicoperateobj.h"
#include "zqrepeatvisitorstablemodel.h"
#include "zqrightsmodel.h"
#include <QAbstractProxyModel>
#include "zqschedulemodel.h"
#include "zqspeakeralarmconfig.h"
#include "zqspeakerrelation.h"
#include "zqsplashscreen.h"
#include "zqthemepath.h"
#include "zqtreemodel.h"
#include "zqtreeviewmodel.h"
#include "zqusertable.h"
#include "zquserpwdtable.h"
#include "zqwaitingdialog.h"

#include "devmsgdistributor.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSettings>
#include <QSharedPointer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The shared tree's lookups for the rights checks: a channel of a custom group is checked as the device's own
// channel, and the rights editor shows the tree.
class treeRightsLookup : public zqCurUserRight::TreeLookup
{
public:
    void setTree(zqtreemodel *tree) { m_tree = tree; }
    zqgroupdata *findGroupById(quint64 id) const override { return m_tree ? m_tree->findGroupById(id) : nullptr; }
    QList<zqchanneldata *> ownChannels() const override
    {
        return m_tree ? m_tree->getAllChannels(zqtreemodel::OwnOnly) : QList<zqchanneldata *>();
    }
    QAbstractItemModel *treeModel() const override { return m_tree; }
    zqitemdata *itemAt(const QModelIndex &index) const override { return m_tree ? m_tree->getItem(index) : nullptr; }

private:
    QPointer<zqtreemodel> m_tree;
};

const char *const kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";
const char *const kCleanupDayFormat = "yyyyMMdd";
// How many old alarm recordings one start-up clean-up takes off the index at most.
const int kCleanupBatch = 32;
const int kChannelPrefixText = 1051;
const int kIpChannelPrefixText = 1052;
const int kInvalidTimeField = 255;
const int kMissingFileVendor = 4;
const int kUnknownSdkKind = 4;
const int kCloudAuthSeconds = 30;

struct LocatorState
{
    Model_ServiceLocator *locator = nullptr;
    QWidget *mainWindow = nullptr;
    QString programFolder;
    QString lastDownloadPath;

    zqlogtimer *logTimer = nullptr;
    zqaccounttablemodel *accounts = nullptr;
    zqdevforcmslogins *devLogins = nullptr;
    DeviceIteminfo *curDevices[2] = {nullptr, nullptr};
    zqpeseonmanagementmodel *persons = nullptr;
    zqclouduserforcmslogin *cloudUsers = nullptr;
    zqrightsmodel *rights = nullptr;

    zqEquipmentModel *equipment = nullptr;
    zqtreemodel *tree = nullptr;
    zqTreeViewModel *treeView = nullptr;
    TNOnlineDevicesModel *onlineDevices = nullptr;
    zqipcrelationmodel *ipcRelations = nullptr;
    zqemapsmodel *emaps = nullptr;
    zqLocalRecordFileInfosMng *recordFileInfos = nullptr;
    localrecordscheduleModelMng *recordSchedules = nullptr;
    zqattentdancescenetable *attendanceScenes = nullptr;
    zqattendanceconfigtable *attendanceConfig = nullptr;
    zqspeakerrelation *speakerRelation = nullptr;
    zqspeakeralarmconfig *speakerAlarmConfig = nullptr;
    zqchannelalarm *channelAlarm = nullptr;
    zqlocalmanualrecordfileinfotable *manualRecordFiles = nullptr;
    zqlocalalarmrecordfileinfotable *alarmRecordFiles = nullptr;
    DevMsgDistributor *distributor = nullptr;
    zqalarmhandling *alarms = nullptr;
    zqcruiseplans *cruisePlans = nullptr;
    QPointer<QNetworkAccessManager> network;
    bool networkReleased = false;
    RecordPath *recordPath = nullptr;
    zqeventhandlingmodel *eventHandling = nullptr;
    FaceOperateObj *faceOperate = nullptr;
    zqpicoperateobj *picOperate = nullptr;
    zqlocaltreemodel *localTree = nullptr;
    zqlocalalarmtable *localAlarms = nullptr;
    zqpbbackuprecordmodel *backupRecords = nullptr;

    zqapplytodevicemodel *applyToDeviceEx = nullptr;
    zqschedulemodel *schedules = nullptr;
    zqemaptreemodel *emapTree = nullptr;
    zqwaitingdialog *waiting = nullptr;
    zqsplashscreen *splash = nullptr;
    zqdevthread *devThread = nullptr;

    // What the start-up loading chain reads into, until the models take it.
    QList<DeviceIteminfo *> loadedDevices;
    QMap<quint64, zqgroupdata *> loadedGroups;
    QMap<quint64, zqchanneldata *> loadedChannels;
    QMap<quint64, QMap<quint64, zqchanneldata *>> loadedDeviceChannels;
    QElapsedTimer loading;
};

LocatorState &state()
{
    static LocatorState s;
    return s;
}

// Loaded once and never freed: the icons outlive every view that shows them.
struct LocatorPictures
{
    QMap<QString, QIcon> icons;
    QList<QImage> streamImages;
    QList<QImage> statusImages;
};

LocatorPictures &pictures()
{
    static LocatorPictures p;
    return p;
}

template <typename T>
void deleteAndReset(T *&p)
{
    delete p;
    p = nullptr;
}

const char *const kChannelStates[] = {"ch_offline", "ch_online", "ch_online+play", "ch_offline+play", "ch_alarm",
                                      "ch_alarm+play", "ch_sleep", "localRec_ch_online", "localRec_ch_offline",
                                      "ch_online+map", "ch_offline+map"};
const char *const kEmapColours[] = {"red-color", "green-color", "gray-color", "black-color",
                                    "yellow-color", "blue-color", "white-color"};
const char *const kStreamImages[] = {"covered", "intelligent", "motion", "PIR", "recording", "IO", "SubStream",
                                     "MainStream"};
const char *const kStatusImages[] = {"Red_Motion", "Green_Motion", "Red_IO", "Green_IO", "Red_Pir", "Green_Pir",
                                     "Continous", "Red_Hdd", "Red_preson"};
const char *const kCruiseIcons[] = {"Cruise_1", "Cruise_4", "Cruise_6", "Cruise_8", "Cruise_9", "Cruise_10",
                                    "Cruise_10-1", "Cruise_13", "Cruise_13-1", "Cruise_14", "Cruise_16",
                                    "Cruise_17", "Cruise_19", "Cruise_22", "Cruise_25", "Cruise_32",
                                    "Cruise_48", "Cruise_64", "Cruise_128"};
const int kPngCruiseIcons = 15;

QIcon themeIcon(const QString &name)
{
    QMap<QString, QIcon> &icons = pictures().icons;
    auto it = icons.find(name);
    if (it == icons.end())
        it = icons.insert(name, QIcon(getPngPath(name)));
    return it.value();
}

QIcon treeIcon(zqtreenodehost::IconKind kind, int state, bool dome)
{
    switch (kind) {
    case zqtreenodehost::ChannelIcon:
        return Model_ServiceLocator::getChannelIcon(state, dome);
    case zqtreenodehost::GroupIcon:
        return Model_ServiceLocator::getGroupIcon(state != 0);
    case zqtreenodehost::SpeakerIcon:
        return Model_ServiceLocator::getSpeakerIcon(state != 0);
    case zqtreenodehost::NoPermissionIcon:
        return Model_ServiceLocator::getNoPermissionIcon();
    case zqtreenodehost::RootIcon:
        return QIcon(getSvgPath(QStringLiteral("model/grp_root")));
    case zqtreenodehost::RemoteGroupIcon:
        return themeIcon(QStringLiteral("Switch/remotegroup"));
    case zqtreenodehost::RemoteChannelIcon:
        return themeIcon(QStringLiteral("Switch/remotechannel"));
    }
    return QIcon();
}

QImage themeImage(const QString &name)
{
    return QImage(getPngPath(QStringLiteral("model/") + name)).convertToFormat(QImage::Format_ARGB32);
}

QNetworkAccessManager *newNetworkManager(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}

} // namespace

Model_ServiceLocator::Model_ServiceLocator(QObject *parent)
    : QObject(parent)
{
    state().locator = this;
    state().networkReleased = false;
    zqhttpobj::setNetworkManagerSource(&Model_ServiceLocator::getNetworkAccessManager);
}

Model_ServiceLocator::~Model_ServiceLocator()
{
    LocatorState &s = state();
    zqemailmanager::release();
    deleteAndReset(s.accounts);
    deleteAndReset(s.devLogins);
    deleteAndReset(s.curDevices[0]);
    deleteAndReset(s.curDevices[1]);
    deleteAndReset(s.persons);
    // The adapter stops handing payloads over before the handler and its receiver go.
    devBase::setAlarmSink(nullptr);
    deleteAndReset(s.alarms);
    deleteAndReset(s.equipment);
    zqcustomtreewidget::setTreeModel(nullptr);
    deleteAndReset(s.tree);
    deleteAndReset(s.treeView);
    deleteAndReset(s.onlineDevices);
    deleteAndReset(s.ipcRelations);
    deleteAndReset(s.applyToDeviceEx);
    deleteAndReset(s.emaps);
    deleteAndReset(s.emapTree);
    deleteAndReset(s.schedules);
    deleteAndReset(s.waiting);
    deleteAndReset(s.recordFileInfos);
    deleteAndReset(s.recordSchedules);
    deleteAndReset(s.attendanceScenes);
    deleteAndReset(s.attendanceConfig);
    PreviewVideo::setRecordServices(nullptr, nullptr, nullptr);
    deleteAndReset(s.manualRecordFiles);
    deleteAndReset(s.alarmRecordFiles);
    deleteAndReset(s.distributor);
    deleteAndReset(s.cruisePlans);
    deleteAndReset(s.faceOperate);
    deleteAndReset(s.picOperate);
    deleteAndReset(s.localTree);
    deleteAndReset(s.splash);
    if (s.network) {
        s.network->clearAccessCache();
        delete s.network.data();
    }
    s.networkReleased = true;
    deleteAndReset(s.localAlarms);
    deleteAndReset(s.speakerRelation);
    deleteAndReset(s.speakerAlarmConfig);
    deleteAndReset(s.channelAlarm);
    deleteAndReset(s.recordPath);
    if (s.backupRecords)
        s.backupRecords->interruptAll();
    deleteAndReset(s.backupRecords);
    deleteAndReset(s.devThread);
    qDeleteAll(s.loadedDevices);
    s.loadedDevices.clear();
    qDeleteAll(s.loadedGroups);
    s.loadedGroups.clear();
    qDeleteAll(s.loadedChannels);
    s.loadedChannels.clear();
    s.loadedDeviceChannels.clear();
    // The rights object reads the rights model; both go before the model.
    zqCurrentUser::clear();
    zqCurrentUser::setRightsModel(nullptr);
    // Children, deleted with the locator.
    s.rights = nullptr;
    s.cloudUsers = nullptr;
    s.logTimer = nullptr;
    s.eventHandling = nullptr;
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
    if (!s.logTimer)
        s.logTimer = new zqlogtimer(this);
    if (!s.accounts)
        s.accounts = new zqaccounttablemodel;
    if (!s.devLogins)
        s.devLogins = new zqdevforcmslogins(this);
    if (!s.curDevices[0]) {
        s.curDevices[0] = new DeviceIteminfo;
        s.curDevices[1] = new DeviceIteminfo;
    }
    if (!s.persons)
        s.persons = new zqpeseonmanagementmodel(this);
    if (!s.cloudUsers)
        s.cloudUsers = new zqclouduserforcmslogin(this);
    if (!s.rights)
        s.rights = new zqrightsmodel(this);
    zqCurrentUser::setRightsModel(s.rights);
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
    LocatorState &s = state();
    if (g_loginMode == 0)
        resumeCloudSignIn();
    if (!s.equipment) {
        s.equipment = new zqEquipmentModel(this);
        // Device objects log in through the engine; adapters are released on the device work thread.
        zqdevsession::instance()->setWorkThread(getDevThread());
        // Live windows open and close their streams on the same thread.
        PreviewVideo::setWorkThread(getDevThread());
        // The parameter bridge sits below the model and reaches it only by this signal.
        if (zqdevwrap *wrap = zqdevwrap::instance())
            QObject::connect(wrap, &zqdevwrap::requestFinished, s.equipment, &zqEquipmentModel::CompleteQueryDevInfo);
    }
    if (!s.tree) {
        s.tree = new zqtreemodel(this);
        s.equipment->setTreeModel(s.tree);
        s.tree->setEquipmentModel(s.equipment);
        s.tree->setIconSource(treeIcon);
        // The tree views and the home page's counts find the shared tree through the tree widget.
        zqcustomtreewidget::setTreeModel(s.tree);
        // Lives as long as the process; it holds the tree weakly.
        static treeRightsLookup rightsLookup;
        rightsLookup.setTree(s.tree);
        zqCurUserRight::setTreeLookup(&rightsLookup);
    }
    zqpreview::setServiceLookup(&Model_ServiceLocator::getCruisePlans, &Model_ServiceLocator::getCurDevice);
    zqvideoscreen::setCurrentDeviceSource(&Model_ServiceLocator::getCurDevice);
    zqpreview::setDeviceListSource([] {
        const zqEquipmentModel *devices = Model_ServiceLocator::getEquipmentModel();
        return devices ? devices->getDevList() : QList<DeviceIteminfo *>();
    });
    if (!s.treeView)
        s.treeView = new zqTreeViewModel(this);
    if (!s.onlineDevices)
        s.onlineDevices = new TNOnlineDevicesModel(this);
    if (!s.ipcRelations)
        s.ipcRelations = new zqipcrelationmodel(this);
    if (!s.emaps)
        s.emaps = new zqemapsmodel(this);
    if (!s.recordFileInfos)
        s.recordFileInfos = new zqLocalRecordFileInfosMng(this);
    if (!s.recordSchedules)
        s.recordSchedules = new localrecordscheduleModelMng(new zqalarmandmanualschedule, this);
    if (!s.attendanceScenes)
        s.attendanceScenes = new zqattentdancescenetable;
    if (!s.attendanceConfig)
        s.attendanceConfig = new zqattendanceconfigtable;
    if (!s.speakerRelation)
        s.speakerRelation = new zqspeakerrelation;
    if (!s.speakerAlarmConfig)
        s.speakerAlarmConfig = new zqspeakeralarmconfig;
    if (g_loginMode == 0 && !zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL)) {
        zqemailmanager::setEnabled(true);
        zqemailmanager::instance();
    }
    if (!s.channelAlarm)
        s.channelAlarm = new zqchannelalarm;

    if (!s.manualRecordFiles) {
        s.manualRecordFiles = new zqlocalmanualrecordfileinfotable;
        connect(s.manualRecordFiles, &zqLocalRecordFileIndex::planRequested, s.recordSchedules,
                &localrecordscheduleModelMng::addPlan);
    }
    if (!s.alarmRecordFiles) {
        s.alarmRecordFiles = new zqlocalalarmrecordfileinfotable;
        connect(s.alarmRecordFiles, &zqLocalRecordFileIndex::planRequested, s.recordSchedules,
                &localrecordscheduleModelMng::addPlan);
    }
    if (!s.distributor) {
        s.distributor = new DevMsgDistributor(this, !QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty());
        // Parsed alarms find their device through the model's id map.
        s.distributor->setDeviceLookup([](quint64 id) {
            return state().equipment ? state().equipment->findDevById(id) : nullptr;
        });
    }
    if (!s.alarms) {
        s.alarms = new zqalarmhandling;
        QObject::connect(s.alarms, &zqalarmhandling::processFinished, s.distributor,
                         &DevMsgDistributor::disturbuteAlarm);
        devBase::setAlarmSink(s.alarms);
    }
    if (!s.cruisePlans)
        s.cruisePlans = new zqcruiseplans(this);
    if (!s.network)
        s.network = newNetworkManager(this);
    if (!s.recordPath)
        s.recordPath = new RecordPath;
    if (!s.eventHandling)
        s.eventHandling = new zqeventhandlingmodel(s.equipment, this);
    loadIcons();
    getFaceOperateObj();
    if (!s.picOperate)
        s.picOperate = new zqpicoperateobj(this);
    if (!s.localTree)
        s.localTree = new zqlocaltreemodel(this);
    if (!s.localAlarms)
        s.localAlarms = new zqlocalalarmtable;
    if (!s.backupRecords)
        s.backupRecords = new zqpbbackuprecordmodel(this);
    // Live windows index their manual recordings and give up their sound when the alarm sound asks.
    PreviewVideo::setRecordServices(s.manualRecordFiles, s.localAlarms, s.recordPath);
    PreviewVideo::setAlarmDistributor(s.distributor);
}

void Model_ServiceLocator::resumeCloudSignIn()
{
    const TNUserForCMSCloud *account =
        state().cloudUsers ? state().cloudUsers->find(zqclouduserforcmslogin::kClientMode) : nullptr;
    // The region becomes part of a host name: only a plain host-name label is taken.
    if (!account || !account->Repwd || account->Password.isEmpty() || !zqIsCloudRegion(account->DnsName))
        return;
    const QString region = account->DnsName.toLower();
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    cloud->CreateCloudQueue(region + QLatin1Char('.') + getCloudDomain(), getCloudPort(region), getCloudAppName());
    cloud->AuthByToken(account->Password, account->Uid, account->Uuid, kCloudAuthSeconds);
}

void Model_ServiceLocator::loadIcons()
{
    for (bool dome : {false, true})
        for (int state = 0; state <= 10; ++state)
            getChannelIcon(state, dome);
    for (bool offline : {false, true})
        getGroupIcon(offline);
    themeIcon(QStringLiteral("model/grp_online+alarm"));
    for (int i = 0; i < int(sizeof kEmapColours / sizeof *kEmapColours); ++i)
        getEmapColorIcon(i);
    for (bool offline : {false, true})
        getSpeakerIcon(offline);
    getNoPermissionIcon();
    LocatorPictures &p = pictures();
    if (p.streamImages.isEmpty())
        for (const char *name : kStreamImages)
            p.streamImages << themeImage(QLatin1String(name));
    if (p.statusImages.isEmpty())
        for (const char *name : kStatusImages)
            p.statusImages << themeImage(QLatin1String(name));
    // Live windows upload them into every player session.
    PreviewVideo::setIconPictures(p.streamImages, p.statusImages);
}

void Model_ServiceLocator::startUpAfterMainWindow()
{
    LocatorState &s = state();
    s.programFolder = QCoreApplication::applicationDirPath();
    s.loading.start();
    if (!g_useLocalDb) {
        if (s.tree)
            s.tree->createRootNodes();
        if (s.mainWindow)
            QCoreApplication::postEvent(s.mainWindow, new QEvent(QEvent::Type(kStartUpLoadedEvent)));
        return;
    }
    cleanUpOldRecordings();
    if (s.equipment)
        zqEquipmentTable().queryDevices(&s.loadedDevices, this, g_loginMode);
}

void Model_ServiceLocator::cleanUpOldRecordings()
{
    zqClientConfig *config = zqClientConfig::instance();
    const int days = config->getVideoStorageTime();
    const QString dayFormat = QString::fromLatin1(kCleanupDayFormat);
    QSettings *user = getUserConfig();
    const QDate last = QDate::fromString(readUserConfigString(config->lastCleanupTime), dayFormat);
    const QDate today = QDate::currentDate();
    if (last.isValid() && last.daysTo(today) <= days)
        return;
    user->setValue(config->lastCleanupTime.key, today.toString(dayFormat));
    const QString folder = config->getVideoPath();
    if (folder.isEmpty() || !state().alarmRecordFiles)
        return;
    // The folder itself is the storage root here; its drive letter named it on the original platform.
    state().alarmRecordFiles->queryUnlockedFilesOnDrive(days, folder, kCleanupBatch);
}

void Model_ServiceLocator::customEvent(QEvent *event)
{
    const int type = int(event->type());
    // Only the chain's own answers are database results; any other event is left alone.
    static const int chain[] = {zqDbEvent::kDevices,
                                zqDbEvent::kGroups,
                                zqDbEvent::kChannels,
                                localrecordscheduleModelMng::kLoadedEvent,
                                zqemapsmodel::kMapsEvent,
                                zqemapsmodel::kObjectsEvent};
    if (std::find(std::begin(chain), std::end(chain), type) == std::end(chain)
        || static_cast<QDataBaseEvent *>(event)->operation() != zqDbEvent::kQuery)
        return;
    LocatorState &s = state();
    const int loginMode = g_loginMode;
    switch (type) {
    case zqDbEvent::kDevices:
        if (s.equipment)
            s.equipment->loadDevices(s.loadedDevices);
        qDeleteAll(s.loadedDevices);
        s.loadedDevices.clear();
        if (s.eventHandling)
            s.eventHandling->load();
        if (s.tree)
            s.tree->loadGroups(this);
        else
            zqgrouptable().queryGroups(&s.loadedGroups, this, loginMode);
        break;
    case zqDbEvent::kGroups:
        if (s.tree) {
            s.tree->buildGroupsFromRows();
            s.tree->loadChannels(this);
            break;
        }
        qDeleteAll(s.loadedGroups);
        s.loadedGroups.clear();
        zqgroupchtable().queryChannels(&s.loadedChannels, &s.loadedDeviceChannels, this, loginMode);
        break;
    case zqDbEvent::kChannels:
        // The second map holds the same records by device.
        s.loadedDeviceChannels.clear();
        qDeleteAll(s.loadedChannels);
        s.loadedChannels.clear();
        if (s.tree) {
            s.tree->buildChannelsFromRows();
            s.tree->createRootNodes();
        }
        if (s.recordSchedules)
            s.recordSchedules->loadAll(this);
        qDebug() << "DB_OPERT_CHANNEL copy :" << s.loading.elapsed();
        break;
    case localrecordscheduleModelMng::kLoadedEvent:
        if (s.emaps)
            s.emaps->loadAll(this);
        break;
    case zqemapsmodel::kMapsEvent:
        break;
    case zqemapsmodel::kObjectsEvent:
        if (QWidget *window = s.mainWindow) {
            // The main window offers the page opening; a window without it opens nothing here.
            const int open = window->metaObject()->indexOfMethod("openSubWindow(int)");
            if (open >= 0 && !zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
                window->metaObject()->method(open).invoke(window, Qt::DirectConnection, Q_ARG(int, kLiveViewPage));
            qDebug() << "view :" << s.loading.elapsed();
            if (s.tree)
                s.tree->refreshLater();
            qDebug() << "222view :";
            QCoreApplication::postEvent(window, new QEvent(QEvent::Type(kStartUpLoadedEvent)));
            if (s.equipment)
                s.equipment->startUpLogin();
        }
        break;
    default:
        break;
    }
}

Model_ServiceLocator *Model_ServiceLocator::instance() { return state().locator; }

void Model_ServiceLocator::setMainWindow(QWidget *window)
{
    if (!state().mainWindow)
        state().mainWindow = window;
}

QWidget *Model_ServiceLocator::mainWindow() { return state().mainWindow; }
QString Model_ServiceLocator::programFolder() { return state().programFolder; }

void Model_ServiceLocator::setCurUser(const zquser *user)
{
    zqCurrentUser::set(user ? std::make_shared<zquser>(*user) : nullptr);
}

zquser *Model_ServiceLocator::getCurUser() { return zqCurrentUser::user().get(); }
zqCurUserRight *Model_ServiceLocator::getCurUserRight() { return zqCurrentUser::rights(); }
zqClientConfig *Model_ServiceLocator::getClientConfig() { return zqClientConfig::instance(); }

zqlogtimer *Model_ServiceLocator::getLogTimer() { return state().logTimer; }
zqaccounttablemodel *Model_ServiceLocator::getAccountTableModel() { return state().accounts; }

DeviceIteminfo *Model_ServiceLocator::getCurDevice()
{
    DeviceIteminfo *const *devices = state().curDevices;
    return devices[0] && devices[0]->m_id == 0 ? devices[0] : devices[1];
}

zqpeseonmanagementmodel *Model_ServiceLocator::getPeseonManagementModel() { return state().persons; }
zqclouduserforcmslogin *Model_ServiceLocator::getCloudUserForCmsLogin() { return state().cloudUsers; }
zqrightsmodel *Model_ServiceLocator::getRightsModel() { return state().rights; }
zqEquipmentModel *Model_ServiceLocator::getEquipmentModel() { return state().equipment; }
zqtreemodel *Model_ServiceLocator::getTreeModel() { return state().tree; }
zqTreeViewModel *Model_ServiceLocator::getTreeViewModel() { return state().treeView; }
zqipcrelationmodel *Model_ServiceLocator::getIpcRelationModel() { return state().ipcRelations; }
zqemapsmodel *Model_ServiceLocator::getEmapsModel() { return state().emaps; }
zqLocalRecordFileInfosMng *Model_ServiceLocator::getLocalRecordFileInfosMng() { return state().recordFileInfos; }
localrecordscheduleModelMng *Model_ServiceLocator::getLocalRecordScheduleModelMng() { return state().recordSchedules; }
zqattentdancescenetable *Model_ServiceLocator::getAttendanceSceneTable() { return state().attendanceScenes; }
zqattendanceconfigtable *Model_ServiceLocator::getAttendanceConfigTable() { return state().attendanceConfig; }
zqchannelalarm *Model_ServiceLocator::getChannelAlarm() { return state().channelAlarm; }
zqlocalmanualrecordfileinfotable *Model_ServiceLocator::getLocalManualRecordFileInfoTable()
{
    return state().manualRecordFiles;
}
zqlocalalarmrecordfileinfotable *Model_ServiceLocator::getLocalAlarmRecordFileInfoTable()
{
    return state().alarmRecordFiles;
}
DevMsgDistributor *Model_ServiceLocator::getDevMsgDistributor() { return state().distributor; }
zqcruiseplans *Model_ServiceLocator::getCruisePlans() { return state().cruisePlans; }
bool Model_ServiceLocator::getRecordPathFlagA() { return state().recordPath && state().recordPath->flagA; }
bool Model_ServiceLocator::getRecordPathFlagB() { return state().recordPath && state().recordPath->flagB; }
zqeventhandlingmodel *Model_ServiceLocator::getEventHandlingModel() { return state().eventHandling; }
zqpicoperateobj *Model_ServiceLocator::getPicOperateObj() { return state().picOperate; }
zqlocaltreemodel *Model_ServiceLocator::getLocalTreeModel() { return state().localTree; }
zqlocalalarmtable *Model_ServiceLocator::getLocalAlarmTable() { return state().localAlarms; }
zqpbbackuprecordmodel *Model_ServiceLocator::getPbBackupRecordModel() { return state().backupRecords; }
zqspeakerrelation *Model_ServiceLocator::getSpeakerRelation() { return state().speakerRelation; }
zqspeakeralarmconfig *Model_ServiceLocator::getSpeakerAlarmConfig() { return state().speakerAlarmConfig; }

FaceOperateObj *Model_ServiceLocator::getFaceOperateObj()
{
    LocatorState &s = state();
    if (!s.faceOperate)
        s.faceOperate = new FaceOperateObj(s.locator);
    return s.faceOperate;
}

QNetworkAccessManager *Model_ServiceLocator::getNetworkAccessManager()
{
    LocatorState &s = state();
    if (!s.network && !s.networkReleased)
        s.network = newNetworkManager(nullptr);
    return s.network.data();
}

zqapplytodevicemodel *Model_ServiceLocator::getApplyToDeviceModelEx()
{
    if (!state().applyToDeviceEx)
        state().applyToDeviceEx = new zqapplytodevicemodel(1);
    return state().applyToDeviceEx;
}

zqschedulemodel *Model_ServiceLocator::getScheduleModel()
{
    if (!state().schedules)
        state().schedules = new zqschedulemodel;
    return state().schedules;
}

zqemaptreemodel *Model_ServiceLocator::getEmapTreeModel()
{
    if (!state().emapTree)
        state().emapTree = new zqemaptreemodel;
    return state().emapTree;
}

zqwaitingdialog *Model_ServiceLocator::getWaitingDialog()
{
    if (!state().waiting)
        state().waiting = new zqwaitingdialog;
    return state().waiting;
}

zqsplashscreen *Model_ServiceLocator::getSplashScreen()
{
    if (!state().splash)
        state().splash = new zqsplashscreen;
    return state().splash;
}

zqsplashscreen *Model_ServiceLocator::existingSplashScreen() { return state().splash; }

zqdevthread *Model_ServiceLocator::getDevThread()
{
    if (!state().devThread)
        state().devThread = new zqdevthread;
    return state().devThread;
}

zqapplytodevicemodel *Model_ServiceLocator::getApplyToDeviceModel()
{
    static zqapplytodevicemodel model(0);
    return &model;
}

zqattendancetablemodel *Model_ServiceLocator::getAttendanceTableModel()
{
    static zqattendancetablemodel model;
    return &model;
}

zqfacemodelconfiguration *Model_ServiceLocator::getFaceModelConfiguration()
{
    static zqfacemodelconfiguration configuration;
    return &configuration;
}

zqrepeatvisitorstablemodel *Model_ServiceLocator::getRepeatVisitorsTableModel()
{
    static zqrepeatvisitorstablemodel model;
    return &model;
}

QString Model_ServiceLocator::channelIconName(int state, bool dome)
{
    const int count = int(sizeof kChannelStates / sizeof *kChannelStates);
    const int known = state >= 0 && state < count && state != 5 ? state : 5;
    return QStringLiteral("model/") + (dome ? QLatin1String("Ball_machine/") : QLatin1String(""))
        + QLatin1String(kChannelStates[known]);
}

QIcon Model_ServiceLocator::getChannelOnlineIcon(bool online, bool dome) { return getChannelIcon(online ? 1 : 0, dome); }
QIcon Model_ServiceLocator::getChannelIcon(int state, bool dome) { return themeIcon(channelIconName(state, dome)); }

QIcon Model_ServiceLocator::getGroupIcon(bool offline)
{
    return themeIcon(offline ? QStringLiteral("model/grp_offline") : QStringLiteral("model/grp_online"));
}

QIcon Model_ServiceLocator::getSpeakerIcon(bool offline)
{
    return themeIcon(offline ? QStringLiteral("model/ch_speaker_offline") : QStringLiteral("model/ch_speaker_online"));
}

QIcon Model_ServiceLocator::getNoPermissionIcon() { return themeIcon(QStringLiteral("model/ch_nopermission")); }

QIcon Model_ServiceLocator::getEmapColorIcon(int index)
{
    if (index < 0 || index >= int(sizeof kEmapColours / sizeof *kEmapColours))
        return QIcon();
    return themeIcon(QStringLiteral("emap/") + QLatin1String(kEmapColours[index]));
}

QList<QImage> Model_ServiceLocator::getStreamImages() { return pictures().streamImages; }
QList<QImage> Model_ServiceLocator::getStatusImages() { return pictures().statusImages; }

QString Model_ServiceLocator::getCruiseIconNames(int index)
{
    if (index < 0 || index >= int(sizeof kCruiseIcons / sizeof *kCruiseIcons))
        return QString();
    const QString name = QStringLiteral("cruise/") + QLatin1String(kCruiseIcons[index]);
    return index < kPngCruiseIcons ? getPngPath(name) : getSvgPath(name);
}

int Model_ServiceLocator::getItemSdkKind(zqitemdata *item)
{
    auto *channel = dynamic_cast<zqchanneldata *>(item);
    const DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    return device ? device->m_factoryType : kUnknownSdkKind;
}

bool Model_ServiceLocator::isItemDevSpecial(zqitemdata *item)
{
    auto *channel = dynamic_cast<zqchanneldata *>(item);
    const DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    return device && device->getSdkType() == 0;
}

QString Model_ServiceLocator::getChannelDisplayName(zqchanneldata *channel)
{
    const DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return QStringLiteral("Ch");
    const quint64 index = channel->m_channelNo;
    const quint64 local = device->m_analogNum;
    if (index < local)
        return getLangText(kChannelPrefixText) + QString::number(index + 1);
    return getLangText(kIpChannelPrefixText) + QString::number(index - local + 1);
}

int Model_ServiceLocator::getMaxRecordFileSize()
{
    static const int sizes[] = {1024, 2048, 3072, 4096};
    const int index = zqClientConfig::instance()->getMaxSize();
    return index >= 0 && index < 4 ? sizes[index] : 512;
}

QString Model_ServiceLocator::getLastDownloadPath() { return state().lastDownloadPath; }
void Model_ServiceLocator::setLastDownloadPath(const QString &path) { state().lastDownloadPath = path; }

QByteArray parseDateTimeToStruct(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, QLatin1String(kDateTimeFormat));
    QByteArray packed(8, '\0');
    const QDate date = time.isValid() ? time.date() : QDate();
    const int year = time.isValid() ? date.year() : 0;
    packed[0] = char(year & 0xff);
    packed[1] = char((year >> 8) & 0xff);
    packed[2] = char(time.isValid() ? date.month() : 0);
    packed[3] = char(time.isValid() ? date.day() : 0);
    packed[4] = char(time.isValid() ? time.time().hour() : kInvalidTimeField);
    packed[5] = char(time.isValid() ? time.time().minute() : kInvalidTimeField);
    packed[6] = char(time.isValid() ? time.time().second() : kInvalidTimeField);
    return packed;
}

QDateTime structToDateTime(const QByteArray &packed)
{
    if (packed.size() < 7)
        return QDateTime();
    const auto byte = [&packed](int i) { return int(quint8(packed.at(i))); };
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", byte(0) | (byte(1) << 8), byte(2), byte(3),
                  byte(4), byte(5), byte(6));
    return QDateTime::fromString(QString::fromLatin1(text), QLatin1String(kDateTimeFormat));
}

int parseRecordFileVendor(const QString &filePath)
{
    if (!QFile::exists(filePath))
        return kMissingFileVendor;
    const QString tail = filePath.mid(filePath.lastIndexOf(QLatin1Char('_')) + 1);
    if (tail.contains(QLatin1String("hik")))
        return 1;
    if (tail.contains(QLatin1String("dh")))
        return 2;
    return 0;
}
