#include "actionwidget.h"

#include "colormanager.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

ActionWidget::ActionWidget(const QString &text, const QString &icon, bool separator, QAction *action, QWidget *parent)
    : zqclientbaseframe(parent)
    , m_action(action)
{
    setProperty("Separator", separator);
    m_label = new zqclientbaselabel(this);
    m_layout = new QHBoxLayout(this);
    if (separator) {
        setBaseHeight(12);
        m_label->setBaseHeight(1);
        m_label->setBackgroundColor(ColorManager::getColor(ColorManager::CN_MENU_ACTION_SEPARATOR));
        m_layout->setContentsMargins(12, 0, 12, 0);
        m_layout->setSpacing(0);
        m_layout->addWidget(m_label);
        return;
    }
    setBaseHeight(40);
    m_iconName = icon;
    m_iconButton = new zqclienticonpushbtn(this);
    m_iconButton->setIcon(icon.isEmpty() ? QString() : getPngPath(icon));
    m_iconButton->setBaseSize(20, 20);
    m_iconButton->setBoxMetrics(0, 0, 0, 0);
    m_iconButton->setBackgroundColor(QColor(0, 0, 0, 0));
    m_iconButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setText(text);
    m_arrowButton = new zqclienticonpushbtn(this);
    m_arrowButton->setIcon(getPngPath(QStringLiteral("Equipmentmanagement/Scrollbar_right")));
    m_arrowButton->setBaseSize(12, 12);
    m_arrowButton->hide();
    m_arrowButton->setBoxMetrics(0, 0, 0, 0);
    m_arrowButton->setBackgroundColor(QColor(0, 0, 0, 0));
    m_arrowButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->setContentsMargins(12, 0, 12, 0);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_iconButton);
    m_layout->addWidget(m_label);
    m_layout->addStretch(1);
    m_layout->addWidget(m_arrowButton);
    if (action) {
        connect(action, &QAction::hovered, this, &ActionWidget::OnHovered);
        connect(action, &QAction::toggled, this, &ActionWidget::OnToggled);
    }
}

void ActionWidget::setIconName(const QString &name)
{
    if (!m_iconButton)
        return;
    m_iconName = name;
    m_iconButton->setIcon(name.isEmpty() ? QString() : getPngPath(name));
    m_iconButton->setBaseSize(20, 20);
    if (currentScale() > 0)
        m_iconButton->setScale(currentScale());
}

void ActionWidget::setSubMenu(QMenu *menu)
{
    m_subMenu = menu;
    if (m_arrowButton)
        m_arrowButton->show();
    if (!m_hoverTimer) {
        m_hoverTimer = new QTimer(this);
        m_hoverTimer->setInterval(kHoverCheckMs);
        connect(m_hoverTimer, &QTimer::timeout, this, &ActionWidget::checkHover);
    }
}

void ActionWidget::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, frameStyleSheet(s) + QStringLiteral("ActionWidget:hover[Separator=false]{background: %1;}")
                                                      .arg(ColorManager::getColorName(ColorManager::CN_THEME_LIGHT)));
}

QPoint ActionWidget::subMenuPosition(int menuWidth) const
{
    QPointF p = mapToGlobal(rect().topRight());
    const QWindow *window = this->window()->windowHandle();
    const QScreen *screen = window ? window->screen() : nullptr;
    if (screen && p.x() + menuWidth > screen->geometry().right())
        p = QPointF(mapToGlobal(rect().topLeft())) - QPointF(menuWidth, 0);
    p.ry() -= 4 * (currentScale() > 0 ? currentScale() : 1.0);
    return p.toPoint();
}

void ActionWidget::OnHovered()
{
    if (!m_action || !m_action->menu() || !m_action->isEnabled())
        return;
    QMenu *menu = m_action->menu();
    menu->popup(subMenuPosition(menu->sizeHint().width()));
}

void ActionWidget::checkHover()
{
    const QPoint cursor = QCursor::pos();
    if (rect().contains(mapFromGlobal(cursor)) || !m_subMenu)
        return;
    if (!m_subMenu->geometry().contains(cursor))
        QCoreApplication::postEvent(this, new QEvent(QEvent::Leave));
}

void ActionWidget::enterEvent(QEvent *event)
{
    if (m_action && m_action->isEnabled() && m_hoverTimer && !m_hoverTimer->isActive())
        m_hoverTimer->start();
    if (m_action && m_action->menu() && m_action->isEnabled()) {
        QTimer::singleShot(kSubMenuDelayMs, this, [this] {
            if (rect().contains(mapFromGlobal(QCursor::pos())) && m_hoverTimer && m_hoverTimer->isActive())
                m_action->activate(QAction::Hover);
        });
    }
    zqclientbaseframe::enterEvent(event);
}

void ActionWidget::leaveEvent(QEvent *event)
{
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        event->ignore();
        return;
    }
    if (m_hoverTimer && m_hoverTimer->isActive())
        m_hoverTimer->stop();
    if (m_action && m_action->menu() && m_action->menu()->isVisible()) {
        m_action->menu()->hide();
        update();
    }
    zqclientbaseframe::leaveEvent(event);
}

void ActionWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_action && m_action->menu()) {
        event->ignore();
        return;
    }
    if (m_hoverTimer)
        m_hoverTimer->stop();
    if (m_action) {
        if (auto *menu = qobject_cast<QMenu *>(m_action->parentWidget())) {
            if (auto *holder = qobject_cast<ZQClientBaseAction *>(menu->menuAction())) {
                if (ActionWidget *row = holder->actionWidget())
                    QCoreApplication::postEvent(row, new QEvent(QEvent::Leave));
                if (auto *outer = qobject_cast<QMenu *>(holder->parent()))
                    outer->hide();
            }
        }
    }
    zqclientbaseframe::mouseReleaseEvent(event);
}

void ActionWidget::OnToggled(bool checked)
{
    m_label->setTextColor(ColorManager::getColor(checked ? ColorManager::CN_THEME : ColorManager::CN_GLOBAL_TEXT));
    m_label->refreshStyleSheet();
    if (m_iconName.isEmpty() && m_iconButton) {
        m_iconButton->setIcon(checked ? getPngPath(QStringLiteral("common/MenuSelected")) : QString());
        m_iconButton->setBaseSize(24, 24);
        if (currentScale() > 0)
            m_iconButton->setScale(currentScale());
    }
    update();
}
