#include "zqcloseflash.h"

#include "alarm_tablemodel.h"
#include "databasewrap.h"
#include "localrecoperatmodel.h"
#include "model_servicelocator.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqdevthread.h"
#include "zqlanguagetable.h"
#include "zqlocaldiskmng.h"
#include "zqsplashscreen.h"
#include "zqthemepath.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const int kWidth = 598;
const int kHeight = 366;
const int kBottomMargin = 30;
} // namespace

zqcloseflash::zqcloseflash(QWidget *mainWindow)
    : zqclientbaseframe(mainWindow)
{
    m_started.start();
    setObjectName(QStringLiteral("myframe"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_background.load(getPngPath(QStringLiteral("splash/splash")));
    if (!m_background.isNull())
        setBaseSize(m_background.width(), m_background.height());
    resize(kWidth, kHeight);
    m_text = newSplashLabel(this);
    m_text->setObjectName(QStringLiteral("m_LabText"));
    auto *gif = new QLabel(this);
    gif->setObjectName(QStringLiteral("m_LabGif"));
    gif->hide();
    auto *row = new QHBoxLayout;
    row->addWidget(m_text);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, kBottomMargin);
    layout->addStretch();
    layout->addLayout(row);
    if (zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        m_text->hide();
    const auto dots = [this] { m_text->setText(splashDots(getLangText(kClosingText), &m_dots)); };
    dots();
    connect(&m_dotTimer, &QTimer::timeout, this, dots);
    m_dotTimer.start(kDotIntervalMs);
    m_checkTimer.setInterval(kPollMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &zqcloseflash::checkThreadexit);
    m_probes = workerProbes();
    // At its 96-dpi size until the main window gives it the screen's scale.
    setScale(1);
}

QList<zqcloseflash::busyProbe> zqcloseflash::workerProbes()
{
    const auto connection = [](const char *name) {
        return [name] { return DataBaseWrap::isConnectionRunning(QString::fromLatin1(name)); };
    };
    return {
        {QStringLiteral("bdata:"), connection("base")},
        {QStringLiteral("balarm:"), connection("Alarm")},
        {QStringLiteral("blocal:"), connection("Local")},
        {QStringLiteral("bscandisk:"), [] { return zqlocaldiskmng::exists() && zqlocaldiskmng::instance()->isScanRunning(); }},
        {QStringLiteral("bRecordDisk:"), [] { return LocalRecOperatModel::instance()->isRecordDiskRunning(); }},
        {QStringLiteral("bCaptureDisk:"), [] { return alarm_tablemodel::instance()->isWorkerRunning(); }},
        {QStringLiteral("bPreviewDev:"), [] { return Model_ServiceLocator::getDevThread()->isThreadRunning(); }},
    };
}

void zqcloseflash::setTimes(int minimumMs, int limitMs)
{
    m_minimumMs = minimumMs;
    m_limitMs = limitMs;
}

void zqcloseflash::startClosing()
{
    show();
    m_checkTimer.start();
}

QString zqcloseflash::text() const { return m_text->getText(); }

void zqcloseflash::checkThreadexit()
{
    const qint64 elapsed = m_started.elapsed();
    m_busy.clear();
    for (const busyProbe &probe : qAsConst(m_probes)) {
        const bool running = probe.second();
        qInfo() << probe.first << running;
        if (running)
            m_busy << probe.first;
    }
    if (elapsed <= m_minimumMs)
        return;
    if (!m_busy.isEmpty()) {
        if (elapsed <= m_limitMs)
            return;
        // The process ends around it; waiting longer would only keep a hidden client alive.
        qCritical() << "zqcloseflash::checkThreadexit: closing while these still run:" << m_busy;
    }
    m_checkTimer.stop();
    emit closeMain();
    close();
}

void zqcloseflash::paintEvent(QPaintEvent *event)
{
    if (!m_background.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_background);
    }
    zqclientbaseframe::paintEvent(event);
}
