#include "mainwindow.h"

#include "devmsgdistributor.h"
#include "model_servicelocator.h"
#include "zqclientconfig.h"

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
}

MainWindow::~MainWindow() = default;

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

void MainWindow::closeWindowRespone()
{
    if (DevMsgDistributor *distributor = Model_ServiceLocator::getDevMsgDistributor())
        distributor->stopAlarmTimer();
}

void MainWindow::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(Model_ServiceLocator::kStartUpLoadedEvent))
        m_ready = true;
}
