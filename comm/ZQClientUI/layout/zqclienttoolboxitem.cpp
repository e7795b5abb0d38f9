#include "zqclienttoolboxitem.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QMouseEvent>

zqClientToolBoxItem::zqClientToolBoxItem(const QString &title, int index, QWidget *parent)
    : zqclientbaseframe(parent)
    , m_title(title)
    , m_index(index)
{
    setBaseHeight(40);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_TITLEBAR_BACKGROUND));
    m_titleLabel = new zqclientbaselabel(this);
    m_titleLabel->setFontWeight(57);
    m_titleLabel->setBaseHeight(0);
    m_arrow = new zqclientbaselabel(this);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12, 5, 12, 7);
    m_row->setSpacing(0);
    m_row->addWidget(m_titleLabel);
    m_row->addStretch(1);
    m_row->addWidget(m_arrow);
    m_titleLabel->setText(title);
    setExpanded(false);
}

void zqClientToolBoxItem::setExpanded(bool open)
{
    m_open = open;
    m_arrow->setImage(getPngPath(open ? QStringLiteral("common/close") : QStringLiteral("common/expand")));
    m_arrow->setBaseSize(12, 12);
    m_arrow->update();
}

void zqClientToolBoxItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit itemClicked(m_index);
    QWidget::mouseReleaseEvent(event);
}
