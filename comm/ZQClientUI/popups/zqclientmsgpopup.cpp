#include "zqclientmsgpopup.h"

#include "adaptivedpiserver.h"
#include "colormanager.h"
#include "ifontconfig.h"
#include "zqclientbaselabel.h"
#include "zqclientbasewidget.h"
#include "zqclienticonpushbtn.h"
#include "zqdialogbasetitlebar.h"
#include "zqfacepicwidget.h"
#include "zqkitcommon.h"
#include "zqkitmodal.h"
#include "zqlanguagetable.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Captions of the file messages, by type.
int captionOf(int type)
{
    switch (type) {
    case 1:
        return 3214; // snapshot saved
    case 2:
        return 3215; // recording saved
    case 3:
    case 4:
        return 3216; // file saved or exported
    case 5:
        return 3403;
    default:
        return -1;
    }
}

bool isFileType(int type) { return type >= 1 && type <= 5; }

std::function<void(const QString &)> &localPlayer()
{
    static std::function<void(const QString &)> player;
    return player;
}

QSpacerItem *expanding(Qt::Orientation o)
{
    return o == Qt::Horizontal ? new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)
                               : new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
}
} // namespace

zqclientmsgpopup *zqclientmsgpopup::getInstance()
{
    static QPointer<zqclientmsgpopup> popup;
    if (!popup) {
        popup = new zqclientmsgpopup;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, popup.data(), &QObject::deleteLater);
    }
    return popup;
}

zqclientmsgpopup::zqclientmsgpopup()
    : QDialog(nullptr)
{
    setBaseSize(320, 240);
    m_contentBackground = ColorManager::getColorName(ColorManager::CN_CONTAINER_BACKGROUND);
    m_titleBackground = ColorManager::getColorName(ColorManager::CN_TITLEBAR_BACKGROUND);
    setWindowTitle(QCoreApplication::translate("zqclientmsgpopup", "Dialog"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqclientmsgpopup"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);

    m_shadowLayout = new QVBoxLayout(this);
    m_shadowLayout->setSpacing(0);
    m_shadowLayout->setContentsMargins(m_shadowMargins);
    m_titleBar = new zqDialogBaseTitleBar(this);
    m_titleBar->setFrameShape(QFrame::StyledPanel);
    m_titleBar->setFrameShadow(QFrame::Raised);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setIconVisible(false);
    m_dialogWidget = new zqclientbasewidget(this);
    m_dialogWidget->setObjectName(QStringLiteral("dialog"));
    m_dialogWidget->setMinimumSize(0, 0);
    m_shadowLayout->addWidget(m_titleBar);
    m_shadowLayout->addWidget(m_dialogWidget);

    m_dialogLayout = new QVBoxLayout(m_dialogWidget);
    m_dialogLayout->setContentsMargins(12, 12, 12, 12);
    m_dialogLayout->setSpacing(12);
    m_labImg = new zqfacepicwidget(m_dialogWidget);
    m_labImg->setBaseSize(174, 100);
    m_labImg->hide();
    m_labText = new zqclientbaselabel(m_dialogWidget);
    m_labText->setBaseSize(280, 0);
    m_labText->setAlignment(Qt::AlignCenter);
    m_labText->setWordWrap(true);
    // Messages are shown as written: no markup and no links.
    m_labText->setTextFormat(Qt::PlainText);
    m_labText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labText->setFontWeight(QFont::Medium);
    m_labText->setScale(1);
    m_btnOpenFile = new zqclienticonpushbtn(m_dialogWidget);
    QFont buttonFont = IFontConfig::getInstance()->getDefaultFont();
    buttonFont.setPixelSize(12);
    m_btnOpenFile->setBaseFont(buttonFont);
    m_btnOpenFile->setText(getLangText(kOpenFileText));
    m_btnOpenFile->adjustWidthToText(6);
    m_btnOpenFile->setBaseSize(qMax(m_btnOpenFile->baseWidth(), 120.0), 32);

    auto *imageRow = new QHBoxLayout;
    imageRow->setObjectName(QStringLiteral("horizontalLayout"));
    imageRow->setSpacing(6);
    imageRow->addItem(expanding(Qt::Horizontal));
    imageRow->addWidget(m_labImg);
    imageRow->addItem(expanding(Qt::Horizontal));
    auto *textRow = new QHBoxLayout;
    textRow->setObjectName(QStringLiteral("m_TextLayout"));
    textRow->setSpacing(6);
    textRow->addItem(expanding(Qt::Horizontal));
    textRow->addWidget(m_labText);
    textRow->addItem(expanding(Qt::Horizontal));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->addItem(expanding(Qt::Horizontal));
    buttonRow->addWidget(m_btnOpenFile);
    buttonRow->addItem(expanding(Qt::Horizontal));
    m_dialogLayout->addItem(expanding(Qt::Vertical));
    m_dialogLayout->addLayout(imageRow);
    m_dialogLayout->addLayout(textRow);
    m_dialogLayout->addLayout(buttonRow);
    m_dialogLayout->addItem(expanding(Qt::Vertical));

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    m_slide = new QPropertyAnimation(this, "geometry", this);
    m_slide->setDuration(200);
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(1000);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);

    connect(m_btnOpenFile, &QPushButton::clicked, this, &zqclientmsgpopup::OpenFolder);
    connect(m_labImg, &zqfacepicwidget::playVideoReq, this, &zqclientmsgpopup::OpenPlayWidget);
    connect(m_titleBar, &zqDialogBaseTitleBar::closeRequest, this, &zqclientmsgpopup::close);
    connect(m_timer, &QTimer::timeout, this, &zqclientmsgpopup::onTick);
}

zqclientmsgpopup::~zqclientmsgpopup()
{
    if (isVisible())
        close();
}

void zqclientmsgpopup::setLocalPlayer(std::function<void(const QString &)> player) { localPlayer() = std::move(player); }

void zqclientmsgpopup::showMessage(const QString &text, bool flag, int type, int value, quint8 seconds)
{
    Q_UNUSED(value)
    setMessage(text, type, flag, seconds);
}

QString zqclientmsgpopup::text() const { return m_labText->text(); }

void zqclientmsgpopup::stopTimers()
{
    m_timer->stop();
    if (m_fade->state() == QAbstractAnimation::Running)
        m_fade->stop();
}

void zqclientmsgpopup::setMessage(const QString &text, int type, bool flag, quint8 seconds)
{
    Q_UNUSED(flag)
    if (text.isEmpty())
        return;
    m_labImg->hide();
    m_labImg->setHandCursor(false);
    m_labText->setText(QString());
    m_message = text;
    m_type = type;
    m_labText->setText(isFileType(type) ? getLangText(captionOf(type)) : text);
    if (type == 1 || type == 2 || type == 5)
        showPicture(text);
    m_titleBar->setTitle(getLangText(isFileType(type) ? kFileTitleText : kTitleText));
    m_btnOpenFile->setVisible(isFileType(type));
    m_seconds = seconds;
    m_titleBackground = ColorManager::getColorName(ColorManager::CN_TITLEBAR_BACKGROUND);
    if (isVisible()) {
        stopTimers();
        QDialog::close();
    }
    if (m_seconds > 1) {
        m_ticks = 0;
        m_timer->start();
    }
    setWindowOpacity(1);
    QDialog::show();
}

void zqclientmsgpopup::showPicture(const QString &path)
{
    m_labImg->resetPlayIcon();
    m_labImg->setVisible(true);
    if (m_type == 2) {
        m_labImg->setHandCursor(true);
        const QFileInfo info(path);
        m_labImg->setPicFile(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".png"));
    } else {
        m_labImg->setPicFile(path);
    }
}

void zqclientmsgpopup::onTick()
{
    ++m_ticks;
    if (m_seconds == m_ticks + 1)
        m_fade->start();
    if (m_seconds == m_ticks) {
        stopTimers();
        QDialog::close();
    }
}

QScreen *zqclientmsgpopup::targetScreen()
{
    if (QWidget *main = kitMainWindow()) {
        if (QWindow *handle = main->windowHandle()) {
            if (handle->screen())
                return handle->screen();
        }
    }
    const QPoint cursor = QCursor::pos();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->availableGeometry().contains(cursor))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

QRect zqclientmsgpopup::placement(const QRect &area, const QSize &size, double scale)
{
    const int x = int(area.x() + area.width() - size.width() - scale);
    return QRect(x, area.y() + area.height() - size.height(), size.width(), size.height());
}

void zqclientmsgpopup::showEvent(QShowEvent *event)
{
    QScreen *screen = targetScreen();
    const double scale = adaptiveDpiServer::getScale(screen);
    if (!kitIsZero(scale) && !kitSameScale(scale, m_scale)) {
        m_scale = scale;
        setScale(scale);
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QRect end = placement(area, size(), m_scale);
    // The work area may start below a top panel or right of a side panel: slide up to its bottom edge.
    m_slide->setStartValue(QRect(end.x(), area.y() + area.height(), end.width(), end.height()));
    m_slide->setEndValue(end);
    m_slide->start();
    QDialog::showEvent(event);
}

void zqclientmsgpopup::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    m_labImg->setScale(s);
    m_labText->setScale(s);
    m_btnOpenFile->setScale(s);
    m_titleBar->setScale(s);
    m_dialogLayout->setSpacing(int(6 * s));
    kitApplyStyleSheet(m_dialogWidget, QStringLiteral("#dialog{background: %1}").arg(m_contentBackground));
    kitApplyStyleSheet(m_titleBar, QStringLiteral("#titleBar{border-top-left-radius: %1px;border-top-right-radius: "
                                                  "%1px;background: %2}")
                                       .arg(m_radius * s)
                                       .arg(m_titleBackground));
}

void zqclientmsgpopup::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_shadow)
        kitPaintShadowRings(this, int(m_scale * 8), m_scale, m_radius * m_scale, true);
}

void zqclientmsgpopup::enterEvent(QEvent *event)
{
    stopTimers();
    setWindowOpacity(1);
    activateWindow();
    QDialog::enterEvent(event);
}

void zqclientmsgpopup::leaveEvent(QEvent *event)
{
    if (m_seconds > 1) {
        m_ticks = 0;
        m_timer->start();
    }
    QDialog::leaveEvent(event);
}

void zqclientmsgpopup::show()
{
    if (isVisible()) {
        stopTimers();
        QDialog::close();
    }
    if (m_seconds > 1) {
        m_ticks = 0;
        m_timer->start();
    }
    setWindowOpacity(1);
    QDialog::show();
}

bool zqclientmsgpopup::close()
{
    stopTimers();
    return QDialog::close();
}

bool zqclientmsgpopup::canShowInFolder(int type, const QString &path)
{
    return isFileType(type) && !path.isEmpty() && QFileInfo(path).isFile();
}

// The file manager is asked over D-Bus with the file's URI as an argument, never through a shell; a
// desktop without that service gets the folder opened instead.
void zqclientmsgpopup::OpenFolder()
{
    if (!canShowInFolder(m_type, m_message))
        return;
    const QFileInfo info(m_message);
    const QString file = info.absoluteFilePath();
    const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [folder](QDBusPendingCallWatcher *w) {
        if (w->isError())
            QDesktopServices::openUrl(folder);
        w->deleteLater();
    });
}

void zqclientmsgpopup::OpenPlayWidget()
{
    if (!m_message.isEmpty() && localPlayer())
        localPlayer()(m_message);
}
