#include "zqclientbaseaction.h"

#include "actionwidget.h"

#include "zqclientbaselabel.h"

#include <QMenu>
#include <QPointer>

ZQClientBaseAction::ZQClientBaseAction(QObject *parent, const QString &text, const QString &icon, bool separator)
    : QWidgetAction(parent)
    , m_text(text)
{
    m_widget = new ActionWidget(text, icon, separator, this);
    setDefaultWidget(m_widget);
    if (separator) {
        setSeparator(true);
        setEnabled(false);
    }
    auto *menu = qobject_cast<QMenu *>(parent);
    if (menu)
        menu->addAction(this);
    IWidgetBase::setBaseWidth(m_widget->baseWidth());
    IWidgetBase::setBaseHeight(m_widget->baseHeight());
    QPointer<QMenu> owner(menu);
    connect(m_widget, &ActionWidget::triggered, this, [this, owner] {
        emit QAction::triggered(true);
        if (owner && !owner->isHidden())
            owner->hide();
    });
}

void ZQClientBaseAction::setIcon(const QString &name)
{
    if (m_widget)
        m_widget->setIconName(name);
}

void ZQClientBaseAction::setSubMenu(QMenu *menu)
{
    if (m_widget)
        m_widget->setSubMenu(menu);
    QAction::setMenu(menu);
}

void ZQClientBaseAction::setText(const QString &text)
{
    if (m_widget)
        m_widget->label()->setText(text);
}

void ZQClientBaseAction::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
    QAction::setVisible(visible);
}

void ZQClientBaseAction::setScale(double scale)
{
    if (m_widget)
        m_widget->setScale(scale);
}

void ZQClientBaseAction::setBaseWidth(double width)
{
    IWidgetBase::setBaseWidth(width);
    if (m_widget)
        m_widget->setBaseWidth(width);
}

void ZQClientBaseAction::setBaseHeight(double height)
{
    IWidgetBase::setBaseHeight(height);
    if (m_widget)
        m_widget->setBaseHeight(height);
}
