#include "zqequipmentmanagement.h"

#include "colormanager.h"
#include "customgroupwidget.h"
#include "deviceiteminfo.h"
#include "widget_cloud_group.h"
#include "widget_device_health.h"
#include "widget_device_online.h"
#include "widget_device_table.h"
#include "zqclientconfig.h"
#include "zqequipmentmodel.h"
#include "zqclientmsgpopup.h"
#include "zqclienttabwidget.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqsharedevicewidget.h"
#include "zqunaccepmainwidget.h"

#include <QGridLayout>
#include <QTabBar>

namespace {
constexpr int kDefaultWidth = 1129;
constexpr int kDefaultHeight = 515;
constexpr int kMinTabsWidth = 1000;
constexpr int kMinTabsHeight = 380;
} // namespace

zqEquipmentmanagement::zqEquipmentmanagement(QWidget *parent)
    : zqclientbasewidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqEquipmentmanagement"));
    resize(kDefaultWidth, kDefaultHeight);
    setWindowTitle(tr("Form"));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new zqclienttabwidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_tabWidget->setMinimumSize(kMinTabsWidth, kMinTabsHeight);
    grid->addWidget(m_tabWidget, 0, 0);

    const bool local = g_loginMode == kLocalLoginMode;
    m_table = new widget_device_table(this);
    m_lanPage = new Widget_Device_Online(this);
    m_cloudGroups = new Widget_Cloud_Group(this);
    m_customGroups = new CustomGroupWidget(this);
    if (zqClientConfig::customerFlagSet(kHealthFlag))
        m_health = new Widget_Device_Health(this);
    m_shared = new zqsharedevicewidget(this);
    m_unaccepted = new zqunaccepmainwidget(this);

    m_tabWidget->addTab(m_table, getLangText(kTableTitle));
    m_tabWidget->addTab(m_lanPage, getLangText(kLanTitle));
    m_tabWidget->addTab(m_cloudGroups, getLangText(kCloudGroupsTitle));
    if (local)
        m_tabWidget->addTab(m_customGroups, getLangText(kCustomGroupsTitle));
    else
        m_customGroups->hide();
    if (m_health) {
        if (local)
            m_tabWidget->addTab(m_health, getLangText(kHealthTitle));
        else
            m_health->hide();
    }
    m_tabWidget->addTab(m_shared, getLangText(kSharedTitle));
    m_tabWidget->addTab(m_unaccepted, getLangText(kUnacceptedTitle));

    connect(m_tabWidget, &QTabWidget::currentChanged, this, &zqEquipmentmanagement::TabWidgetCurIndexChanged);
    connect(m_table, &widget_device_table::OpenPreviewSig, this,
            qOverload<DeviceIteminfo *>(&zqEquipmentmanagement::OpenMainview));
    connect(m_lanPage, &Widget_Device_Online::AddOnlineDeviceRequest, this,
            &zqEquipmentmanagement::AddOnlineDeviceRespone);
    connect(m_lanPage, &Widget_Device_Online::OpenPreviewSig, this,
            qOverload<DeviceIteminfo *>(&zqEquipmentmanagement::OpenMainview));
    connect(m_lanPage, &Widget_Device_Online::delLoginFailDev, m_table, &widget_device_table::DeleteLoginDevRes);
    connect(m_table, &widget_device_table::sendDeviceSig, m_lanPage, &Widget_Device_Online::sendOnlineDeviceSig);
    connect(m_shared, &zqsharedevicewidget::SendModifyFinishedSig, m_unaccepted,
            &zqunaccepmainwidget::RecvSaveFinishedSig, Qt::UniqueConnection);
    refreshStyleSheet();
}

void zqEquipmentmanagement::TabWidgetCurIndexChanged(int index)
{
    const QString title = m_tabWidget->tabText(index);
    if (title == getLangText(kSharedTitle))
        m_shared->requestShareDevices();
    else if (title == getLangText(kCloudGroupsTitle))
        m_cloudGroups->getSharedGrpUser();
}

bool zqEquipmentmanagement::searchIdle() const { return m_lanPage->searchIdle(); }

void zqEquipmentmanagement::AddOnlineDeviceRespone()
{
    const QList<zqEquipment *> found = m_lanPage->getAddDevices();
    if (g_loginMode != kLocalLoginMode)
        return;
    m_table->addOnlineDevice(found, m_lanPage->getTableCentre());
    if (!zqClientConfig::customerFlagSet(kDovrelFlag))
        m_lanPage->markAddDevicesAdded();
}

void zqEquipmentmanagement::OpenMainview(DeviceIteminfo *device)
{
    if (!zqClientConfig::customerFlagSet(kDovrelFlag))
        return;
    zqclientmsgpopup::getInstance()->showMessage(getLangText(kOpenedPreviewText));
    emit openPreviewRequest(device);
}

void zqEquipmentmanagement::OpenMainview() { OpenMainview(nullptr); }

void zqEquipmentmanagement::showAddPage(bool automatic)
{
    m_addPage = automatic ? LanSearch : DeviceTable;
    if (automatic) {
        m_tabWidget->setCurrentWidget(m_lanPage);
        m_lanPage->setAutoAddRequest(true);
        m_lanPage->SearchOnlineDev();
        return;
    }
    m_tabWidget->setCurrentWidget(m_table);
    if (m_table->addDevice())
        OpenMainview();
}
