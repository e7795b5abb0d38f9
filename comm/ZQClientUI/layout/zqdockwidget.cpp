#include "zqdockwidget.h"

#include <QVBoxLayout>

ZQDockWidget::ZQDockWidget(QWidget *parent)
    : zqclientbaseframe(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ZQDockWidget::setContentWidget(QWidget *content)
{
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = content;
    if (content)
        m_layout->insertWidget(0, content);
}

// The main window shows and hides its status bar through these.
void ZQDockWidget::setContentVisible(bool visible)
{
    if (m_content)
        m_content->setVisible(visible);
}

bool ZQDockWidget::isContentVisible() const { return m_content && !m_content->isHidden(); }
