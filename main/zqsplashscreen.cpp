#include "zqsplashscreen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

zqsplashscreen::zqsplashscreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    auto *name = new QLabel(QCoreApplication::applicationName(), this);
    name->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    resize(480, 270);
    m_closeTimer.setInterval(kClosePollMs);
    connect(&m_closeTimer, &QTimer::timeout, this, &zqsplashscreen::pollClosing);
}

void zqsplashscreen::finish(QWidget *mainWindow)
{
    Q_UNUSED(mainWindow)
    hide();
}

void zqsplashscreen::startClosing(const QList<busyProbe> &probes, int minimumMs)
{
    m_probes = probes;
    m_minimumClosingMs = minimumMs;
    m_closing.start();
    show();
    m_closeTimer.start();
}

void zqsplashscreen::pollClosing()
{
    for (const busyProbe &busy : qAsConst(m_probes))
        if (busy())
            return;
    // Short closes still show the splash long enough to be read.
    if (m_closing.elapsed() < m_minimumClosingMs)
        return;
    m_closeTimer.stop();
    hide();
    emit closeFinished();
}
