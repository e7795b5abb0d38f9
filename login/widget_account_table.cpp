#include "widget_account_table.h"

#include "colormanager.h"
#include "tnright.h"
#include "widget_account_add.h"
#include "widget_confirmbox.h"
#include "widget_rights_add.h"
#include "zqaccounttablebtndelegate.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasetableview.h"
#include "zqclientcheckheaderview.h"
#include "zqclienticonpushbtn.h"
#include "zqclienttabwidget.h"
#include "zqcuruserright.h"
#include "zqcurrentuser.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqrightsmodel.h"
#include "zqthemepath.h"
#include "zquser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {
const int kUsersTabText = 3225;
const int kRightsTabText = 3226;
const int kAddUserTitleText = 437;
const int kModifyUserTitleText = 439;
const int kDeleteUserTitleText = 438;
const int kDeleteUserText = 501;
const int kNoUsersText = 854;
const int kNoneCheckedText = 855;
const int kDeleteCheckedText = 856;
const int kAddRightTitleText = 3227;
const int kModifyRightTitleText = 3229;
const int kNoDeviceText = 3493;
const int kDeleteRightText = 3228;
const int kDeleteRightTitleText = 54;
const int kNoRightCheckedText = 193;
const int kSavedText = 273;
const int kNotSavedText = 5440;
const int kNotAllowedText = 5442;
const int kGroupInUseText = 5443;

const int kAccountManagementRight = 7;
const int kTabMargin = 12;
const int kButtonSpacing = 6;
const int kCheckWidth = 40;
const int kNumberWidth = 50;
const int kButtonsWidth = 100;
const int kFixedWidths = 190;
const int kHiddenRightsColumn = 3;
} // namespace

Widget_Account_Table::Widget_Account_Table(zqaccounttablemodel *accounts, zqrightsmodel *rights, QWidget *parent)
    : zqclientbasewidget(parent)
    , m_accounts(accounts)
    , m_rights(rights)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *tabs = new zqclienttabwidget(this);
    tabs->setObjectName(QStringLiteral("m_pTabWidget"));
    m_pTabWidget = tabs;
    outer->addWidget(m_pTabWidget);
    m_pTabWidget->addTab(buildTab(QStringLiteral("tab"), &m_pBtnAdd, &m_pBtnDel, &tableView),
                         getLangText(kUsersTabText));
    m_rightsTab = buildTab(QStringLiteral("tab_2"), &m_pBtnRightAdd, &m_pBtnRightDel, &m_rightTableView);
    m_pTabWidget->addTab(m_rightsTab, getLangText(kRightsTabText));
    m_pTabWidget->setCurrentIndex(0);
    m_pBtnAdd->setObjectName(QStringLiteral("m_pBtnAdd"));
    m_pBtnDel->setObjectName(QStringLiteral("m_pBtnDel"));
    m_pBtnRightAdd->setObjectName(QStringLiteral("m_pBtnRightAdd"));
    m_pBtnRightDel->setObjectName(QStringLiteral("m_pBtnRightDel"));
    tableView->setObjectName(QStringLiteral("tableView"));
    m_rightTableView->setObjectName(QStringLiteral("m_rightTableView"));

    m_userHeader = new zqclientcheckheaderview(zqaccounttablebtndelegate::kCheckColumn, Qt::Horizontal, tableView);
    tableView->setHorizontalHeader(m_userHeader);
    tableView->setModel(m_accounts);
    m_userDelegate = new zqaccounttablebtndelegate(zqaccounttablebtndelegate::UsersMode, tableView);
    tableView->setItemDelegate(m_userDelegate);
    m_rightHeader = new zqclientcheckheaderview(zqaccounttablebtndelegate::kCheckColumn, Qt::Horizontal,
                                                m_rightTableView);
    m_rightTableView->setHorizontalHeader(m_rightHeader);
    m_rightTableView->setModel(m_rights);
    m_rightDelegate = new zqaccounttablebtndelegate(zqaccounttablebtndelegate::RightsMode, m_rightTableView);
    m_rightTableView->setItemDelegate(m_rightDelegate);
    m_rightTableView->setColumnHidden(kHiddenRightsColumn, true);
    for (zqclientbasetableview *table : {tableView, m_rightTableView}) {
        table->setRowHeight(kRowHeight);
        table->setSortingEnabled(false);
        table->installEventFilter(this);
    }

    connect(m_accounts, &zqaccounttablemodel::curUserChangeSingal, this, &Widget_Account_Table::CheckUserRights);
    connect(m_pBtnDel, &QPushButton::clicked, this, &Widget_Account_Table::onDelUserBtnClicked);
    connect(m_pBtnAdd, &QPushButton::clicked, this, &Widget_Account_Table::OnAddUserBtnClicked);
    connect(m_pBtnRightAdd, &QPushButton::clicked, this, &Widget_Account_Table::OnAddRightBtnClicked);
    connect(m_pBtnRightDel, &QPushButton::clicked, this, &Widget_Account_Table::onDelRightBtnClicked);
    connect(m_userHeader, &zqclientcheckheaderview::CheckStateChangeSig, m_accounts,
            &zqaccounttablemodel::checkStateChange);
    connect(m_accounts, &zqaccounttablemodel::dataChangeToheader, m_userHeader,
            &zqclientcheckheaderview::onCheckStateChangeToTable);
    connect(m_rights, &zqrightsmodel::checkStateToHeaderView, m_rightHeader,
            &zqclientcheckheaderview::onCheckStateChangeToTable);
    connect(m_rightHeader, &zqclientcheckheaderview::CheckStateChangeSig, m_rights, &zqrightsmodel::onCheckStateChange);
    // Queued: the dialogs they open must not run inside the delegate's mouse handling.
    connect(m_userDelegate, &zqaccounttablebtndelegate::delUserRow, this, &Widget_Account_Table::deleteUser,
            Qt::QueuedConnection);
    connect(m_userDelegate, &zqaccounttablebtndelegate::modUserRow, this, &Widget_Account_Table::modifyUser,
            Qt::QueuedConnection);
    connect(m_rightDelegate, &zqaccounttablebtndelegate::delUserRow, this, &Widget_Account_Table::deleteRight,
            Qt::QueuedConnection);
    connect(m_rightDelegate, &zqaccounttablebtndelegate::modUserRow, this, &Widget_Account_Table::modifyRight,
            Qt::QueuedConnection);
    CheckUserRights();
}

QTabWidget *Widget_Account_Table::tabWidget() const { return m_pTabWidget; }

QWidget *Widget_Account_Table::buildTab(const QString &name, zqclienticonpushbtn **add, zqclienticonpushbtn **del,
                                        zqclientbasetableview **table)
{
    auto *tab = new zqclientbasewidget;
    tab->setObjectName(name);
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(kTabMargin, kTabMargin, kTabMargin, kTabMargin);
    column->setSpacing(kTabMargin);
    auto iconButton = [tab](const char *icon) {
        auto *button = new zqclienticonpushbtn(tab);
        button->setIconWithSize(getSvgPath(QLatin1String(icon)), QSize(kIconSide, kIconSide));
        button->setBaseSize(kIconSide, kIconSide);
        button->setBackgroundColor(Qt::transparent);
        return button;
    };
    *add = iconButton("Equipmentmanagement/AddDevice");
    *del = iconButton("Equipmentmanagement/DeleteDevice");
    auto *row = new QHBoxLayout;
    row->setSpacing(kButtonSpacing);
    row->addStretch(1);
    row->addWidget(*add);
    row->addWidget(*del);
    *table = new zqclientbasetableview(tab);
    column->addLayout(row);
    column->addWidget(*table, 1);
    return tab;
}

bool Widget_Account_Table::mayManageAccounts()
{
    const zqCurUserRight *rights = zqCurrentUser::rights();
    return rights && rights->hasRight(kAccountManagementRight);
}

bool Widget_Account_Table::mayAddOrDeleteAccounts()
{
    const zqCurUserRight *rights = zqCurrentUser::rights();
    return mayManageAccounts() && rights->isNotOrdinaryUser();
}

// The administrator is known by its type, never by its name.
bool Widget_Account_Table::mayEditGroups()
{
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    return cur && cur->type == 0 && mayManageAccounts();
}

void Widget_Account_Table::CheckUserRights()
{
    const zqCurUserRight *rights = zqCurrentUser::rights();
    const bool manages = rights && rights->isNotOrdinaryUser();
    tableView->setColumnHidden(zqaccounttablebtndelegate::kCheckColumn, !manages);
    m_pBtnAdd->setVisible(manages);
    m_pBtnDel->setVisible(manages);
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    const int rightsTab = m_pTabWidget->indexOf(m_rightsTab);
    if (!cur || cur->type != 0) {
        if (rightsTab >= 0)
            m_pTabWidget->removeTab(rightsTab);
    } else if (rightsTab < 0 && m_pTabWidget->count() == 1) {
        m_pTabWidget->addTab(m_rightsTab, getLangText(kRightsTabText));
    }
}

std::unique_ptr<zqdialogbase> Widget_Account_Table::makeDialog(QWidget *content, int titleId)
{
    std::unique_ptr<zqdialogbase> dialog(new zqdialogbase(content, getLangText(titleId), this));
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

bool Widget_Account_Table::confirm(int textId, int titleId)
{
    return makeDialog(new Widget_ConfirmBox(getLangText(textId)), titleId)->exec() == 0;
}

void Widget_Account_Table::OnAddUserBtnClicked()
{
    if (!mayAddOrDeleteAccounts()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    auto *content = new Widget_Account_Add(m_accounts);
    const std::unique_ptr<zqdialogbase> dialog = makeDialog(content, kAddUserTitleText);
    if (dialog->exec() != 1)
        return;
    if (!m_accounts->addUser(content->account()))
        zqLoginForms::popup(kNotSavedText);
}

void Widget_Account_Table::modifyUser(int row)
{
    const zquser *record = m_accounts->userAt(row);
    if (!record)
        return;
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    const bool own = cur && cur->id == record->id;
    if (!mayManageAccounts() || !cur || (cur->type != 0 && !own)) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    auto *content = new Widget_Account_Add(m_accounts, record);
    const std::unique_ptr<zqdialogbase> dialog = makeDialog(content, kModifyUserTitleText);
    if (dialog->exec() != 1)
        return;
    const zquser changed = content->account();
    // Success is told, and the restart asked, only once the row is saved.
    if (!m_accounts->modifyUser(row, changed)) {
        zqLoginForms::popup(kNotSavedText);
        return;
    }
    zqLoginForms::popup(kSavedText);
    if (own)
        emit rebootduechangepwd();
}

void Widget_Account_Table::deleteUser(int row)
{
    if (!mayAddOrDeleteAccounts()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    if (m_accounts->userAt(row) && confirm(kDeleteUserText, kDeleteUserTitleText))
        m_accounts->deleteUser(row);
}

void Widget_Account_Table::onDelUserBtnClicked()
{
    if (!mayAddOrDeleteAccounts()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    if (m_accounts->rowCount() == 0)
        zqLoginForms::popup(kNoUsersText);
    else if (m_userHeader->getCheckState() == Qt::Unchecked)
        zqLoginForms::popup(kNoneCheckedText);
    else if (confirm(kDeleteCheckedText, kDeleteUserTitleText))
        m_accounts->deleteCheckedUsers();
}

void Widget_Account_Table::OnAddRightBtnClicked()
{
    if (!mayEditGroups()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    auto *right = new TNRight;
    auto *content = new Widget_Rights_Add(right);
    // The editor ends with 0 only once the new group is saved.
    if (makeDialog(content, kAddRightTitleText)->exec() == 0 && right->id != 0)
        m_rights->addRight(right);
    else
        delete right;
}

void Widget_Account_Table::modifyRight(int row)
{
    TNRight *right = m_rights->rightAt(row);
    if (!right)
        return;
    if (!mayEditGroups() || right->id == 1) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    auto *content = new Widget_Rights_Add(right);
    if (!content->hasDeviceInRight()) {
        delete content;
        zqLoginForms::popup(kNoDeviceText);
        return;
    }
    makeDialog(content, kModifyRightTitleText)->exec();
    m_rights->refreshRow(row);
}

void Widget_Account_Table::deleteRight(int row)
{
    if (!mayEditGroups()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    if (!m_rights->rightAt(row) || !confirm(kDeleteRightText, kDeleteRightTitleText))
        return;
    if (m_rights->deleteRow(row) == zqrighttable::HasUsers)
        zqLoginForms::popup(kGroupInUseText);
}

void Widget_Account_Table::onDelRightBtnClicked()
{
    if (!mayEditGroups()) {
        zqLoginForms::popup(kNotAllowedText);
        return;
    }
    if (m_rightHeader->getCheckState() == Qt::Unchecked) {
        zqLoginForms::popup(kNoRightCheckedText);
        return;
    }
    if (confirm(kDeleteRightText, kDeleteRightTitleText) && m_rights->deleteChecked() > 0)
        zqLoginForms::popup(kGroupInUseText);
}

void Widget_Account_Table::updateColumnWidths()
{
    for (zqclientbasetableview *table : {tableView, m_rightTableView}) {
        const int columns = table->model() ? table->model()->columnCount() : 0;
        const int shared = table == tableView ? columns - 3 : columns - 4;
        if (shared <= 0)
            continue;
        const double scale = table->currentScale() > 0 ? table->currentScale() : 1.0;
        // Inside the frame, so that the columns fill the table without a scroll bar.
        const int each = (int(table->contentsRect().width() / scale) - kFixedWidths) / shared;
        QList<int> widths;
        for (int column = 0; column < columns; ++column) {
            if (column == 0)
                widths << kCheckWidth;
            else if (column == 1)
                widths << kNumberWidth;
            else if (column == zqaccounttablebtndelegate::kButtonColumn)
                widths << kButtonsWidth;
            else
                widths << each;
        }
        // Kept for the next rescale and applied now; the last column takes what is left.
        table->setColumnWidths(widths);
        table->setColumnWidths(widths, true);
        table->horizontalHeader()->setStretchLastSection(true);
    }
}

bool Widget_Account_Table::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == tableView || watched == m_rightTableView))
        updateColumnWidths();
    return zqclientbasewidget::eventFilter(watched, event);
}
