#include "zqwaitingdialog.h"

#include "adaptivedpiserver.h"
#include "waitingdialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

zqwaitingdialog::zqwaitingdialog(QObject *parent)
    : QObject(parent)
{
    m_dialog = new WaitingDialog;
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, &zqwaitingdialog::stopWaiting);
}

zqwaitingdialog::~zqwaitingdialog()
{
    m_run.stopAll();
    m_dialog->deleteLater();
}

void zqwaitingdialog::startWaiting(QWidget *reference, int seconds)
{
    QWidget *window = reference ? reference->window() : kitMainWindow();
    QPoint centre;
    if (window) {
        centre = window->geometry().center();
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Before the main window exists the box sits in the middle of the primary screen.
        centre = screen->availableGeometry().center();
    }
    startWaitingAt(centre.x(), centre.y(), seconds);
}

void zqwaitingdialog::startWaitingAtPoint(const QPoint &point, int seconds) { startWaitingAt(point.x(), point.y(), seconds); }

void zqwaitingdialog::startWaitingAt(int x, int y, int seconds)
{
    if (!m_dialog || m_dialog->isVisible())
        return;
    const qint64 ms = timeoutMs(seconds);
    if (ms >= 0 && ms <= std::numeric_limits<int>::max())
        m_timer.start(int(ms));
    else
        m_timer.stop();
    QScreen *screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_dialog->setScale(adaptiveDpiServer::getScale(screen));
    m_dialog->move(x - m_dialog->width() / 2, y - m_dialog->height() / 2);
    m_dialog->startMovie();
    m_dialog->activateWindow();
    m_dialog->raise();
    m_run.run(m_dialog);
}

void zqwaitingdialog::stopWaiting()
{
    if (!m_dialog)
        return;
    m_timer.stop();
    m_dialog->setParent(nullptr, m_dialog->windowFlags());
    m_dialog->stopMovie();
    m_dialog->done(-1);
    m_run.stopAll();
}
