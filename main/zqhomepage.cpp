#include "zqhomepage.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "hometbuttonwidget.h"
#include "model_servicelocator.h"
#include "widget_confirmbox.h"
#include "zqaccounttablemodel.h"
#include "zqchanneldata.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienthometoolbutton.h"
#include "zqclienticonpushbtn.h"
#include "zqclouduserforcmslogin.h"
#include "zqcloudmanage.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqcustomtreewidget.h"
#include "zqdateformat.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqhomepagedevinfowidget.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqthemepath.h"
#include "zqtreemodel.h"
#include "zquser.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kOverviewText = 3219;
constexpr int kDeviceText = 1319;
constexpr int kChannelText = 751;
constexpr int kManageText = 3220;
constexpr int kLoginText = 2160;
constexpr int kLogoutText = 2161;
constexpr int kNicknameText = 3051;
constexpr int kAccountText = 1984;
constexpr int kLogoutQuestionText = 2936;
constexpr int kConfirmTitleText = 107;

constexpr int kSwitchDeviceType = 7;
constexpr int kChannelOnlineState = 2;
constexpr int kLoginButtonMargin = 8;
constexpr int kLoginButtonMinWidth = 70;

// Customer flags that take pages away.
constexpr int kCustomerNoMaps1 = 66;
constexpr int kCustomerNoMaps2 = 77;
constexpr int kCustomerReduced = 97;
constexpr int kCustomerNoVehicles = 122;

// Page ids of the tiles.
enum Page {
    PageLiveView = 0,
    PagePlayback = 1,
    PageLog = 3,
    PageDevices = 6,
    PageAlarmConfig = 7,
    PageTour = 8,
    PageAccounts = 9,
    PageLocalRecord = 10,
    PageConfig = 11,
    PageMapConfig = 13,
    PageVehicles = 14,
    PageAccess = 15,
    PageAiSearch = 16,
    PageAttendance = 17,
    PageFaceConfig = 19,
    PageScene = 21,
    PageTopology = 22,
    PageMapView = 23,
    PageCloudAlarm = 24,
    PagePlayer = 25,
    PageHelp = 26,
};

// Right bits 1 to 14 of the rights group and the page each one opens; bit 0 opens the AI search.
const int kPageOfRightBit[] = {PageAiSearch,    PageScene,   PageMapView,    PageCloudAlarm, PageDevices,
                               PageAlarmConfig, PageTour,    PageAccounts,   PageLocalRecord, PageMapConfig,
                               PageAttendance,  PageFaceConfig, PageTopology, PageVehicles,  PageAccess};

void removePages(QList<int> &list, std::initializer_list<int> pages)
{
    for (int page : pages)
        list.removeAll(page);
}

zqclientbaselabel *makeLabel(QWidget *parent, const QString &name, int pixelSize, int weight = 0)
{
    auto *label = new zqclientbaselabel(parent);
    label->setObjectName(name);
    label->setFontPixelSize(pixelSize);
    if (weight)
        label->setFontWeight(weight);
    return label;
}

zqclientbaselabel *makeSquare(QWidget *parent, const QString &name)
{
    auto *square = new zqclientbaselabel(parent);
    square->setObjectName(name);
    square->setBaseSize(12, 12);
    square->setBackgroundColor(ColorManager::getColor(ColorManager::CN_SUBMODULE_TITLE_SQUARE_BG));
    square->setBorderRadius(2);
    return square;
}

zqclientbaselabel *makeIcon(QWidget *parent, const QString &name, const QString &picture, int side)
{
    auto *icon = new zqclientbaselabel(parent);
    icon->setObjectName(name);
    icon->setImage(getSvgPath(picture));
    icon->setBaseSize(side, side);
    return icon;
}

zqclientbaseframe *makeHeaderFrame(QWidget *parent, const QString &name)
{
    auto *frame = new zqclientbaseframe(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setBaseHeight(48);
    return frame;
}

zqhomepagedevinfowidget *makeCount(QWidget *parent, const QString &name, int kind)
{
    auto *tile = new zqhomepagedevinfowidget(parent);
    tile->setObjectName(name);
    tile->setKind(kind);
    tile->setMinimumSize(zqhomepagedevinfowidget::kBaseWidth, zqhomepagedevinfowidget::kBaseHeight);
    tile->setMaximumSize(zqhomepagedevinfowidget::kBaseWidth, zqhomepagedevinfowidget::kBaseHeight);
    return tile;
}

QHBoxLayout *hbox(const QString &name, int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *vbox(const QString &name, int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

zqhomepage::Counts zqhomepage::countDevices(const QList<DeviceIteminfo *> &devices, const ChannelLookup &channelsOf)
{
    Counts counts;
    for (const DeviceIteminfo *device : devices) {
        if (!device)
            continue;
        ++counts.devices;
        if (device->m_connIcon == 0)
            ++counts.devicesOnline;
        else
            ++counts.devicesOffline;
        if (device->m_devType == kSwitchDeviceType)
            continue;
        const int channelCount = int(device->m_sysChannelNum != 0 && device->m_sysChannelNum < device->m_channelNum
                                         ? device->m_sysChannelNum
                                         : device->m_channelNum);
        int online = 0;
        if (channelsOf) {
            for (const zqchanneldata *channel : channelsOf(quint64(device->m_id))) {
                if (channel && device->getChnStateValue(int(channel->m_channelNo)) == kChannelOnlineState)
                    ++online;
            }
        }
        // Tree nodes beyond the device's channel count (stale or duplicate) never make more online than exist.
        online = qMin(online, channelCount);
        counts.channels += channelCount;
        counts.channelsOnline += online;
        counts.channelsOffline += channelCount - online;
    }
    return counts;
}

zqhomepage::Pages zqhomepage::pagesForCurrentUser()
{
    Pages pages{{PageLiveView, PagePlayback, PageAiSearch, PageScene, PageMapView, PageCloudAlarm},
                {PageDevices, PageAlarmConfig, PageTour, PageAccounts, PageLocalRecord, PageMapConfig, PageAttendance,
                 PageFaceConfig, PageTopology, PageVehicles, PageAccess},
                {PageLog, PageConfig, PagePlayer, PageHelp}};
    const zqClientConfig *config = zqClientConfig::instance();
    auto granted = [](int bit) { return zqCurrentUser::hasRight(bit); };
    auto remove = [&](int page) {
        removePages(pages.group1, {page});
        removePages(pages.group2, {page});
    };

    if (!config->switchC || !granted(0))
        remove(PageAiSearch);
    for (int bit = 1; bit < int(sizeof(kPageOfRightBit) / sizeof(kPageOfRightBit[0])); ++bit) {
        if (!granted(bit))
            remove(kPageOfRightBit[bit]);
    }

    if (config->isCustomer(kCustomerNoMaps1) || config->isCustomer(kCustomerNoMaps2)) {
        remove(PageMapConfig);
        remove(PageMapView);
    }
    if (config->isCustomer(kCustomerReduced)) {
        for (int page : {PageTopology, PageScene, PageMapView, PageMapConfig, PageTour})
            remove(page);
    } else if (config->isCustomer(CUSTOMER_DOVREL)) {
        for (int page : {PageScene, PageAttendance, PageMapView, PageMapConfig})
            remove(page);
    } else if (config->isCustomer(kCustomerNoVehicles)) {
        for (int page : {PageVehicles, PageTopology, PageAccess})
            remove(page);
    }

    if (g_loginMode == kCloudLoginMode) {
        pages.manage.removeAll(PageLog);
        for (int page : {PageTopology, PageAiSearch, PageScene, PageMapView, PageAlarmConfig, PageAccounts,
                         PageLocalRecord, PageFaceConfig, PageMapConfig, PageTour})
            remove(page);
    }
    return pages;
}

zqhomepage::zqhomepage(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("zqhomepage"));
    resize(999, 637);
    setMinimumSize(0, 0);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    buildForm();

    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, &QTimer::timeout, this, &zqhomepage::infoUpdate);
    if (zqaccounttablemodel *accounts = Model_ServiceLocator::getAccountTableModel())
        connect(accounts, &zqaccounttablemodel::curUserChangeSingal, this, &zqhomepage::OnUserChangeResponse);
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudloginstatussig, this, &zqhomepage::setCloudStatus);
    connect(m_btnLogin, &QPushButton::clicked, this, &zqhomepage::onCloudLoginClicked);
    connect(m_mainWidget, &HomeTbuttonWidget::openPageRequest, this, &zqhomepage::openPageRequest);
    OnUserChangeResponse();
}

void zqhomepage::buildForm()
{
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setObjectName(QStringLiteral("horizontalLayout_7"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_mainWidget = new HomeTbuttonWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("m_mainWidget"));
    m_subWidget = new zqclientbasewidget(this);
    m_subWidget->setObjectName(QStringLiteral("m_subWidget"));
    m_subWidget->setBaseWidth(320);
    pageLayout->addWidget(m_mainWidget, 1);
    pageLayout->addWidget(m_subWidget);

    auto *column = new QVBoxLayout(m_subWidget);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(24);
    column->setContentsMargins(24, 12, 24, 0);

    // Overview and cloud account.
    m_layout1 = vbox(QStringLiteral("Layout1"), 0);
    m_layout1->setContentsMargins(0, 0, 0, 0);
    m_frameOverview = makeHeaderFrame(m_subWidget, QStringLiteral("m_FrameOverview"));
    auto *overviewRow = new QHBoxLayout(m_frameOverview);
    overviewRow->setObjectName(QStringLiteral("horizontalLayout_8"));
    overviewRow->setSpacing(6);
    overviewRow->setContentsMargins(0, 0, 0, 0);
    m_timeRow = overviewRow;
    m_labOverview = makeLabel(m_frameOverview, QStringLiteral("m_labOverview"), 16, 57);
    m_labOverview->setText(getLangText(kOverviewText));
    m_labTime = makeLabel(m_frameOverview, QStringLiteral("m_labTime"), 14);
    m_labTime->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB));
    m_labTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    overviewRow->addWidget(makeSquare(m_frameOverview, QStringLiteral("m_labOverviewIcon")));
    overviewRow->addWidget(m_labOverview);
    overviewRow->addWidget(m_labTime);

    m_frameLogin = makeHeaderFrame(m_subWidget, QStringLiteral("m_FrameLogin"));
    auto *loginColumn = new QVBoxLayout(m_frameLogin);
    loginColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    loginColumn->setSpacing(0);
    loginColumn->setContentsMargins(0, 0, 0, 0);
    auto *loginRow = hbox(QStringLiteral("horizontalLayout_2"), 12);
    loginRow->setContentsMargins(0, loginRow->contentsMargins().top(), loginRow->contentsMargins().right(),
                                 loginRow->contentsMargins().bottom());
    m_labUser = makeLabel(m_frameLogin, QStringLiteral("m_labUser"), 16);
    m_labUser->setTextColor(ColorManager::getColor(ColorManager::CN_HOMEPAGE_USERLABEL_TEXT));
    m_labUser->setElideText(true, Qt::ElideRight);
    m_labUser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_labUser->installEventFilter(this);
    m_btnLogin = new zqclienticonpushbtn(m_frameLogin);
    m_btnLogin->setObjectName(QStringLiteral("m_btnLogin"));
    m_btnLogin->setText(getLangText(kLoginText));
    m_btnLogin->setBaseSize(kLoginButtonMinWidth, 28);
    if (g_loginMode == kCloudLoginMode)
        m_btnLogin->hide();
    loginRow->addWidget(makeIcon(m_frameLogin, QStringLiteral("m_labCloud"), QStringLiteral("home/Header/cloud_on"), 24));
    loginRow->addWidget(m_labUser);
    loginRow->addWidget(m_btnLogin);
    auto *line = new zqclientbaselabel(m_frameLogin);
    line->setObjectName(QStringLiteral("m_LabLine"));
    line->setBaseHeight(1);
    line->setBackgroundColor(ColorManager::getColor(ColorManager::CN_DIVIDING_LINE_BG));
    loginColumn->addLayout(loginRow);
    loginColumn->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    loginColumn->addWidget(line);
    m_layout1->addWidget(m_frameOverview);
    m_layout1->addWidget(m_frameLogin);

    // Counts of devices and channels.
    auto countGroup = [this](const QString &layoutName, const QString &titleRow, const QString &iconName,
                             const QString &picture, const QString &titleName, int text, const QString &tileRow,
                             const QStringList &tileNames, zqhomepagedevinfowidget **tiles[3]) {
        auto *group = vbox(layoutName, 10);
        group->setContentsMargins(0, 0, 0, 0);
        auto *title = hbox(titleRow, 6);
        title->addWidget(makeIcon(m_subWidget, iconName, picture, 20));
        zqclientbaselabel *label = makeLabel(m_subWidget, titleName, 16, 57);
        label->setText(getLangText(text));
        title->addWidget(label);
        title->addStretch();
        auto *row = hbox(tileRow, 6);
        row->setContentsMargins(0, 0, 0, 0);
        for (int kind = 0; kind < 3; ++kind) {
            *tiles[kind] = makeCount(m_subWidget, tileNames.at(kind), kind);
            row->addWidget(*tiles[kind]);
        }
        group->addLayout(title);
        group->addLayout(row);
        return group;
    };
    zqhomepagedevinfowidget **deviceTiles[3] = {&m_devCount, &m_devOnline, &m_devOffline};
    QVBoxLayout *layout2 = countGroup(QStringLiteral("Layout2"), QStringLiteral("horizontalLayout"),
                                      QStringLiteral("m_labDevIcon"), QStringLiteral("home/controlPanel/dev"),
                                      QStringLiteral("m_labDev"), kDeviceText, QStringLiteral("horizontalLayout_3"),
                                      {QStringLiteral("m_devCount"), QStringLiteral("m_devOnline"),
                                       QStringLiteral("m_devOffline")},
                                      deviceTiles);
    zqhomepagedevinfowidget **channelTiles[3] = {&m_channelCount, &m_channelOnline, &m_channelOffline};
    QVBoxLayout *layout3 = countGroup(QStringLiteral("Layout3"), QStringLiteral("horizontalLayout_4"),
                                      QStringLiteral("m_labChannelIcon"), QStringLiteral("home/controlPanel/channel"),
                                      QStringLiteral("m_labChannel"), kChannelText, QStringLiteral("horizontalLayout_5"),
                                      {QStringLiteral("m_channelCount"), QStringLiteral("m_channelOnline"),
                                       QStringLiteral("m_channelOffline")},
                                      channelTiles);

    // Manage list.
    auto *layout4 = vbox(QStringLiteral("Layout4"), 8);
    layout4->setContentsMargins(0, 0, 0, 0);
    auto *manageTitle = hbox(QStringLiteral("horizontalLayout_6"), 6);
    manageTitle->setContentsMargins(0, 0, 0, 0);
    manageTitle->addWidget(makeSquare(m_subWidget, QStringLiteral("m_labManageIcon")));
    zqclientbaselabel *manage = makeLabel(m_subWidget, QStringLiteral("m_labManage"), 16, 57);
    manage->setText(getLangText(kManageText));
    manage->setBaseHeight(30);
    manageTitle->addWidget(manage);
    manageTitle->addStretch();
    m_rightWidget = new zqclientbasewidget(m_subWidget);
    m_rightWidget->setObjectName(QStringLiteral("m_rightWidget"));
    m_rightLayout = new QVBoxLayout(m_rightWidget);
    m_rightLayout->setObjectName(QStringLiteral("rightLayout"));
    m_rightLayout->setSpacing(6);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    layout4->addLayout(manageTitle);
    layout4->addWidget(m_rightWidget);

    column->addLayout(m_layout1);
    column->addLayout(layout2);
    column->addLayout(layout3);
    column->addLayout(layout4);
    column->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->setStretch(4, 1);
}

void zqhomepage::startRefreshTimer(int intervalMs) { m_refreshTimer->start(intervalMs); }

void zqhomepage::openPage(int id) { emit openPageRequest(id); }

void zqhomepage::infoUpdate()
{
    m_labTime->setText(formatDateTime(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const zqEquipmentModel *equipment = Model_ServiceLocator::getEquipmentModel();
    const zqtreemodel *tree = zqcustomtreewidget::treeModel();
    const Counts counts = countDevices(equipment ? equipment->getDevList() : QList<DeviceIteminfo *>(),
                                       [tree](quint64 id) { return tree ? tree->getDevChannels(id) : QList<zqchanneldata *>(); });
    m_devCount->setCount(counts.devices);
    m_devOnline->setCount(counts.devicesOnline);
    m_devOffline->setCount(counts.devicesOffline);
    m_channelCount->setCount(counts.channels);
    m_channelOnline->setCount(counts.channelsOnline);
    m_channelOffline->setCount(counts.channelsOffline);
}

void zqhomepage::clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *nested = item->layout()) {
            clearLayout(nested);
        }
        delete item;
    }
}

void zqhomepage::OnUserChangeResponse()
{
    for (zqclienthometoolbutton *tile : qAsConst(m_manageTiles)) {
        m_rightLayout->removeWidget(tile);
        tile->hide();
        // The tile may be the sender of the click that led here.
        tile->deleteLater();
    }
    m_manageTiles.clear();
    clearLayout(m_rightLayout);

    const Pages pages = pagesForCurrentUser();
    m_mainWidget->setPages(pages.group1, pages.group2);
    for (int id : pages.manage) {
        auto *tile = new zqclienthometoolbutton(1, this);
        m_manageTiles.insert(id, tile);
        m_rightLayout->addWidget(tile);
        if (currentScale() > 0)
            tile->setScale(currentScale());
        tile->setEnabled(!m_tilesDisabled);
        connect(tile, &zqclienthometoolbutton::mouseClicked, this, &zqhomepage::openPage);
        HomeTbuttonWidget::setUpTile(tile, id);
    }
    m_rightLayout->update();
    m_rightWidget->adjustSize();
    update();
}

void zqhomepage::setTilesDisabled(bool disabled)
{
    m_tilesDisabled = disabled;
    m_mainWidget->setTilesDisabled(disabled);
    for (zqclienthometoolbutton *tile : qAsConst(m_manageTiles))
        tile->setEnabled(!disabled);
}

void zqhomepage::setCloudStatus(bool loggedIn)
{
    m_cloudLoggedIn = loggedIn;
    if (loggedIn) {
        m_btnLogin->setText(getLangText(kLogoutText));
        m_labUser->setText(zqcloudmanage::getInstance()->name());
    } else {
        m_btnLogin->setText(getLangText(kLoginText));
        m_labUser->setText(QString());
    }
    queueUserToolTip();
    m_btnLogin->adjustWidthToText(kLoginButtonMargin);
    if (m_btnLogin->baseWidth() < kLoginButtonMinWidth)
        m_btnLogin->setBaseWidth(kLoginButtonMinWidth);
    if (currentScale() > 0)
        m_btnLogin->setScale(currentScale());
}

void zqhomepage::queueUserToolTip()
{
    QMetaObject::invokeMethod(this, &zqhomepage::updateUserToolTip, Qt::QueuedConnection);
}

void zqhomepage::updateUserToolTip()
{
    const QString name = m_labUser->getText();
    const QString email = zqcloudmanage::getInstance()->email();
    if (name.isEmpty())
        m_labUser->setToolTip(QString());
    else if (!email.isEmpty())
        m_labUser->setToolTip(QStringLiteral("%1: %2\n%3: %4")
                                  .arg(getLangText(kNicknameText), name, getLangText(kAccountText), email));
    else
        m_labUser->setToolTip(name);
}

void zqhomepage::onCloudLoginClicked()
{
    if (!m_cloudLoggedIn) {
        emit switchUserRequest();
        return;
    }
    auto *question = new Widget_ConfirmBox(getLangText(kLogoutQuestionText));
    zqdialogbase dialog(question, getLangText(kConfirmTitleText));
    dialog.activateWindow();
    dialog.raise();
    if (dialog.exec() != 0)
        return;
    if (zqclouduserforcmslogin *accounts = Model_ServiceLocator::getCloudUserForCmsLogin())
        accounts->forgetSignIn(zqclouduserforcmslogin::kClientMode);
    zqcloudmanage::getInstance()->LogoutCloud(true);
}

bool zqhomepage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labUser && event->type() == QEvent::Resize)
        queueUserToolTip();
    return zqclientbasewidget::eventFilter(watched, event);
}

void zqhomepage::showEvent(QShowEvent *event)
{
    zqclientbasewidget::showEvent(event);
    // A title too wide for its row puts the clock on a line of its own under the overview.
    if (m_timeRow->indexOf(m_labTime) >= 0
        && m_labOverview->fontMetrics().horizontalAdvance(m_labOverview->getText()) > m_labOverview->width()) {
        m_timeRow->removeWidget(m_labTime);
        m_layout1->insertWidget(1, m_labTime);
        m_labTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}
