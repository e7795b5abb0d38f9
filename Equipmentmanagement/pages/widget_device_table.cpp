#include "widget_device_table.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "widget_confirmbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaseaction.h"
#include "zqclientbasemenu.h"
#include "zqclientbasetableview.h"
#include "zqclientcheckheaderview.h"
#include "zqclientconfig.h"
#include "zqclienticonlineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpathlineedit.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqcustomtreewidget.h"
#include "zqdatabase.h"
#include "zqdialogbase.h"
#include "zqequipmentdelegate.h"
#include "zqequipmentmodel.h"
#include "zqequipmentproxy.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqthemepath.h"
#include "zqtreemodel.h"
#include "zquser.h"
#include "zqwaitingdialog.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFilterPlaceholder = 475;
constexpr int kPathText = 1084;
constexpr int kUpgradeFileText = 2366;
constexpr int kStartUpgradeText = 1661;
constexpr int kUpgradeLimitText = 2365;
constexpr int kUpdateCloudP2PTip = 3988;
constexpr int kAddToCloudTip = 2889;
constexpr int kImportConfigTip = 2886;
constexpr int kBatchUpgradeTip = 2888;
constexpr int kLoginTip = 2546;
constexpr int kLogoutTip = 2547;
constexpr int kExportTip = 592;
constexpr int kExportListText = 2764;
constexpr int kReportText = 2765;
constexpr int kImportTip = 591;
constexpr int kAddTip = 500;
constexpr int kDeleteTip = 590;
constexpr int kBasicSettingsText = 3688;
constexpr int kAdvancedSettingsText = 3689;
constexpr int kModifyDeviceText = 593;
constexpr int kModifyNameText = 142;
constexpr int kUpgradeFileWidth = 500;
constexpr int kSpacing = 12;
constexpr int kButtonSpacing = 6;
constexpr int kUpgradeMargin = 6;
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 347;
constexpr int kIconSide = 20;
constexpr int kSortFirst = zqEquipmentModel::ColName;
constexpr int kSortLast = zqEquipmentModel::ColChannels;
} // namespace

widget_device_table::widget_device_table(QWidget *parent)
    : zqclientbasewidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("widget_device_table"));
    buildForm();
    initForm();
    Creatconnect();
    if (m_model)
        m_model->resetAndRefreshHeader();
}

widget_device_table::~widget_device_table()
{
    // The list outlives the page: it must list every device again for the other pages.
    if (m_model)
        m_model->setFilterText(QString());
    if (m_model)
        m_model->setProxyModel(nullptr);
}

zqEquipmentModel *widget_device_table::model() const { return m_model; }

bool widget_device_table::customerFlag(int n) { return zqClientConfig::customerFlagSet(n); }

bool widget_device_table::isAdministrator() { return zqCurrentUser::isAdministrator(); }

bool widget_device_table::mayManageDevices()
{
    if (g_loginMode == kCloudLoginMode)
        return true;
    return zqCurrentUser::hasRight(kDeviceManagementRight);
}

bool widget_device_table::refuseUnlessManager()
{
    if (mayManageDevices())
        return false;
    popup(kNoRightText);
    emit actionRefused(kNoRightText);
    return true;
}

bool widget_device_table::refuseUnlessAdministrator()
{
    if (isAdministrator())
        return false;
    popup(kNoRightText);
    emit actionRefused(kNoRightText);
    return true;
}

void widget_device_table::popup(int textId)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId));
}

zqclienticonpushbtn *widget_device_table::makeButton(const char *name, const char *icon, int tipId)
{
    auto *button = new zqclienticonpushbtn(this);
    button->setObjectName(QLatin1String(name));
    button->setIconWithSize(getSvgPath(QLatin1String(icon)), QSize(kIconSide, kIconSide));
    button->setBackgroundColor(Qt::transparent);
    button->setToolTip(getLangText(tipId));
    button->setBaseSize(kButtonSide, kButtonSide);
    m_pBtnLayout->addWidget(button);
    return button;
}

void widget_device_table::buildForm()
{
    resize(kDefaultWidth, kDefaultHeight);
    setMinimumSize(0, 0);
    setWindowTitle(QStringLiteral("widget_device_table"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(kSpacing);
    m_verticalLayout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(kButtonSpacing);
    m_verticalLayout->addLayout(row);

    m_FilterEdit = new zqclienticonlineedit(this);
    m_FilterEdit->setObjectName(QStringLiteral("m_FilterEdit"));
    row->addWidget(m_FilterEdit);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_upgradeWidget = new zqclientbasewidget(this);
    m_upgradeWidget->setObjectName(QStringLiteral("m_upgradeWidget"));
    auto *upgrade = new QHBoxLayout(m_upgradeWidget);
    upgrade->setObjectName(QStringLiteral("horizontalLayout_2"));
    upgrade->setSpacing(kButtonSpacing);
    upgrade->setContentsMargins(kUpgradeMargin, 0, kUpgradeMargin, 0);
    m_labPath = new zqclientbaselabel(m_upgradeWidget);
    m_labPath->setObjectName(QStringLiteral("m_labPath"));
    m_labPath->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_FileEdit = new zqclientpathlineedit(m_upgradeWidget);
    m_FileEdit->setObjectName(QStringLiteral("m_FileEdit"));
    m_FileEdit->setReadOnly(true);
    m_FileEdit->setBaseWidth(kUpgradeFileWidth);
    m_pbtnUpdate = new zqclienticonpushbtn(m_upgradeWidget);
    m_pbtnUpdate->setObjectName(QStringLiteral("m_pbtnUpdate"));
    m_labMost = new zqclientbaselabel(m_upgradeWidget);
    m_labMost->setObjectName(QStringLiteral("m_labMost"));
    upgrade->addWidget(m_labPath);
    upgrade->addWidget(m_FileEdit);
    upgrade->addWidget(m_pbtnUpdate);
    upgrade->addWidget(m_labMost);
    row->addWidget(m_upgradeWidget);
    m_upgradeWidget->hide();
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pBtnLayout = new QHBoxLayout;
    m_pBtnLayout->setObjectName(QStringLiteral("m_pBtnLayout"));
    m_pBtnLayout->setSpacing(kButtonSpacing);
    row->addLayout(m_pBtnLayout);
    m_BtnUpdateCloudP2P = makeButton("m_BtnUpdateCloudP2P", "faceID/updateGroup", kUpdateCloudP2PTip);
    m_AddDevToCloudBtn = makeButton("m_AddDevToCloudBtn", "Equipmentmanagement/addcloud", kAddToCloudTip);
    m_pbtnImportConfig = makeButton("m_pbtnImportConfig", "Equipmentmanagement/paraImport", kImportConfigTip);
    m_pbtnBatchUpgrade = makeButton("m_pbtnBatchUpgrade", "Equipmentmanagement/BatchUpgrade", kBatchUpgradeTip);
    m_batchlogin = makeButton("m_batchlogin", "Equipmentmanagement/batchlogin", kLoginTip);
    m_batchlogout = makeButton("m_batchlogout", "Equipmentmanagement/batchlogout", kLogoutTip);
    m_pbtnExportDevice = makeButton("m_pbtnExportDevice", "Equipmentmanagement/Export", kExportTip);
    m_pbtnImportDevice = makeButton("m_pbtnImportDevice", "Equipmentmanagement/Import", kImportTip);
    m_pbtnAddDevice = makeButton("m_pbtnAddDevice", "Equipmentmanagement/AddDevice", kAddTip);
    m_pdeleteDevice = makeButton("m_pdeleteDevice", "Equipmentmanagement/DeleteDevice", kDeleteTip);

    m_tableView = new zqclientbasetableview(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_tableView->verticalHeader()->hide();
    m_tableView->setMouseTracking(true);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setAlternatingRowColors(true);
    m_verticalLayout->addWidget(m_tableView);
}

void widget_device_table::initForm()
{
    m_columnWidths = {{0, 30}, {1, 50}, {7, 50}, {8, 110}, {10, 50}, {11, 70}, {12, 50}, {14, 200}};
    m_FilterEdit->setPlaceholderText(getLangText(kFilterPlaceholder));
    m_FilterEdit->setIcon(getSvgPath(QStringLiteral("preview/Zoom")));
    m_labPath->setText(getLangText(kPathText));
    m_FileEdit->setPlaceholderText(getLangText(kUpgradeFileText));
    m_FileEdit->setToolTip(getLangText(kUpgradeFileText));
    m_FileEdit->setFileMode(1);
    m_FileEdit->setNameFilter(QStringLiteral(" Upgrade File(*.*)"));
    m_pbtnUpdate->setText(getLangText(kStartUpgradeText));
    m_labMost->setText(getLangText(kUpgradeLimitText));

    m_exportMenu = new zqclientbasemenu(this);
    QAction *exportList = m_exportMenu->addAction(getLangText(kExportListText));
    QAction *report = m_exportMenu->addAction(getLangText(kReportText));
    m_pbtnExportDevice->setMenu(m_exportMenu);
    connect(exportList, &QAction::triggered, this, [this] {
        if (!refuseUnlessManager())
            emit exportRequest(0);
    });
    connect(report, &QAction::triggered, this, [this] {
        if (!refuseUnlessManager())
            emit exportRequest(1);
    });

    m_header = new zqclientcheckheaderview(zqEquipmentModel::ColCheck, Qt::Horizontal, m_tableView);
    m_header->setMouseTracking(true);
    m_tableView->setHorizontalHeader(m_header);
    m_header->setSectionsClickable(true);
    m_tableView->setSortingEnabled(true);
    m_header->setSortIndicatorShown(true);
    // Until a column is chosen the rows keep the list's order.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);

    m_tree = zqcustomtreewidget::treeModel();
    m_model = m_tree ? m_tree->equipmentModel() : nullptr;
    m_proxy = new zqequipmentproxy(this);
    m_delegate = new zqEquipmentDelegate(m_tableView);
    if (m_model) {
        m_proxy->setSourceModel(m_model);
        m_model->setProxyModel(m_proxy);
        m_delegate->setProxyModel(m_proxy);
        m_tableView->setModel(m_proxy);
        m_tableView->setItemDelegate(m_delegate);
        m_model->resetAndRefreshHeader();
        m_tableView->resizeColumnsToContents();
        m_tableView->setColumnHidden(zqEquipmentModel::ColAutoPreview, !customerFlag(kDovrelFlag));
        m_tableView->setColumnHidden(zqEquipmentModel::ColDoubleAuth, !customerFlag(kDoubleAuthFlag));
    }
    m_tableView->installEventFilter(this);
    connect(m_header, &QHeaderView::sectionClicked, this, &widget_device_table::sortByColumnRes);

    m_queryTimer = new QTimer(this);
    m_queryTimer->setInterval(kQueryIntervalMs);
    connect(m_queryTimer, &QTimer::timeout, this, [this] {
        if (m_model)
            emit m_model->CompleteQueryDevInfo();
    });

    m_remoteMenu = new zqclientbasemenu(this);
    m_remoteMenu->addAction(getLangText(kBasicSettingsText))->setObjectName(QStringLiteral("Basic Settings"));
    m_remoteMenu->addAction(getLangText(kAdvancedSettingsText))->setObjectName(QStringLiteral("Advanced Settings"));
    if (customerFlag(kModifyMenuFlag)) {
        m_modifyMenu = new zqclientbasemenu(this);
        m_modifyMenu->addAction(getLangText(kModifyDeviceText))->setObjectName(QStringLiteral("Modify Device"));
        m_modifyMenu->addAction(getLangText(kModifyNameText))->setObjectName(QStringLiteral("Modify Name"));
    }
    applyButtonVisibility();
}

void widget_device_table::applyButtonVisibility()
{
    m_BtnUpdateCloudP2P->hide();
    if (g_loginMode == kCloudLoginMode) {
        for (QWidget *widget : {static_cast<QWidget *>(m_AddDevToCloudBtn), static_cast<QWidget *>(m_upgradeWidget),
                                static_cast<QWidget *>(m_batchlogin), static_cast<QWidget *>(m_batchlogout),
                                static_cast<QWidget *>(m_pbtnExportDevice), static_cast<QWidget *>(m_pbtnImportDevice),
                                static_cast<QWidget *>(m_pbtnImportConfig), static_cast<QWidget *>(m_pbtnBatchUpgrade)})
            widget->hide();
        return;
    }
    if (!isAdministrator()) {
        m_pbtnAddDevice->hide();
        m_pbtnImportDevice->hide();
    }
}

void widget_device_table::Creatconnect()
{
    connect(m_pbtnAddDevice, &QPushButton::clicked, this, &widget_device_table::addDevice);
    connect(m_pdeleteDevice, &QPushButton::clicked, this, &widget_device_table::deleteSelectedInfo);
    if (m_model) {
        connect(m_header, &zqclientcheckheaderview::CheckStateChangeSig, m_model,
                &zqEquipmentModel::onCheckStateCustomChange);
        connect(m_model, &zqEquipmentModel::checkStateToCustomHeaderView, m_header,
                &zqclientcheckheaderview::onCheckStateChangeToTable);
        connect(m_model, &zqEquipmentModel::CompleteQueryDevInfo, this, &widget_device_table::onQueryDevInfoComplete);
        // The busy indicator runs its own loop; the end of the database write, posted to the list, ends it.
        connect(m_model, &zqEquipmentModel::addFinished, this, &widget_device_table::stopBusy);
        connect(m_model, &zqEquipmentModel::deleteFinished, this, &widget_device_table::stopBusy);
        connect(m_model, &zqEquipmentModel::storeFailed, this, &widget_device_table::stopBusy);
    }
    // Queued: the dialogs and menus they open must not run inside the delegate's mouse handling.
    const auto queued = Qt::QueuedConnection;
    connect(m_delegate, &zqEquipmentDelegate::ModifyInfo, this, &widget_device_table::ModifyInfoEx, queued);
    connect(m_delegate, &zqEquipmentDelegate::deleteInfo, this, &widget_device_table::deleteInfo, queued);
    connect(m_delegate, &zqEquipmentDelegate::RemoteInfo, this, &widget_device_table::RemoteSetting, queued);
    connect(m_delegate, &zqEquipmentDelegate::getP2PID, this, &widget_device_table::getP2PID, queued);
    connect(m_delegate, &zqEquipmentDelegate::upgradeDev, this, &widget_device_table::upgradeDevSlot, queued);
    connect(m_delegate, &zqEquipmentDelegate::GetPasswordRuleSig, this, &widget_device_table::getFirstLoginInfo, queued);
    connect(m_delegate, &zqEquipmentDelegate::reconnectSig, this, &widget_device_table::reconnectSlot, queued);
    connect(m_delegate, &zqEquipmentDelegate::recoverPwd, this, &widget_device_table::recvRecoverPwdSlot, queued);
    connect(m_delegate, &zqEquipmentDelegate::setRecoverWay, this, &widget_device_table::addRecoverWay, queued);
    connect(m_delegate, &zqEquipmentDelegate::LoginOrOutDev, this, &widget_device_table::LoginOrOutCurdev, queued);
    connect(m_delegate, &zqEquipmentDelegate::exportParameters, this, &widget_device_table::getDeviceConfig, queued);
    connect(m_delegate, &zqEquipmentDelegate::SetDoubleAuthDev, this, &widget_device_table::RecvDoubleAuthRes, queued);
    connect(m_pbtnImportDevice, &QPushButton::clicked, this, [this] {
        if (!refuseUnlessAdministrator())
            emit importRequest();
    });
    connect(m_FilterEdit, &QLineEdit::textChanged, this, &widget_device_table::SearchFilter);
    connect(m_batchlogin, &QPushButton::clicked, this, &widget_device_table::LoginOrOutSelDev);
    connect(m_batchlogout, &QPushButton::clicked, this, &widget_device_table::LoginOrOutSelDev);
    connect(m_pbtnUpdate, &QPushButton::clicked, this, [this] {
        if (!refuseUnlessManager())
            emit batchUpgradeRequest();
    });
    connect(m_pbtnImportConfig, &QPushButton::clicked, this, [this] {
        if (!refuseUnlessManager())
            emit configImportRequest();
    });
    connect(m_pbtnBatchUpgrade, &QPushButton::clicked, this, [this] {
        if (refuseUnlessManager())
            return;
        m_bUpgradeMode = !m_bUpgradeMode;
        m_upgradeWidget->setVisible(m_bUpgradeMode);
        if (m_model)
            m_model->setBatchUpgradeMode(m_bUpgradeMode);
    });
    connect(m_AddDevToCloudBtn, &QPushButton::clicked, this, &widget_device_table::AddToCloudByStatic);
    connect(m_BtnUpdateCloudP2P, &QPushButton::clicked, this, &widget_device_table::UpdateCloudP2PDev);
    if (m_tree && m_model) {
        m_model->routeCloudAnswers();
        connect(m_tree, &zqtreemodel::addCloudByStaticReq, this, &widget_device_table::cloudServerAddStaticRsp);
        connect(m_tree, &zqtreemodel::delCloudDevRes, this, &widget_device_table::DelCloudDeviceRes);
    }
}

void widget_device_table::SearchFilter()
{
    if (m_model)
        m_model->setFilterText(m_FilterEdit->text().trimmed());
}

void widget_device_table::sortByColumnRes(int column)
{
    if (!m_model)
        return;
    if (column >= kSortFirst && column <= kSortLast && column != zqEquipmentModel::ColAutoPreview) {
        m_header->setSortIndicatorShown(true);
        m_model->setSortState(m_header->sortIndicatorSection(), int(m_header->sortIndicatorOrder()));
        return;
    }
    // Columns that do not order: the previous order comes back, or the list's own order when there was none.
    const int stored = m_model->sortColumn();
    if (stored < 0) {
        m_header->setSortIndicatorShown(false);
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
        m_proxy->sort(-1);
        return;
    }
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(stored, Qt::SortOrder(m_model->sortOrder()));
}

QList<int> widget_device_table::computeColumnWidths(int viewWidth, int scrollBarWidth, double scale) const
{
    const int sections = m_header->count();
    const double safeScale = scale > 0 ? scale : 1.0;
    const int available = int((viewWidth - scrollBarWidth) / safeScale);
    int visible = 0;
    int mapped = 0;
    int sum = 0;
    for (int column = 0; column < sections; ++column) {
        if (m_tableView->isColumnHidden(column))
            continue;
        ++visible;
        if (m_columnWidths.contains(column)) {
            ++mapped;
            sum += m_columnWidths.value(column);
        }
    }
    const int divisor = visible - mapped;
    const int rest = divisor > 0 ? (available - sum) / divisor : 0;
    QList<int> widths;
    for (int column = 0; column < sections; ++column)
        widths << m_columnWidths.value(column, rest);
    if (!widths.isEmpty())
        widths[0] = 0;
    return widths;
}

void widget_device_table::applyColumnWidths()
{
    if (!m_model)
        return;
    const QScrollBar *bar = m_tableView->verticalScrollBar();
    const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
    const double scale = m_tableView->currentScale();
    m_tableView->setColumnWidths(computeColumnWidths(m_tableView->width(), barWidth, scale), true);
    m_header->setSectionResizeMode(zqEquipmentModel::ColOperation, QHeaderView::Fixed);
}

bool widget_device_table::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tableView && event->type() == QEvent::Resize)
        applyColumnWidths();
    return zqclientbasewidget::eventFilter(watched, event);
}

void widget_device_table::leaveEvent(QEvent *event)
{
    const QCursor *cursor = QApplication::overrideCursor();
    if (cursor && cursor->shape() != Qt::ArrowCursor) {
        QApplication::restoreOverrideCursor();
        m_tableView->viewport()->update();
    }
    zqclientbasewidget::leaveEvent(event);
}

bool widget_device_table::confirm(int textId, int titleId)
{
    auto *box = new Widget_ConfirmBox(getLangText(textId));
    box->setBaseHeight(150);
    zqdialogbase dialog(box, getLangText(titleId), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec() == 0;
}

void widget_device_table::showBusy(const QPoint &point)
{
    if (!m_waiting)
        m_waiting = new zqwaitingdialog(this);
    m_waiting->startWaitingAtPoint(point, kBusySeconds);
}

void widget_device_table::stopBusy()
{
    if (m_waiting)
        m_waiting->stopWaiting();
}

void widget_device_table::showBusyOverTable()
{
    if (!g_useLocalDb)
        return;
    showBusy(m_tableView->mapToGlobal(m_tableView->rect().center()));
}
