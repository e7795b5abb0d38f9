#include "titlebar.h"

#include "colormanager.h"
#include "mainwindow.h"
#include "model_servicelocator.h"
#include "monitormanage.h"
#include "widget_about.h"
#include "widget_account_info.h"
#include "widget_confirmbox.h"
#include "widget_newuserlogin.h"
#include "zqaccounttablemodel.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclientbasemenu.h"
#include "zqclientconfig.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqclouduserforcmslogin.h"
#include "zqcloudmanage.h"
#include "zqdialogbase.h"
#include "zqinputpsdwidget.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqthemepath.h"
#include "zqtitlebartabbtn.h"
#include "zquser.h"
#include "zqusertable.h"
#include "zqwindbase.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

namespace {

const int kLockMinLength = 8;
const int kLockMaxLength = 32;
const int kMenuWidth = 150;
const int kNoOtherUserText = 285;

zqclientsvgpushbtn *headerButton(QWidget *parent, const char *name, const char *icon, int tip)
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(getSvgPath(QLatin1String(icon)), QString(), 4, 2);
    button->setBaseSize(24, 24);
    button->setFixedSize(24, 24);
    button->setToolTip(getLangText(tip));
    return button;
}

MainWindow *mainWindow() { return qobject_cast<MainWindow *>(g_mainWindow); }

} // namespace

TitleBar::TitleBar(QWidget *parent)
    : zqclientbaseframe(parent)
    , m_dragFormat(QLatin1String(zqwindbase::kTabDragFormat))
{
    setObjectName(QStringLiteral("TitleBar"));
    buildForm();
    setBaseHeight(kBaseHeight);
    setFixedHeight(kBaseHeight);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_TITLEBAR_BACKGROUND));
    refreshStyleSheet();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAcceptDrops(true);
    zqClientConfig *config = zqClientConfig::instance();
    int leftWidth = 132;
    if (config->isCustomer(105))
        leftWidth = 190;
    else if (config->isCustomer(102))
        leftWidth = 165;
    else if (config->isCustomer(122))
        leftWidth = 160;
    else if (config->isCustomer(111))
        leftWidth = 199;
    m_LeftFrame->setBaseWidth(leftWidth);
    m_LeftFrame->setFixedWidth(leftWidth);
    MonitorManage::instance();

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    connect(m_buttonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &TitleBar::buttonPressedSlot);
    connect(m_buttonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &TitleBar::buttonPressedSlot);
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudloginstatussig, this, &TitleBar::setCloudStatus);
    setCloudStatus(false);
}

void TitleBar::buildForm()
{
    resize(542, kBaseHeight);
    m_MainLayout = new QHBoxLayout(this);
    m_MainLayout->setObjectName(QStringLiteral("m_MainLayout"));
    m_MainLayout->setSpacing(12);
    m_MainLayout->setContentsMargins(12, 0, 12, 0);

    m_LeftFrame = new zqclientbaseframe(this);
    m_LeftFrame->setObjectName(QStringLiteral("m_LeftFrame"));
    auto *left = new QHBoxLayout(m_LeftFrame);
    left->setObjectName(QStringLiteral("m_LeftLayout"));
    left->setSpacing(8);
    left->setContentsMargins(0, 0, 0, 0);
    m_LabIcon = new zqclientbaselabel(m_LeftFrame);
    m_LabIcon->setObjectName(QStringLiteral("m_LabIcon"));
    m_LabTitle = new zqclientbaselabel(m_LeftFrame);
    m_LabTitle->setObjectName(QStringLiteral("m_LabTitle"));
    m_LabTitle->setFontWeight(75);
    m_LabTitle->setFontPixelSize(16);
    left->addWidget(m_LabIcon);
    left->addWidget(m_LabTitle, 1);

    m_MidFrame = new zqclientbaseframe(this);
    m_MidFrame->setObjectName(QStringLiteral("m_MidFrame"));
    m_MidFrame->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_RightFrame = new zqclientbaseframe(this);
    m_RightFrame->setObjectName(QStringLiteral("m_RightFrame"));
    auto *right = new QHBoxLayout(m_RightFrame);
    right->setObjectName(QStringLiteral("m_RightLayout"));
    right->setSpacing(8);
    right->setContentsMargins(0, 0, 0, 0);
    m_BtnLoginCloud = new zqclienttoolbutton(m_RightFrame);
    m_BtnLoginCloud->setObjectName(QStringLiteral("m_BtnLoginCloud"));
    m_BtnLoginCloud->setBaseSize(24, 24);
    m_BtnLoginCloud->setFixedSize(24, 24);
    m_BtnLoginCloud->setBaseIconSize(QSize(24, 24));
    m_BtnDownLoad = headerButton(m_RightFrame, "m_BtnDownLoad", "home/Header/DownloadList", 73);
    m_BtnSwitchUser = headerButton(m_RightFrame, "m_BtnSwitchUser", "home/Header/userSwitch", 274);
    m_BtnMin = headerButton(m_RightFrame, "m_BtnMin", "home/Header/mini", 137);
    m_BtnRestore = headerButton(m_RightFrame, "m_BtnRestore", "home/Header/restore", 218);
    m_BtnMax = headerButton(m_RightFrame, "m_BtnMax", "home/Header/max", 135);
    m_BtnClose = headerButton(m_RightFrame, "m_BtnClose", "home/Header/close", 42);
    for (QWidget *w : {static_cast<QWidget *>(m_BtnLoginCloud), static_cast<QWidget *>(m_BtnDownLoad),
                       static_cast<QWidget *>(m_BtnSwitchUser), static_cast<QWidget *>(m_BtnMin),
                       static_cast<QWidget *>(m_BtnRestore), static_cast<QWidget *>(m_BtnMax),
                       static_cast<QWidget *>(m_BtnClose)})
        right->addWidget(w);
    m_BtnRestore->hide();

    m_MainLayout->addWidget(m_LeftFrame);
    m_MainLayout->addWidget(m_MidFrame, 1);
    m_MainLayout->addWidget(m_RightFrame);

    m_btnOverflow = headerButton(this, "m_btnOverflow", "home/Header/tab_dropdown", 3217);
    m_btnOverflow->hide();
    m_btnAdd = headerButton(this, "m_btnAdd", "home/Header/TabAdd", 3218);

    m_overflowMenu = new zqclientbasemenu(this);
    m_sizeMenu = new zqclientbasemenu(this);
    m_sizeMenu->setBaseWidth(kMenuWidth);
    m_sizeGroup = new QActionGroup(this);
    m_sizeGroup->setExclusive(true);
    m_action1280 = new ZQClientBaseAction(m_sizeMenu, QStringLiteral("1280x800"));
    m_action1280->setCheckable(true);
    m_action1280->setChecked(true);
    m_sizeGroup->addAction(m_action1280);
    m_sizeMenu->addClientAction(m_action1280);
    m_userMenu = new zqclientbasemenu(this);
    m_userMenu->setBaseWidth(kMenuWidth);
    m_actLock = new ZQClientBaseAction(m_userMenu, getLangText(685), getSvgPath(QStringLiteral("home/Header/lock")));
    m_actAbout = new ZQClientBaseAction(m_userMenu, getLangText(322), getSvgPath(QStringLiteral("home/Header/about")));
    m_actUser = new ZQClientBaseAction(m_userMenu, getLangText(274), getSvgPath(QStringLiteral("home/Header/user")));
    m_actLogout =
        new ZQClientBaseAction(m_userMenu, getLangText(4116), getSvgPath(QStringLiteral("home/Header/shutdown")));
    m_actMode =
        new ZQClientBaseAction(m_userMenu, getLangText(4114), getSvgPath(QStringLiteral("home/Header/pureCloud")));
    for (ZQClientBaseAction *a : {m_actLock, m_actAbout, m_actUser, m_actLogout, m_actMode})
        m_userMenu->addClientAction(a);
    m_cloudMenu = new zqclientbasemenu(this);
    m_cloudMenu->setBaseWidth(kMenuWidth);
    m_actCloudAccount = new ZQClientBaseAction(m_cloudMenu, QString());
    m_actCloudSwitch = new ZQClientBaseAction(m_cloudMenu, getLangText(4118));
    m_cloudMenu->addClientAction(m_actCloudAccount);
    m_cloudMenu->addClientAction(m_actCloudSwitch);

    connect(m_BtnLoginCloud, &QToolButton::clicked, this, &TitleBar::onCloudLoginClicked);
    connect(m_BtnSwitchUser, &QPushButton::clicked, this, &TitleBar::switchUserMenu);
    connect(m_BtnMin, &QPushButton::clicked, this, &TitleBar::minRequest);
    connect(m_BtnMax, &QPushButton::clicked, this, [this] {
        setMaximisedLook();
        emit showMaxRequest();
    });
    connect(m_BtnRestore, &QPushButton::clicked, this, [this] {
        setNormalLook();
        emit showMinRequest();
    });
    connect(m_BtnClose, &QPushButton::clicked, this, &TitleBar::closeRequest);
    connect(m_btnOverflow, &QPushButton::clicked, this, &TitleBar::popupMenu);
    connect(m_btnAdd, &QPushButton::clicked, this, &TitleBar::addPreviewWnd);
    connect(m_action1280, &QAction::triggered, this, &TitleBar::show1280800);
    connect(m_actLock, &QAction::triggered, this, &TitleBar::openlock);
    connect(m_actAbout, &QAction::triggered, this, &TitleBar::openAbout);
    connect(m_actUser, &QAction::triggered, this, &TitleBar::switchUser);
    connect(m_actLogout, &QAction::triggered, this, &TitleBar::logout);
    connect(m_actMode, &QAction::triggered, this, &TitleBar::switchMode);
    connect(m_actCloudAccount, &QAction::triggered, this, &TitleBar::showCurCloudAccount);
    connect(m_actCloudSwitch, &QAction::triggered, this, &TitleBar::switchCloudAccount);
    applyLoginMode();
}

void TitleBar::applyLoginMode()
{
    if (g_loginMode == 2) {
        m_userMenu->removeAction(m_actUser);
        m_actMode->setVisible(false);
        m_btnAdd->hide();
        m_BtnLoginCloud->hide();
        m_actLogout->setVisible(true);
    } else {
        refreshUserName();
        m_actLogout->setVisible(false);
    }
}

double TitleBar::scale() const { return qFuzzyIsNull(currentScale()) ? 1.0 : currentScale(); }

void TitleBar::setScale(double s)
{
    zqclientbaseframe::setScale(s);
    for (zqtitlebartabbtn *tab : qAsConst(m_tabs))
        tab->setScale(s);
    for (QWidget *w : {static_cast<QWidget *>(m_btnOverflow), static_cast<QWidget *>(m_btnAdd)})
        kitWidgetBase(w)->setScale(s);
    m_overflowMenu->setScale(s);
    m_userMenu->setScale(s);
    m_cloudMenu->setScale(s);
    m_sizeMenu->setScale(s);
    relayTabs();
}

// Tabs ------------------------------------------------------------------------------------------------

void TitleBar::addTab(int index, const QString &normalIcon, const QString &checkedIcon, const QString &text,
                      const QVariant &page)
{
    if (index < 0 || index > m_tabs.size())
        return;
    if (index == 0 && m_firstTabFixed && !m_tabs.isEmpty())
        index = 1;
    auto *tab = new zqtitlebartabbtn(this);
    m_buttonGroup->addButton(tab);
    tab->setIcons(checkedIcon, normalIcon);
    tab->setText(text);
    const bool fixedFirst = m_firstTabFixed && m_tabs.isEmpty();
    const bool locked = fixedFirst || g_loginMode == 2;
    tab->setMovable(!locked && m_tabsMovable);
    auto *widget = page.value<QWidget *>();
    const QString name = widget ? widget->objectName() : QString();
    tab->setCloseVisible(!locked && m_tabsClosable && name != QLatin1String("alarm"));
    m_pages.insert(tab, widget);
    connect(tab, &zqtitlebartabbtn::moveTab, this, &TitleBar::moveTabRespose, Qt::UniqueConnection);
    connect(tab, &zqtitlebartabbtn::presseTab, this, &TitleBar::presseTabRespose, Qt::UniqueConnection);
    connect(tab, &zqtitlebartabbtn::CloseRequested, this, &TitleBar::removeTabRespose, Qt::UniqueConnection);
    connect(tab, &zqtitlebartabbtn::BtnTextChanged, this, &TitleBar::btnTextChanged, Qt::UniqueConnection);
    int minimum = kTabMinWidth;
    if (name == QLatin1String("zqhomepage")) {
        tab->setText(QString());
        minimum = kHomeTabMinWidth;
    } else if (name == QLatin1String("Mainview") && g_loginMode == 0) {
        tab->setEditable(true);
    }
    m_tabs.insert(index, tab);
    if (m_currentIndex >= index)
        ++m_currentIndex;
    tab->setBaseWidth(qMax(minimum, tab->preferredWidth()));
    tab->setScale(scale());
    tab->show();
    setCurrentIndex(index);
    updateVisibleTabs();
    layoutTabs(false);
}

void TitleBar::removeTab(int index, bool animate)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    zqtitlebartabbtn *current = m_tabs.value(m_currentIndex);
    zqtitlebartabbtn *tab = m_tabs.takeAt(index);
    m_pages.remove(tab);
    m_buttonGroup->removeButton(tab);
    tab->close();
    tab->deleteLater();
    updateVisibleTabs();
    if (tab == current) {
        m_currentIndex = -1;
        setCurrentIndex(qMax(index - 1, 0));
    } else {
        m_currentIndex = current ? m_tabs.indexOf(current) : -1;
        if (m_currentIndex >= 0)
            setCurrentIndex(m_currentIndex);
    }
    layoutTabs(animate);
    updateAddButton();
}

void TitleBar::updateAddButton()
{
    if (g_mainWindow)
        m_btnAdd->setEnabled(!g_mainWindow->isLiveViewLimitReached());
}

QVariant TitleBar::tabData(int index) const
{
    if (index < 0 || index >= m_tabs.size())
        return QVariant();
    return QVariant::fromValue(m_pages.value(m_tabs.at(index)));
}

QString TitleBar::tabIcon(int index, bool checked) const
{
    if (index < 0 || index >= m_tabs.size())
        return QString();
    return m_tabs.at(index)->icon(checked);
}

QString TitleBar::tabText(int index) const
{
    if (index < 0 || index >= m_tabs.size())
        return QString();
    return m_tabs.at(index)->text();
}

QString TitleBar::tabTextOfPage(QWidget *page) const
{
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.value() == page)
            return it.key()->text();
    }
    return QString();
}

void TitleBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_currentIndex = index;
    m_tabs.at(index)->click();
    relayout();
    emit currentChanged(m_currentIndex);
}

void TitleBar::relayout()
{
    if (m_currentIndex < m_visibleCount)
        return;
    moveTab(m_currentIndex, m_firstTabFixed ? 1 : 0);
    updateVisibleTabs();
    layoutTabs(false);
}

void TitleBar::setCurrentPage(const QVariant &page)
{
    auto *widget = page.value<QWidget *>();
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.value() != widget)
            continue;
        setCurrentIndex(m_tabs.indexOf(it.key()));
        if (widget && zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL) &&
            widget->objectName() == QLatin1String("Mainview"))
            emit SendUpgradePopSig();
        return;
    }
}

bool TitleBar::moveTab(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_tabs.size() || to >= m_tabs.size() || from == to)
        return false;
    // The fixed home tab and every tab in cloud mode stay where they are.
    if (!m_tabs.at(from)->isMovable() || !m_tabs.at(to)->isMovable())
        return false;
    zqtitlebartabbtn *current = m_tabs.value(m_currentIndex);
    m_tabs.move(from, to);
    m_currentIndex = current ? m_tabs.indexOf(current) : -1;
    return true;
}

void TitleBar::updateVisibleTabs()
{
    const double s = scale();
    const int margin = int(kTabMargin * s);
    const int space = m_MidFrame->geometry().right() -
                      (2 * margin + m_MidFrame->x() + m_btnAdd->width() + m_btnOverflow->width());
    int sum = 0;
    int visibleWidth = 0;
    m_visibleCount = 0;
    // A bar that was never laid out knows no widths: every tab counts as visible until it is.
    if (!isVisible()) {
        m_visibleCount = m_tabs.size();
        return;
    }
    for (zqtitlebartabbtn *tab : qAsConst(m_tabs)) {
        sum += tab->width() + int(m_tabGap * s);
        if (sum < space && m_visibleCount == m_tabs.indexOf(tab)) {
            ++m_visibleCount;
            visibleWidth = sum;
        }
    }
    const int addX = m_MidFrame->x() + visibleWidth + margin;
    const int y = int((kTabTop * s + height() - m_btnAdd->height()) * 0.5);
    m_btnAdd->move(addX, y);
    m_btnOverflow->move(addX + m_btnAdd->width() + margin, y);
    m_btnOverflow->setVisible(m_visibleCount < m_tabs.size());
}

void TitleBar::layoutTabs(bool animate)
{
    m_overflowMenu->clearActions();
    const double s = scale();
    int x = m_MidFrame->x();
    for (int i = 0; i < m_tabs.size(); ++i) {
        zqtitlebartabbtn *tab = m_tabs.at(i);
        const QPoint home(x, int(kTabTop * s));
        x += tab->width() + int(m_tabGap * s);
        if (i < m_visibleCount) {
            tab->show();
            tab->setHomePos(home);
            if (animate)
                tab->animateHome();
            else
                tab->move(home);
        } else {
            tab->hide();
            ZQClientBaseAction *entry = m_overflowMenu->addAction(tab->text());
            entry->setIcon(tab->icon(false));
            entry->setData(i);
            entry->setScale(s);
            connect(entry, &QAction::triggered, this, &TitleBar::menuClicked, Qt::UniqueConnection);
        }
    }
    lineStates();
}

void TitleBar::lineStates()
{
    const int n = m_tabs.size();
    const int c = m_currentIndex;
    for (int j = 0; j < n; ++j) {
        const bool last = j == n - 1;
        bool left = true;
        bool right = last;
        if (c == -1) {
        } else if (j == c - 1) {
            right = false;
        } else if (j == c) {
            left = false;
            right = false;
        } else if (j == c + 1) {
            left = false;
        }
        m_tabs.at(j)->setLines(left, right);
    }
    if (m_visibleCount >= 2 && m_visibleCount < n) {
        const int lastVisible = m_visibleCount - 1;
        const bool isCurrent = lastVisible == c;
        m_tabs.at(lastVisible)->setLines(!isCurrent, !isCurrent);
    }
}

int TitleBar::tabIndexAt(int x) const
{
    for (int i = 0; i < m_visibleCount && i < m_tabs.size(); ++i) {
        const zqtitlebartabbtn *tab = m_tabs.at(i);
        if (x >= tab->homePos().x() && x <= tab->homePos().x() + tab->width())
            return i;
    }
    return -1;
}

void TitleBar::buttonPressedSlot() { lineStates(); }

void TitleBar::relayTabs()
{
    updateVisibleTabs();
    if (m_currentIndex >= m_visibleCount && m_currentIndex >= 0) {
        moveTab(m_currentIndex, m_firstTabFixed ? 1 : 0);
        updateVisibleTabs();
    }
    layoutTabs(false);
}

void TitleBar::resizeEvent(QResizeEvent *event)
{
    zqclientbaseframe::resizeEvent(event);
    // The layout places the middle frame after this event; lay the tabs out once it has.
    QTimer::singleShot(0, this, &TitleBar::relayTabs);
}

void TitleBar::popupMenu() { m_overflowMenu->popup(m_btnOverflow->mapToGlobal(m_btnOverflow->rect().bottomLeft())); }

void TitleBar::menuClicked()
{
    if (auto *entry = qobject_cast<QAction *>(sender()))
        setCurrentIndex(entry->data().toInt());
}

void TitleBar::presseTabRespose(QPoint globalPos)
{
    m_lastTabDragPos = mapFromGlobal(globalPos);
    auto *tab = qobject_cast<zqtitlebartabbtn *>(sender());
    const int index = m_tabs.indexOf(tab);
    if (index >= 0 && index != m_currentIndex)
        setCurrentIndex(index);
    QWidget *page = m_pages.value(tab);
    if (page && zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL) &&
        page->objectName() == QLatin1String("Mainview"))
        emit SendUpgradePopSig();
}

void TitleBar::moveTabRespose(QPoint globalPos)
{
    const QPoint p = mapFromGlobal(globalPos);
    const int i = tabIndexAt(p.x());
    zqtitlebartabbtn *dragged = m_tabs.value(m_currentIndex);
    if (dragged && i >= 0 && i != m_currentIndex) {
        const zqtitlebartabbtn *target = m_tabs.at(i);
        const int middle = target->homePos().x() + target->width() / 2;
        bool moved = false;
        if (p.x() > m_lastTabDragPos.x() && i > m_currentIndex && dragged->x() + dragged->width() > middle)
            moved = moveTab(m_currentIndex, i);
        else if (p.x() < m_lastTabDragPos.x() && i < m_currentIndex && dragged->x() < middle)
            moved = moveTab(m_currentIndex, i);
        if (moved)
            layoutTabs(true);
    }
    m_lastTabDragPos = p;
    if (!rect().contains(p) && dragged) {
        QMouseEvent release(QEvent::MouseButtonRelease, dragged->mapFrom(this, p), globalPos, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dragged, &release);
        emit tabLeave(m_currentIndex);
    }
}

void TitleBar::removeTabRespose()
{
    emit tabCloseRequested(m_tabs.indexOf(qobject_cast<zqtitlebartabbtn *>(sender())));
}

void TitleBar::btnTextChanged()
{
    auto *tab = qobject_cast<zqtitlebartabbtn *>(sender());
    if (!tab)
        return;
    tab->setBaseWidth(qMax(kTabMinWidth, tab->preferredWidth()));
    tab->setScale(scale());
    updateVisibleTabs();
    layoutTabs(false);
}

void TitleBar::RestoreAlarm()
{
    if (m_currentIndex >= 0 && m_currentIndex < m_tabs.size())
        emit m_tabs.at(m_currentIndex)->CloseRequested();
}

// Drops ------------------------------------------------------------------------------------------------

bool TitleBar::acceptsDrag(const QDropEvent *event) const
{
    // A drag from another program has no source object: its bytes name nothing of ours.
    return event->source() && event->mimeData() && event->mimeData()->hasFormat(m_dragFormat);
}

int TitleBar::dropIndexAt(int x) const
{
    if (m_tabs.isEmpty())
        return 0;
    if (x < m_tabs.first()->homePos().x())
        return m_firstTabFixed ? 1 : 0;
    if (m_visibleCount > 0) {
        const zqtitlebartabbtn *last = m_tabs.at(m_visibleCount - 1);
        if (x > last->homePos().x() + last->width())
            return m_visibleCount;
    } else {
        return m_tabs.size();
    }
    const int t = tabIndexAt(x);
    if (t < 0)
        return 0;
    if (t == 0 && m_firstTabFixed)
        return 1;
    const zqtitlebartabbtn *tab = m_tabs.at(t);
    return x > tab->homePos().x() + tab->width() / 2 ? t + 1 : t;
}

void TitleBar::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event))
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TitleBar::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event))
        return;
    m_dropIndex = dropIndexAt(mapFromGlobal(mapToGlobal(event->pos())).x());
    event->accept();
}

void TitleBar::dragLeaveEvent(QDragLeaveEvent *event) { event->accept(); }

void TitleBar::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event))
        return;
    m_dropIndex = dropIndexAt(event->pos().x());
    emit dragIn(m_dropIndex, event->mimeData());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Window dragging ---------------------------------------------------------------------------------------

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastGlobalPos = event->globalPos();
        m_windowDragPressed = true;
        emit pressWindowRequest();
    }
    event->ignore();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_windowDragPressed) {
        emit moveWindowRequest(event->globalPos() - m_lastGlobalPos);
        m_lastGlobalPos = event->globalPos();
    }
    event->ignore();
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_windowDragPressed = false;
    event->ignore();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_maximisedLook) {
        setNormalLook();
        emit showMinRequest();
    } else {
        setMaximisedLook();
        emit showMaxRequest();
    }
    event->ignore();
}

void TitleBar::setNormalLook()
{
    m_maximisedLook = false;
    m_BtnMax->show();
    m_BtnRestore->hide();
}

void TitleBar::setMaximisedLook()
{
    m_maximisedLook = true;
    m_BtnMax->hide();
    m_BtnRestore->show();
}

// Caption, session entries and menus ----------------------------------------------------------------------

void TitleBar::setTitleIcon(const QString &path)
{
    m_LabIcon->setImage(path, QRect());
    m_LabIcon->update();
}

void TitleBar::setTitleText(const QString &text)
{
    m_LabTitle->setText(text);
    m_LabTitle->update();
}

void TitleBar::refreshUserName()
{
    const zquser *user = Model_ServiceLocator::getCurUser();
    m_actUser->setText(user ? user->name : QString());
}

void TitleBar::hideSessionEntries()
{
    m_userMenu->removeAction(m_actLock);
    m_userMenu->removeAction(m_actUser);
    m_userMenu->removeAction(m_actMode);
    m_BtnLoginCloud->hide();
}

void TitleBar::switchUserMenu() { m_userMenu->popup(m_BtnSwitchUser->mapToGlobal(m_BtnSwitchUser->rect().bottomLeft())); }

void TitleBar::addPreviewWnd()
{
    MainWindow *main = mainWindow();
    if (!main)
        return;
    main->openSubWindow(0, false);
    updateAddButton();
}

void TitleBar::setCloudStatus(bool loggedIn)
{
    m_cloudLoggedIn = loggedIn;
    if (loggedIn) {
        const QString email = zqcloudmanage::getInstance()->email();
        m_BtnLoginCloud->setIcon(getSvgPath(QStringLiteral("Equipmentmanagement/cloud_on")));
        m_BtnLoginCloud->setToolTip(QStringLiteral("%1: %2").arg(getLangText(1984), email));
        const int at = email.indexOf(QLatin1Char('@'));
        m_actCloudAccount->setText(QStringLiteral("%1xxx%2").arg(email.left(3), at < 0 ? email : email.mid(at)));
    } else {
        m_BtnLoginCloud->setIcon(getSvgPath(QStringLiteral("Equipmentmanagement/cloud_not")));
        m_BtnLoginCloud->setToolTip(getLangText(4117));
    }
}

void TitleBar::onCloudLoginClicked()
{
    if (m_cloudLoggedIn) {
        m_cloudMenu->popup(m_BtnLoginCloud->mapToGlobal(m_BtnLoginCloud->rect().bottomLeft()));
        return;
    }
    if (MainWindow *main = mainWindow())
        main->openSwitchUserDialog(main);
}

void TitleBar::showCurCloudAccount()
{
    zqdialogbase dialog(new widget_account_info(nullptr), QString());
    dialog.getTitleBar()->hide();
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

void TitleBar::openAbout()
{
    zqdialogbase dialog(new Widget_About, getLangText(322), this);
    dialog.activateWindow();
    dialog.exec();
}

void TitleBar::switchUser()
{
    if (zqusertable().getUserNamesByLastLogin() <= 1) {
        zqwindbase::showNotice(kNoOtherUserText);
        return;
    }
    auto *content = new Widget_NewUserLogin(nullptr, true, false, 0, true);
    content->setAccounts(Model_ServiceLocator::getAccountTableModel());
    zqdialogbase dialog(content, QString(), this);
    content->setHostDialog(&dialog);
    dialog.getTitleBar()->hide();
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    content->setFocus();
    dialog.exec();
}

void TitleBar::openlock()
{
    if (g_loginMode == 2) {
        zqclouduserforcmslogin *accounts = Model_ServiceLocator::getCloudUserForCmsLogin();
        TNUserForCMSCloud *account = accounts ? accounts->find(zqclouduserforcmslogin::kStartMode) : nullptr;
        if (!account)
            return;
        if (account->LockPwd.isEmpty()) {
            auto *content = new zqinputpsdwidget;
            content->setLengthRange(kLockMinLength, kLockMaxLength);
            zqdialogbase dialog(content, getLangText(2165), this);
            if (dialog.exec() != 1)
                return;
            account->LockPwd = content->password();
        }
    }
    emit lockApp();
}

void TitleBar::logout()
{
    if (MainWindow *main = mainWindow())
        main->restartClient(true);
}

void TitleBar::switchMode()
{
    zqdialogbase dialog(new Widget_ConfirmBox(getLangText(4112)), getLangText(863), this);
    if (dialog.exec() != 0)
        return;
    const zqSettingItem &item = zqClientConfig::instance()->lastCloudLoginType;
    getMainSettings()->setValue(item.key, readIntSetting(item) == 0);
    syncMainSettings();
    logout();
}

void TitleBar::switchCloudAccount()
{
    if (zqclouduserforcmslogin *accounts = Model_ServiceLocator::getCloudUserForCmsLogin())
        accounts->forgetSignIn(zqclouduserforcmslogin::kClientMode);
    zqcloudmanage::getInstance()->LogoutCloud(true);
    if (MainWindow *main = mainWindow())
        main->openSwitchUserDialog(main);
}
