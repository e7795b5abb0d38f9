#include "mainwindow.h"

#include "alarm_tablemodel.h"
#include "databasewrap.h"
#include "devmsgdistributor.h"
#include "localrecoperatmodel.h"
#include "model_servicelocator.h"
#include "tnsingleton.h"
#include "zqappclosing.h"
#include "zqclientconfig.h"
#include "zqcloseflash.h"
#include "zqcloudmanage.h"
#include "zqdevthread.h"
#include "zqdiskworkthreadwrap.h"
#include "zqdoublecheckpross.h"
#include "zqequipmentmodel.h"
#include "zqeventhandlingmodel.h"
#include "zqlocalalarmrecordfileinfotable.h"
#include "zqlocaldiskmng.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqlocalrecordoperator.h"
#include "zqrestart.h"
#include "zqlocaldatapack.h"
#include "widget_localplayback.h"
#include "zqemappage.h"
#include "zqattendancemanagement.h"
#include "zqpreview.h"
#include "zqwindbase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>

namespace {

bool g_restartRequested = false;
const char *const kConnectionsInCloseOrder[] = {"base", "Alarm", "Local"};

} // namespace

bool MainWindow::restartRequested() { return g_restartRequested; }
zqcloseflash *MainWindow::closingSplash() const { return m_closeFlash; }
void MainWindow::setRestartRequested(bool requested) { g_restartRequested = requested; }

void MainWindow::setClosingTimes(int minimumMs, int limitMs)
{
    m_closeMinimumMs = minimumMs;
    m_closeLimitMs = limitMs;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeNotStarted) {
        event->accept();
        return;
    }
    m_closeNotStarted = false;
    event->ignore();
    closeWindowRespone(false);
}

void MainWindow::closeWindowRespone() { closeWindowRespone(false); }

void MainWindow::closeWindowRespone(bool swap)
{
    qInfo() << "closeWindowRespone 00";
    m_closeNotStarted = false;
    if (DevMsgDistributor *distributor = Model_ServiceLocator::getDevMsgDistributor())
        distributor->stopAlarmTimer();
    if (!saveWindowStatus())
        qWarning() << "MainWindow::closeWindowRespone: the window layout was not saved";
    zqcloudmanage::getInstance()->LogoutCloud(false);
    g_appClosing = true;

    LocalRecOperatModel *recordings = LocalRecOperatModel::instance();
    connect(recordings, &LocalRecOperatModel::recThreadStop, this, &MainWindow::quitMain, Qt::UniqueConnection);
    recordings->endChannelRecordings();
    recordings->stopAllRecording(true);

    if (zqlocalmanualrecordfileinfotable *manual = Model_ServiceLocator::getLocalManualRecordFileInfoTable())
        manual->closeAll();
    if (zqlocalalarmrecordfileinfotable *alarm = Model_ServiceLocator::getLocalAlarmRecordFileInfoTable())
        alarm->closeAll();
    if (zqeventhandlingmodel *switchEvents = Model_ServiceLocator::getEventHandlingModel())
        if (!switchEvents->save())
            qWarning() << "MainWindow::closeWindowRespone: the switch events were not saved";
    finishOpenPages();
    Model_ServiceLocator::deleteWebPageWindow();

    alarm_tablemodel::instance()->stopWorker();
    alarm_tablemodel::instance()->closePopupWindows();
    if (zqlocaldiskmng::exists())
        if (zqdiskworkthreadwrap *scan = zqlocaldiskmng::instance()->scanWorker())
            scan->stopWork();

    // Each connection writes its pending batch as it closes; "base" first, as the others refer to it.
    for (const char *name : kConnectionsInCloseOrder)
        if (!DataBaseWrap::closeDataBase(QString::fromLatin1(name)))
            qCritical() << "MainWindow::closeWindowRespone: the connection" << name << "did not close";
    zqlocalrecordoperator::instance()->stopThread();

    if (swap) {
        QString error;
        if (!swapDatabases(&error) && !error.isEmpty())
            qCritical() << "MainWindow::closeWindowRespone: the database swap failed:" << error;
    }

    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    zqlocaldiskmng::destroyInstance();

    qInfo() << "closeWindowRespone 11";
    if (!m_closeFlash) {
        m_closeFlash = new zqcloseflash(this);
        if (!qFuzzyIsNull(currentScale()))
            m_closeFlash->setScale(currentScale());
        if (m_closeMinimumMs >= 0)
            m_closeFlash->setTimes(m_closeMinimumMs, m_closeLimitMs);
        connect(m_closeFlash, &zqcloseflash::closeMain, this, &MainWindow::finalClose, Qt::UniqueConnection);
        m_closeFlash->startClosing();
    }
    qInfo() << "closeWindowRespone 22";
}

// Pages that hold files or threads end their work before the connections close.
void MainWindow::finishOpenPages()
{
    for (QWidget *page : qAsConst(g_openPages)) {
        const QString name = page->objectName();
        if (name == QLatin1String("Local_PlayBack")) {
            if (auto *local = qobject_cast<Widget_LocalPlayback *>(page)) {
                local->stopAllVideos(true);
                local->closeFloatingPanel();
            }
        } else if (name == QLatin1String("Emap_Config")) {
            if (auto *map = qobject_cast<zqemappage *>(page))
                map->saveAndClose();
        } else if (name == QLatin1String("Face_Attendance")) {
            if (auto *attendance = qobject_cast<zqattendancemanagement *>(page))
                attendance->stopWork();
        } else if (name == QLatin1String("Mainview")) {
            // A wall detached to full screen has no parent that would close it.
            if (auto *live = qobject_cast<zqpreview *>(page))
                live->closeDetachedWall();
        }
    }
}

void MainWindow::quitMain()
{
    qInfo() << "quitMain 00";
    if (zqEquipmentModel *devices = Model_ServiceLocator::getEquipmentModel()) {
        devices->stopLoginTimers();
        devices->logoutAllDevices();
    }
    tnSingleton<zqdoublecheckpross>::getInstance()->ExitCurP2pPross();
    Model_ServiceLocator::getDevThread()->stopWork();
    qInfo() << "quitMain 11";
}

void MainWindow::finalClose()
{
    m_closeNotStarted = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window != this && window != m_closeFlash && window->isWindow())
            window->close();
    close();
}

bool MainWindow::swapDatabases(QString *error)
{
    const QDir data(getDataDir());
    const QString base = data.filePath(QStringLiteral("base.db"));
    qInfo() << "path :" << base;
    // A file still open under a worker that did not stop is never moved; the import stays staged.
    for (const char *name : kConnectionsInCloseOrder) {
        if (DataBaseWrap::isConnectionRunning(QString::fromLatin1(name))) {
            if (error)
                *error = QStringLiteral("the connection \"%1\" is still open").arg(QLatin1String(name));
            return false;
        }
    }
    const zqRestart::SwapResult result = zqRestart::swapInStagedFile(
        base, data.filePath(QStringLiteral("newbase.db")), data.filePath(QStringLiteral("oldbase.db")), error);
    if (result == zqRestart::SwapFailed)
        return false;
    // The other files of an imported pack follow the database; each keeps its previous copy.
    QStringList errors;
    if (!zqlocaldatapack().swapInStagedFiles(&errors)) {
        if (error)
            *error = errors.join(QLatin1String("; "));
        return false;
    }
    return result == zqRestart::Swapped;
}

void MainWindow::restartClient(bool swap)
{
    setRestartRequested(true);
    closeWindowRespone(swap);
}

void MainWindow::rebootVMS()
{
    qInfo() << "reboot VMS";
    restartClient(true);
}

void MainWindow::rebootDueChangePwd()
{
    qInfo() << "changepwd reboot VMS";
    restartClient(false);
}

void MainWindow::restartPlan(zqRestart *plan) const
{
    const QString cache = zqClientConfig::instance()->facePicCacheDir;
    qInfo() << "face filePath: " << cache;
    // An empty folder goes at once; one with pictures in it goes whole at the very end.
    if (!cache.isEmpty() && QDir(cache).exists() && !QDir().rmdir(cache))
        plan->removeAtExit(cache);
    plan->setRestartRequested(restartRequested());
}

void MainWindow::OnStopWait()
{
    zqRestart plan;
    restartPlan(&plan);
    if (plan.restartRequested())
        qInfo() << "appName: " << plan.program() << "start:" << plan.restartArguments();
    QStringList errors;
    if (!plan.runAtExit(&errors))
        qCritical() << "MainWindow::OnStopWait:" << errors;
}

MainWindow::StopAtEnd::~StopAtEnd() { window->OnStopWait(); }
