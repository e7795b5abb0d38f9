#include "widget_video_controlbar.h"

#include "colormanager.h"
#include "widget_video_controlbar_menu.h"
#include "zqclientsvgpushbtn.h"
#include "zqthemepath.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>

namespace {
constexpr int kSpriteFrames = 4;
} // namespace

Widget_Video_Controlbar::Widget_Video_Controlbar(QWidget *parent, const QList<zqclientsvgpushbtn *> &buttons)
    : zqclientbaseframe(parent)
{
    for (zqclientsvgpushbtn *button : buttons)
        m_buttons << button;
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_VIDEO_CTRLBAR_BACKGROUND));
    refreshStyleSheet();

    m_moreButton = new zqclientsvgpushbtn(this);
    m_moreButton->setIcon(getPngPath(QStringLiteral("preview/more")), QString(), kSpriteFrames);
    m_moreButton->hide();

    m_menu = new Widget_Video_Controlbar_Menu(this, {}, {});
    m_menu->hide();
    connect(m_moreButton, &QPushButton::clicked, this, &Widget_Video_Controlbar::showMenu);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(kMargin, 2, kMargin, 2);
    m_layout->setSpacing(kSpacing);

    for (const QPointer<zqclientsvgpushbtn> &button : qAsConst(m_buttons)) {
        if (!button)
            continue;
        button->setObjectName(QStringLiteral("left"));
        button->startLeaveCheck();
        button->setParent(this);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBaseHeight(kBaseHeight);
    setFixedHeight(kBaseHeight);
    installEventFilter(this);
}

double Widget_Video_Controlbar::effectiveScale() const
{
    return currentScale() > 0 ? currentScale() : 1.0;
}

int Widget_Video_Controlbar::fitCount(int width, double s)
{
    const int available = int(width - 2 * kMargin * s);
    return int((available + kSpacing * s) / (kButtonWidth * s + kSpacing * s));
}

void Widget_Video_Controlbar::relayoutButtons()
{
    for (const QPointer<zqclientsvgpushbtn> &button : qAsConst(m_buttons)) {
        if (button && m_layout->indexOf(button) < 0)
            m_layout->addWidget(button.data());
    }
    // The owner shows or hides each button for the current target before anything is placed.
    emit updateBtnStatus();

    QList<zqclientsvgpushbtn *> shown;
    for (const QPointer<zqclientsvgpushbtn> &button : qAsConst(m_buttons)) {
        if (button && Widget_Video_Controlbar_Menu::ownerVisible(button))
            shown << button.data();
    }
    for (const QPointer<zqclientsvgpushbtn> &button : qAsConst(m_buttons)) {
        if (button && button->parentWidget() != this)
            button->setParent(this);
    }

    Widget_Video_Controlbar_Menu::clearLayout(m_layout);
    m_layout->addStretch(1);

    const int fit = fitCount(width(), effectiveScale());
    const int count = shown.size();
    const int capacity = count > fit ? fit - 1 : fit;
    QList<QWidget *> overflow;
    for (int i = 0; i < count; ++i) {
        if (i < capacity) {
            m_layout->addWidget(shown.at(i));
            shown.at(i)->show();
        } else {
            overflow << shown.at(i);
        }
    }
    if (count <= fit) {
        m_moreButton->hide();
        m_menu->hide();
    } else {
        m_menu->setButtons(overflow, {});
        m_layout->addWidget(m_moreButton);
        m_moreButton->show();
    }
    m_layout->addStretch(1);
}

void Widget_Video_Controlbar::removeButtons(const QList<zqclientsvgpushbtn *> &buttons)
{
    for (zqclientsvgpushbtn *button : buttons)
        m_buttons.removeAll(QPointer<zqclientsvgpushbtn>(button));
}

bool Widget_Video_Controlbar::isMenuShown() const { return !m_menu->isHidden(); }

QRect Widget_Video_Controlbar::menuGeometry() const { return m_menu->geometry(); }

void Widget_Video_Controlbar::hideMenu() { m_menu->hide(); }

void Widget_Video_Controlbar::showMenu()
{
    const QPoint at = m_moreButton->mapToGlobal(QPoint(0, 0));
    m_menu->adjustSize();
    m_menu->move(at.x() + m_moreButton->width() - m_menu->width(), at.y() + m_moreButton->height());
    m_menu->show();
}

bool Widget_Video_Controlbar::eventFilter(QObject *watched, QEvent *event)
{
    // A hide that arrives while the bar still counts as visible was not ordered by the owner (the window
    // was minimised); the owner must learn that its bar is gone.
    if (watched == this && event->type() == QEvent::Hide && isVisible()) {
        hide();
        emit controlBarWasHiden();
    }
    return zqclientbaseframe::eventFilter(watched, event);
}

void Widget_Video_Controlbar::keyPressEvent(QKeyEvent *event)
{
    QWidget *owner = parentWidget();
    if (event->key() == Qt::Key_Escape && owner && owner->isFullScreen()) {
        // Delivered once: ignoring it as well would hand the same Escape to the parent a second time.
        QCoreApplication::sendEvent(owner, event);
        event->accept();
        return;
    }
    event->ignore();
}

void Widget_Video_Controlbar::showEvent(QShowEvent *event)
{
    zqclientbaseframe::showEvent(event);
    if (!m_firstShowPending) {
        relayoutButtons();
        return;
    }
    // The first placement waits until the owner has given the bar its final width.
    QTimer::singleShot(kFirstShowDelayMs, this, [this] {
        if (!m_firstShowPending)
            return;
        m_firstShowPending = false;
        relayoutButtons();
    });
}

void Widget_Video_Controlbar::hideEvent(QHideEvent *event)
{
    zqclientbaseframe::hideEvent(event);
    if (m_menu->isVisible())
        m_menu->hide();
}
