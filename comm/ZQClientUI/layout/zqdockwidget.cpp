#include "zqdockwidget.h"

#include <QVBoxLayout>

ZQDockWidget::ZQDockWidget(QWidget *parent)
    : zqclientbaseframe(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_panel = new zqclientbaseframe(this);
    m_panel->setObjectName(QStringLiteral("dockPanel"));
    m_panel->hide();
    m_layout->addWidget(m_panel);
}

void ZQDockWidget::setContentWidget(QWidget *content)
{
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = content;
    // Under the panel, so the bar keeps its place at the bottom when the panel unfolds.
    if (content)
        m_layout->addWidget(content);
}

void ZQDockWidget::setContentVisible(bool visible) { m_panel->setVisible(visible); }

bool ZQDockWidget::isContentVisible() const { return !m_panel->isHidden(); }
