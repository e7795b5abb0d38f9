#include "adaptivedpiserver.h"

#include "iwidgetbase.h"
#include "zqkitcommon.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace {
const char *const kSourceFile = "comm/ZQClientUI/adaptivedpiserver";
}

adaptiveDpiServer *adaptiveDpiServer::getInstance()
{
    static adaptiveDpiServer *server = [] {
        auto *s = new adaptiveDpiServer;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, s, &QObject::deleteLater);
        return s;
    }();
    return server;
}

adaptiveDpiServer::adaptiveDpiServer() = default;

double adaptiveDpiServer::calcScaleFor(double dpi, const QSize &screenSize, const QSize &availableSize)
{
    const double w = screenSize.width();
    const double h = screenSize.height();
    double a;
    if (qFuzzyCompare(dpi, kReferenceDpi))
        a = std::sqrt(w * h / (double(kReferenceWidth) * kReferenceHeight));
    else
        a = dpi / kReferenceDpi;
    double scale;
    if (a > 0 && a <= 1.25)
        scale = 1;
    else if (a > 1.25 && a <= 1.75)
        scale = 1.5;
    else if (a > 1.75 && a <= 2.25)
        scale = 2;
    else if (a > 2.25 && a <= 2.5)
        scale = 2.5;
    else
        scale = 3;
    kitLog(" Screen size: %d x %d File:%s, Line:%d\n", screenSize.width(), screenSize.height(), kSourceFile, __LINE__);
    kitLog(" GetScale scale=%f File:%s, Line:%d\n", scale, kSourceFile, __LINE__);
    const int aw = availableSize.width();
    const int ah = availableSize.height();
    while (scale > kSmallestScale && (kMinWindowWidth * scale >= aw || kMinWindowHeight * scale >= ah))
        scale -= scale <= 1 ? 0.1 : 0.5;
    if (!(scale > kSmallestScale))
        scale = kSmallestScale;
    kitLog(" Screen availableSize: %d x %d File:%s, Line:%d\n", aw, ah, kSourceFile, __LINE__);
    kitLog(" The final result scale=%f File:%s, Line:%d\n", scale, kSourceFile, __LINE__);
    return scale;
}

double adaptiveDpiServer::calcScale(QScreen *screen)
{
    if (!screen)
        return 1.0;
    return calcScaleFor(screen->logicalDotsPerInch(), screen->geometry().size(), screen->availableGeometry().size());
}

double adaptiveDpiServer::getScale(QScreen *screen) { return getInstance()->calcScale(screen); }

void adaptiveDpiServer::connectScreen(QScreen *screen)
{
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &adaptiveDpiServer::logicalDpiChange,
            Qt::UniqueConnection);
    connect(screen, &QScreen::availableGeometryChanged, this, &adaptiveDpiServer::availableGeometryChangedSlot,
            Qt::UniqueConnection);
}

void adaptiveDpiServer::start()
{
    if (m_started)
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        connectScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &adaptiveDpiServer::screenAddedSlot);
    connect(qApp, &QGuiApplication::screenRemoved, this, &adaptiveDpiServer::screenRemovedSlot);
    qApp->installEventFilter(this);
    m_started = true;
}

bool adaptiveDpiServer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        IWidgetBase *kit = kitWidgetBase(widget);
        if (widget->isWindow() && kit && !widget->inherits("zqclientmsgpopup")) {
            if (QWindow *window = widget->windowHandle()) {
                if (QScreen *screen = window->screen()) {
                    kitLog(" dpiserver show: %p File:%s, Line:%d\n", static_cast<void *>(widget), kSourceFile,
                           __LINE__);
                    kit->setScale(calcScale(screen));
                }
                connect(window, &QWindow::screenChanged, this, &adaptiveDpiServer::screenChangedSlot,
                        Qt::UniqueConnection);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void adaptiveDpiServer::screenChangedSlot(QScreen *screen)
{
    auto *window = qobject_cast<QWindow *>(sender());
    if (!window || !screen)
        return;
    QWidget *widget = QWidget::find(window->winId());
    if (!widget)
        return;
    kitLog(" screenChangedSlot: %p File:%s, Line:%d\n", static_cast<void *>(widget), kSourceFile, __LINE__);
    if (IWidgetBase *kit = kitWidgetBase(widget))
        kit->setScale(calcScale(screen));
}

void adaptiveDpiServer::logicalDpiChange(double dpi)
{
    kitLog(" logicalDpiChange: %f File:%s, Line:%d\n", dpi, kSourceFile, __LINE__);
    updateWindowScaleByScreen(qobject_cast<QScreen *>(sender()));
}

void adaptiveDpiServer::availableGeometryChangedSlot(const QRect &rect)
{
    kitLog(" availableGeometryChangedSlot size: %d x %d File:%s, Line:%d\n", rect.width(), rect.height(), kSourceFile,
           __LINE__);
    updateWindowScaleByScreen(qobject_cast<QScreen *>(sender()));
}

void adaptiveDpiServer::screenAddedSlot(QScreen *screen)
{
    if (screen)
        connectScreen(screen);
}

void adaptiveDpiServer::screenRemovedSlot(QScreen *screen)
{
    if (screen)
        disconnect(screen, nullptr, this, nullptr);
}

void adaptiveDpiServer::updateWindowScaleByScreen(QScreen *screen)
{
    if (!screen)
        return;
    const double s = calcScale(screen);
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        QWindow *window = widget->windowHandle();
        IWidgetBase *kit = kitWidgetBase(widget);
        if (!window || window->screen() != screen || !kit)
            continue;
        const bool mainType = widget->inherits("zqwindbase");
        if (mainType && widget->property("maximised").toBool())
            QMetaObject::invokeMethod(widget, "minWindowRespone");
        kit->setScale(s);
        if (mainType) {
            const QRect area = screen->availableGeometry();
            widget->move(area.left() + (area.width() - widget->width()) / 2,
                         area.top() + (area.height() - widget->height()) / 2);
        }
    }
}
