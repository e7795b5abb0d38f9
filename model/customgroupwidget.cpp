#include "customgroupwidget.h"

#include "colormanager.h"
#include "zqcustomtreewidget.h"
#include "zqdevtreeview.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"

#include <QVBoxLayout>

namespace {
constexpr int kMargin = 12;
}

CustomGroupWidget::CustomGroupWidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("CustomGroupWidget"));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_view = new zqDevtreeview(this);
    m_view->setObjectName(QStringLiteral("customGroupTree"));
    layout->addWidget(m_view);
    m_proxy = new zqtreemodelproxy(zqtreemodelproxy::ModelCaptions, this);
    m_proxy->setFilterType(kCustomGroupsView);
    if (zqtreemodel *tree = zqcustomtreewidget::treeModel()) {
        m_proxy->setSourceModel(tree);
        m_proxy->update();
    }
    m_view->setProxyModel(m_proxy);
    m_view->setModel(m_proxy);
    m_view->expandAll();
}
