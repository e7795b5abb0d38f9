#include "mainwindow.h"

#include "devbase.h"
#include "devmsgdistributor.h"
#include "model_servicelocator.h"
#include "monitormanage.h"
#include "qdevdataevent.h"
#include "zqclientconfig.h"
#include "zqdevthread.h"
#include "zqeventtypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>

namespace {
const int kPumpSliceMs = 100;
}

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QCoreApplication::applicationName());
    setWindowIcon(QIcon(getWindowIconPath()));
    resize(1280, 800);
    devBase::setP2PProcessReceiver(this);
    // The load figures run from the main window's start; main stops them after the event loop.
    MonitorManage::instance();
}

// No P2P notice may be posted to a window that is gone.
MainWindow::~MainWindow() { devBase::setP2PProcessReceiver(nullptr); }

void MainWindow::waitStartUp(int minimumMs, int limitMs)
{
    m_ready = false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpSliceMs);
        if (m_ready && timer.elapsed() > minimumMs)
            return;
    }
}

void MainWindow::openStartPages() {}

void MainWindow::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(Model_ServiceLocator::kStartUpLoadedEvent)) {
        m_ready = true;
    } else if (event->type() == QEvent::Type(zqEventType::kP2PNotice)) {
        const auto *notice = static_cast<QDevDataEvent *>(event);
        if (!m_p2pReady && notice->name().contains(QLatin1String("success"))) {
            m_p2pReady = true;
            emit p2pProcessReady();
        }
    }
}
