#include "zqclientbasetoolbox.h"

#include "colormanager.h"
#include "zqclienttoolboxitem.h"

#include <QVBoxLayout>

zqclientbasetoolbox::zqclientbasetoolbox(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBaseSize(288, 0);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_DEVICE_TREE_BG));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    m_column->setAlignment(Qt::AlignTop);
}

int zqclientbasetoolbox::addItem(const QString &title, QWidget *page)
{
    if (!page)
        return -1;
    auto *header = new zqClientToolBoxItem(title, m_count);
    m_column->addWidget(header);
    m_column->addWidget(page);
    m_pages.insert(m_count, qMakePair(header, page));
    page->setVisible(m_count == 0);
    header->setExpanded(m_count == 0);
    connect(header, &zqClientToolBoxItem::itemClicked, this, &zqclientbasetoolbox::onItemClicked);
    return m_count++;
}

void zqclientbasetoolbox::onItemClicked(int index)
{
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        it.value().second->setVisible(it.key() == index);
        it.value().first->setExpanded(it.key() == index);
    }
}

void zqclientbasetoolbox::expandItem(int index)
{
    const auto it = m_pages.constFind(index);
    if (it != m_pages.constEnd() && it.value().second->isHidden())
        emit it.value().first->itemClicked(index);
}
