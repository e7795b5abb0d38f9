#include "zqclientwaitingdialog.h"

#include "adaptivedpiserver.h"
#include "waitingdialog.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"
#include "zqclienttoolbutton.h"
#include "zqthemepath.h"
#include "zqwaitingdialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMovie>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

ZQClientWaitingDialog::ZQClientWaitingDialog(QWidget *parent, QWidget *veilTarget, int timeoutSeconds,
                                             bool showCloseButton)
    : QDialog(parent)
    , m_veilTarget(veilTarget)
{
    setBaseSize(140, 100);
    setWindowTitle(QCoreApplication::translate("ZQClientWaitingDialog", "Dialog"));
    setObjectName(QStringLiteral("ZQClientWaitingDialog"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("m_MainLayout"));
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    m_btnLayout = new QHBoxLayout;
    m_btnLayout->setObjectName(QStringLiteral("m_BtnLayout"));
    m_btnLayout->setSpacing(0);
    m_btnLayout->setContentsMargins(0, 4, 4, 0);
    m_emptyLabel = new zqclientbaselabel(this);
    m_emptyLabel->setObjectName(QStringLiteral("m_EmptyLabel"));
    m_emptyLabel->setBaseHeight(16);
    m_closeBtn = new zqclienttoolbutton(this);
    m_closeBtn->setObjectName(QStringLiteral("m_CloseBtn"));
    m_closeBtn->setIcon(getPngPath(QStringLiteral("common/CustomDialog/dialog-closebutton")));
    m_closeBtn->setBaseSize(16, 16);
    m_closeBtn->setVisible(showCloseButton);
    m_btnLayout->addWidget(m_emptyLabel);
    m_btnLayout->addWidget(m_closeBtn);
    auto *gifRow = new QHBoxLayout;
    gifRow->setObjectName(QStringLiteral("m_GifWidgetLayout"));
    gifRow->setSpacing(0);
    m_gifWidget = new zqclientbasewidget(this);
    m_gifWidget->setObjectName(QStringLiteral("m_GifWidget"));
    auto *gifLayout = new QHBoxLayout(m_gifWidget);
    gifLayout->setObjectName(QStringLiteral("m_GifLayout"));
    gifLayout->setSpacing(0);
    gifLayout->setContentsMargins(0, 0, 0, 0);
    m_gifLabel = new zqclientbaselabel(m_gifWidget);
    m_gifLabel->setBaseSize(32, 32);
    gifLayout->addWidget(m_gifLabel);
    gifRow->addStretch();
    gifRow->addWidget(m_gifWidget);
    gifRow->addStretch();
    main->addLayout(m_btnLayout);
    main->addStretch();
    main->addLayout(gifRow);
    main->addStretch();
    main->addStretch();

    m_movie = new QMovie(getGifPath(QStringLiteral("common/CustomDialog/loading")));
    m_gifLabel->setMovie(m_movie);

    m_timer = new QTimer(this);
    const qint64 ms = zqwaitingdialog::timeoutMs(timeoutSeconds);
    m_hasTimeout = ms >= 0 && ms <= std::numeric_limits<int>::max();
    if (m_hasTimeout)
        m_timer->setInterval(int(ms));
    connect(m_timer, &QTimer::timeout, this, &ZQClientWaitingDialog::StopWaiting);
    connect(m_closeBtn, &QToolButton::clicked, this, &ZQClientWaitingDialog::StopWaiting);

    if (veilTarget) {
        m_veil = new QWidget(veilTarget);
        m_veil->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.6);}"));
        m_veil->setAttribute(Qt::WA_StyledBackground);
        m_veil->setGeometry(0, 0, veilTarget->width(), veilTarget->height());
        m_veil->hide();
        veilTarget->installEventFilter(this);
    }
}

ZQClientWaitingDialog::~ZQClientWaitingDialog()
{
    m_timer->stop();
    m_run.stopAll();
    if (m_veil)
        m_veil->deleteLater();
    m_movie->deleteLater();
}

void ZQClientWaitingDialog::setScale(double s)
{
    setFixedSize(int(140 * s), int(100 * s));
    m_emptyLabel->setScale(s);
    m_closeBtn->setScale(s);
    m_gifLabel->setScale(s);
    m_movie->setScaledSize(m_gifLabel->size());
    m_btnLayout->setContentsMargins(0, int(4 * s), int(4 * s), 0);
    kitApplyRoundMask(this, m_radius * s);
}

void ZQClientWaitingDialog::StartWaiting()
{
    if (m_running)
        return;
    if (m_timer->isActive())
        m_timer->stop();
    m_movie->start();
    if (m_veil)
        m_veil->show();
    if (m_hasTimeout)
        m_timer->start();
    m_running = true;
    if (!parentWidget()) {
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        setScale(adaptiveDpiServer::getScale(screen ? screen : QGuiApplication::primaryScreen()));
    }
    QWidget *reference = parentWidget() ? parentWidget()->window() : kitMainWindow();
    QPoint centre;
    if (reference)
        centre = reference->geometry().center();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        centre = screen->availableGeometry().center();
    move(centre - QPoint(width() / 2, height() / 2));
    m_run.run(this);
}

void ZQClientWaitingDialog::StopWaiting()
{
    if (!m_running)
        return;
    m_running = false;
    QObject *from = sender();
    m_timer->stop();
    m_movie->stop();
    close();
    m_run.stopAll();
    if (m_veil)
        m_veil->close();
    if (from == m_closeBtn)
        emit CloseBtnStopSig();
    else if (from == m_timer)
        emit TimeOutStopSig();
    else
        emit StopWaitingSig();
}

bool ZQClientWaitingDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_veilTarget && event->type() == QEvent::Resize && m_veil)
        m_veil->setGeometry(0, 0, m_veilTarget->width(), m_veilTarget->height());
    return QDialog::eventFilter(watched, event);
}

void ZQClientWaitingDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ZQClientWaitingDialog::paintEvent(QPaintEvent *) { kitPaintBusyBox(this); }
