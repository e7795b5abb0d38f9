#include "zqclientmsgpopup.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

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
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void zqclientmsgpopup::showMessage(const QString &text, bool flag, int type, int value, int seconds)
{
    Q_UNUSED(flag)
    Q_UNUSED(type)
    Q_UNUSED(value)
    m_label->setText(text);
    resize(320, 96);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width(), area.bottom() - height());
    }
    show();
    m_timer->start(qMax(1, seconds) * 1000);
}

QString zqclientmsgpopup::text() const { return m_label->text(); }
