#include "zqdocksidebar.h"

#include "zqclientconfig.h"
#include "zqclienthidewidgetbtn.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QTimer>

namespace {
// Never hide by itself.
constexpr int kNeverHide = -1;
} // namespace

zqdocksidebar::zqdocksidebar(QWidget *parent)
    : zqclientbasewidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_hideButton = new zqclienthidewidgetbtn(this);
    m_hideButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_layout->addWidget(m_hideButton);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &zqdocksidebar::hideTimeout);
    connect(m_hideButton, &zqclienthidewidgetbtn::clicked, this, [this] { contentVisiBle(!m_contentVisible); });
}

int zqdocksidebar::hideDelay() const
{
    const zqClientConfig *config = zqClientConfig::instance();
    return config ? config->dockAutoHideSeconds : kNeverHide;
}

void zqdocksidebar::setContentWidget(QWidget *content)
{
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = content;
    if (content)
        m_layout->insertWidget(0, content);
}

void zqdocksidebar::contentVisiBle(bool show)
{
    m_contentVisible = show;
    m_hideButton->setExpanded(show);
    if (!show)
        m_timer->stop();
    if (m_content)
        m_content->setVisible(show);
    emit showWidget(show);
}

void zqdocksidebar::hideTimeout()
{
    const int d = hideDelay();
    if (d > 0) {
        if (rect().contains(mapFromGlobal(QCursor::pos())))
            m_timer->start(d * 1000);
        else
            contentVisiBle(false);
    } else if (d != kNeverHide) {
        contentVisiBle(false);
    }
}

void zqdocksidebar::enterEvent(QEvent *event)
{
    const int d = hideDelay();
    if (d > 0) {
        m_timer->start(d * 1000);
        contentVisiBle(true);
    } else if (d == 0) {
        contentVisiBle(true);
    }
    zqclientbasewidget::enterEvent(event);
}

void zqdocksidebar::leaveEvent(QEvent *event)
{
    const int d = hideDelay();
    if (d > 0)
        m_timer->start(d * 1000);
    else if (d == 0)
        contentVisiBle(false);
    zqclientbasewidget::leaveEvent(event);
}

void zqdocksidebar::showEvent(QShowEvent *event)
{
    zqclientbasewidget::showEvent(event);
    const int d = hideDelay();
    if (d > 0)
        m_timer->start(d * 1000);
    else if (d == 0)
        contentVisiBle(false);
}
