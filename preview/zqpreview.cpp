#include "zqpreview.h"

#include "colormanager.h"
#include "previewdevlist.h"
#include "panoramapopupwidget.h"
#include "previewtalkwidget.h"
#include "previewtreelist.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqappclosing.h"
#include "zqchanneldata.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasetoolbox.h"
#include "zqclientbasewidget.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientscrollarea.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqcruiseplans.h"
#include "zqcustomtreewidget.h"
#include "zqdevthread.h"
#include "zqdevwrap.h"
#include "zqdocksidebar.h"
#include "zqlanguagetable.h"
#include "zqlayoutpicker.h"
#include "zqloginmode.h"
#include "zqpopupdialog.h"
#include "zqswitchscale.h"
#include "zqthemepath.h"
#include "zqtreeitem.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"
#include "zqvolumewidget.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace {

// Customer flags the page reads.
constexpr int kCustomerSmallLayouts = 2;
constexpr int kCustomerDovrel = 41;
constexpr int kCustomerHarlin = 52;
constexpr int kCustomerAlarmIconsOn = 92;
constexpr int kCustomerWebLink = 94;
constexpr int kCustomerNoTour = 97;

constexpr int kComSwitchDovrelWidth = 150;
constexpr int kComSwitchWidth = 105;
constexpr int kToolBarHeight = 28;
constexpr int kScrollAreaHeight = 60;
constexpr int kSpriteStates = 4;
constexpr int kSpriteSideBySide = 2;

// The customer's web address shown under the tool bar; a setting of ours, not a device value.
const char kCustomerWebAddress[] = "https://www.example.com";

struct PreviewServices
{
    std::function<zqcruiseplans *()> cruisePlans;
    std::function<DeviceIteminfo *()> curDevice;
};

PreviewServices &services()
{
    static PreviewServices s;
    return s;
}

bool customerFlag(int n) { return zqClientConfig::customerFlagSet(n); }

zqclientsvgpushbtn *makeSvgButton(QWidget *parent, const char *name, int iconSide)
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(QLatin1String(name));
    if (iconSide > 0)
        button->setIconSize(QSize(iconSide, iconSide));
    return button;
}

zqclienttoolbutton *makeStreamButton(QWidget *parent, const char *name)
{
    auto *button = new zqclienttoolbutton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(QSize(100, 0));
    button->setMaximumSize(QSize(16777215, 32));
    button->setIconSize(QSize(32, 32));
    button->setCheckable(true);
    return button;
}

QHBoxLayout *makeRow(const char *name, int spacing, const QMargins &margins, QWidget *owner = nullptr)
{
    auto *row = owner ? new QHBoxLayout(owner) : new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(spacing);
    row->setContentsMargins(margins);
    return row;
}

} // namespace

void Ui_zqpreview::setupUi(QWidget *page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("zqpreview"));
    page->resize(1610, 788);

    horizontalLayout_9 = makeRow("horizontalLayout_9", 0, QMargins(), page);
    m_pLeftWidget = new zqclientbasetoolbox(page);
    m_pLeftWidget->setObjectName(QStringLiteral("m_pLeftWidget"));
    horizontalLayout_9->addWidget(m_pLeftWidget);

    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frame = new zqclientbaseframe(page);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout_10 = makeRow("horizontalLayout_10", 12, QMargins(12, 12, 12, 12), frame);
    m_pBtnMainStream = makeStreamButton(frame, "m_pBtnMainStream");
    m_pBtnSubStream = makeStreamButton(frame, "m_pBtnSubStream");
    m_pBtnMobileStream = makeStreamButton(frame, "m_pBtnMobileStream");
    horizontalLayout_10->addWidget(m_pBtnMainStream);
    horizontalLayout_10->addWidget(m_pBtnSubStream);
    horizontalLayout_10->addWidget(m_pBtnMobileStream);
    horizontalSpacer_2 = new QSpacerItem(33, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_10->addItem(horizontalSpacer_2);
    verticalLayout_2->addWidget(frame);

    m_pStackRight = new zqclientstackedwidget(page);
    m_pStackRight->setObjectName(QStringLiteral("m_pStackRight"));
    m_pStackRight->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pStackRight->setFrameShape(QFrame::NoFrame);
    m_pStackRight->setAutoFillBackground(false);
    m_pStackPage = new zqclientbasewidget;
    m_pStackPage->setObjectName(QStringLiteral("m_pStackPage"));
    m_pStackPageLayout = makeRow("m_pStackPageLayout", 0, QMargins(), m_pStackPage);
    m_pStackRight->addWidget(m_pStackPage);
    verticalLayout_2->addWidget(m_pStackRight, 1);

    verticalLayout_8 = new QVBoxLayout;
    verticalLayout_8->setObjectName(QStringLiteral("verticalLayout_8"));
    verticalLayout_8->setSpacing(0);
    verticalLayout_8->setContentsMargins(-1, -1, -1, 0);
    scrollArea = new zqclientscrollarea(page);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    m_pControlBar = new zqclientbasewidget;
    m_pControlBar->setObjectName(QStringLiteral("m_pControlBar"));
    m_pControlBar->setGeometry(QRect(0, 0, 1594, 68));

    horizontalLayout_7 = makeRow("horizontalLayout_7", 22, QMargins(12, 0, 12, 0), m_pControlBar);
    m_pBtnVolume = makeSvgButton(m_pControlBar, "m_pBtnVolume", 48);
    m_pBtnSdHd = makeSvgButton(m_pControlBar, "m_pBtnSdHd", 48);
    m_pBtnOpenAll = makeSvgButton(m_pControlBar, "m_pBtnOpenAll", 48);
    horizontalLayout_7->addWidget(m_pBtnVolume);
    horizontalLayout_7->addWidget(m_pBtnSdHd);
    horizontalLayout_7->addWidget(m_pBtnOpenAll);
    // kFlexibleWidgetPosition: the device-control strip goes here.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_7->addItem(horizontalSpacer);
    m_pBtnDevTalk = makeSvgButton(m_pControlBar, "m_pBtnDevTalk", 0);
    m_pBtnStopAll = makeSvgButton(m_pControlBar, "m_pBtnStopAll", 48);
    m_peasyMode = makeSvgButton(m_pControlBar, "m_peasyMode", 48);
    m_pBtnSaveView = makeSvgButton(m_pControlBar, "m_pBtnSaveView", 48);
    m_pBtnLayout = makeSvgButton(m_pControlBar, "m_pBtnLayout", 48);
    m_pBtnFullScreen = makeSvgButton(m_pControlBar, "m_pBtnFullScreen", 48);
    m_pShowAiAlarmPage = makeSvgButton(m_pControlBar, "m_pShowAiAlarmPage", 48);
    m_pBtnManual = makeSvgButton(m_pControlBar, "m_pBtnManual", 0);
    m_pBtnDevInfo = makeSvgButton(m_pControlBar, "m_pBtnDevInfo", 0);
    m_pBtnSwitchScale = makeSvgButton(m_pControlBar, "m_pBtnSwitchScale", 0);
    for (QWidget *w : {static_cast<QWidget *>(m_pBtnDevTalk), static_cast<QWidget *>(m_pBtnStopAll),
                       static_cast<QWidget *>(m_peasyMode), static_cast<QWidget *>(m_pBtnSaveView),
                       static_cast<QWidget *>(m_pBtnLayout), static_cast<QWidget *>(m_pBtnFullScreen),
                       static_cast<QWidget *>(m_pShowAiAlarmPage), static_cast<QWidget *>(m_pBtnManual),
                       static_cast<QWidget *>(m_pBtnDevInfo), static_cast<QWidget *>(m_pBtnSwitchScale)})
        horizontalLayout_7->addWidget(w);

    horizontalLayout = makeRow("horizontalLayout", 6, QMargins(0, -1, -1, -1));
    m_pComSwitch = new zqclientbasecombobox(m_pControlBar);
    m_pComSwitch->setObjectName(QStringLiteral("m_pComSwitch"));
    m_pBtnAutoSwitchScreen = makeSvgButton(m_pControlBar, "m_pBtnAutoSwitchScreen", 48);
    horizontalLayout->addWidget(m_pComSwitch);
    horizontalLayout->addWidget(m_pBtnAutoSwitchScreen);
    horizontalLayout_7->addLayout(horizontalLayout);

    horizontalLayout_4 = makeRow("horizontalLayout_4", 2, QMargins(-1, -1, -1, -1));
    m_pBtnFirst = makeSvgButton(m_pControlBar, "m_pBtnFirst", 0);
    m_pBtnPrve = makeSvgButton(m_pControlBar, "m_pBtnPrve", 16);
    m_pSpinBoxPage = new zqclientbasespinbox(m_pControlBar);
    m_pSpinBoxPage->setObjectName(QStringLiteral("m_pSpinBoxPage"));
    m_pSpinBoxPage->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pLabPage = new zqclientbaselabel(m_pControlBar);
    m_pLabPage->setObjectName(QStringLiteral("m_pLabPage"));
    m_pBtnNext = makeSvgButton(m_pControlBar, "m_pBtnNext", 16);
    m_pBtnLast = makeSvgButton(m_pControlBar, "m_pBtnLast", 0);
    horizontalLayout_4->addWidget(m_pBtnFirst);
    horizontalLayout_4->addWidget(m_pBtnPrve);
    horizontalLayout_4->addWidget(m_pSpinBoxPage);
    horizontalLayout_4->addWidget(m_pLabPage);
    horizontalLayout_4->addWidget(m_pBtnNext);
    horizontalLayout_4->addWidget(m_pBtnLast);
    horizontalLayout_7->addLayout(horizontalLayout_4);

    scrollArea->setWidget(m_pControlBar);
    verticalLayout_8->addWidget(scrollArea);
    horizontalLayout_13 = makeRow("horizontalLayout_13", 0, QMargins());
    m_pLablink = new zqclientbaselabel(page);
    m_pLablink->setObjectName(QStringLiteral("m_pLablink"));
    QFont font;
    font.setPointSize(9);
    m_pLablink->setFont(font);
    m_pLablink->setAlignment(Qt::AlignCenter);
    horizontalLayout_13->addWidget(m_pLablink);
    verticalLayout_8->addLayout(horizontalLayout_13);
    verticalLayout_2->addLayout(verticalLayout_8);

    horizontalLayout_9->addLayout(verticalLayout_2, 1);

    QWidget::setTabOrder(m_pBtnPrve, m_pBtnNext);
    retranslateUi(page);
    QMetaObject::connectSlotsByName(page);
}

void Ui_zqpreview::retranslateUi(QWidget *page)
{
    page->setWindowTitle(QCoreApplication::translate("zqpreview", "Form"));
    m_pBtnMainStream->setText(QCoreApplication::translate("zqpreview", "MainStream"));
    m_pBtnSubStream->setText(QCoreApplication::translate("zqpreview", "SubStream"));
    m_pBtnMobileStream->setText(QCoreApplication::translate("zqpreview", "MobileStream"));
}

zqpreview::zqpreview(QWidget *parent)
    : zqclientbaseframe(parent)
{
    m_pLayoutMenu = new zqVideoScreenLayoutMenu(this);
    m_pLayoutMenu->hide();
    m_pSwitchScale = new zqswitchscale(this);
    m_pSwitchScale->hide();
    // The door popup (m_pDoorControl) is made by the door control's code.

    ui = new Ui_zqpreview;
    ui->setupUi(this);
    buildLeftPanel();
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));

    const bool cloudMode = g_loginMode == kCloudLoginMode;
    if (cloudMode) {
        for (QWidget *w : {static_cast<QWidget *>(ui->m_peasyMode), static_cast<QWidget *>(ui->m_pBtnSaveView),
                           static_cast<QWidget *>(ui->m_pComSwitch),
                           static_cast<QWidget *>(ui->m_pBtnAutoSwitchScreen)})
            w->hide();
        // The configuration has no live AI report switch yet; the cloud account brings its own reports.
    }
    ui->frame->hide();
    m_pDevList->hide();
    ui->m_pBtnOpenAll->hide();

    ui->m_pBtnManual->hide();
    ui->m_pBtnDevInfo->hide();
    ui->m_pBtnDevTalk->hide();
    ui->m_pBtnManual->setEnabled(true);
    // The floodlight and red/blue light panels (m_pFloodLightPanel, m_pRedBlueLightPanel) are made by the
    // light controls' code.
    ui->m_pShowAiAlarmPage->hide();

    if (customerFlag(kCustomerHarlin) || customerFlag(kCustomerDovrel)) {
        ui->m_pBtnManual->hide();
        ui->m_pBtnDevInfo->hide();
        ui->m_pBtnMobileStream->hide();
    }
    if (customerFlag(kCustomerDovrel))
        ui->m_pComSwitch->setFixedWidth(kComSwitchDovrelWidth);

    fillLayoutWindowCounts();

    m_pStreamGroup = new QButtonGroup(this);
    m_pStreamGroup->setExclusive(true);
    for (zqclienttoolbutton *b : {ui->m_pBtnMainStream, ui->m_pBtnSubStream, ui->m_pBtnMobileStream}) {
        m_pStreamGroup->addButton(b);
        b->setObjectName(QStringLiteral("streamBtn"));
    }

    if (services().cruisePlans)
        m_pCruisePlans = services().cruisePlans();
    if (m_pCruisePlans)
        connect(m_pCruisePlans, &zqcruiseplans::planOPReq, this, &zqpreview::OnPlanOPRsp);
    fillTourSelector();

    setAcceptDrops(true);

    // Views dragged from the views tree reach the wall as serials; the trees resolve them.
    zqvideoscreen::setViewDragResolver(&previewtreelist::resolveDrag);
    m_pVideoScreen = new zqvideoscreen(nullptr, 0);
    connectVideoScreen();
    ui->m_pStackPageLayout->addWidget(m_pVideoScreen);
    m_pVideoScreen->setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(m_nCurLayoutIndex));

    m_pTourTimer = new QTimer(this);
    connect(m_pTourTimer, &QTimer::timeout, this, &zqpreview::OnTimeOut);
    connect(this, &zqpreview::SwitchViewTimerStartSig, m_pTourTimer, [this](int interval) {
        m_pTourTimer->start(interval);
    });

    ui->m_pSpinBoxPage->setRange(1, kPageSpinMaximum);
    ui->m_pSpinBoxPage->setAlignment(Qt::AlignCenter);
    ui->m_pSpinBoxPage->setBaseHeight(kToolBarHeight);

    m_pVolumeWidget = new zqvolumewidget(this);
    m_pLightValueWidget = new zqvolumewidget(this);
    m_pAudioAlarmWidget = new zqvolumewidget(this);
    const QList<zqvolumewidget *> popups{m_pVolumeWidget, m_pLightValueWidget, m_pAudioAlarmWidget};
    for (int type = 0; type < popups.size(); ++type) {
        zqvolumewidget *popup = popups.at(type);
        popup->setType(type);
        popup->hide();
        connect(popup, &zqvolumewidget::volumepageclose, this, &zqpreview::volumepagecloseRes);
    }
    // Their level and switch requests go to the sound and light controls.

    connect(ui->m_peasyMode, &QPushButton::clicked, this, &zqpreview::onAlarmIconsClicked);

    ui->m_pBtnSubStream->setChecked(true);
    m_pVideoScreen->switchCurPageStream(1);
    zqvideoscreen::setLiveDefaultStreamType(1);

    // The manual alarm button, the talk popup's close and the light panels are connected by their own code.
    setupDeviceOutputs();
    if (parent && parent->metaObject()->indexOfSignal("show19201280Sig()") >= 0)
        connect(parent, SIGNAL(show19201280Sig()), this, SLOT(forceRelayout()));

    setToolBarIcons();
    ui->m_pComSwitch->setBaseWidth(kComSwitchWidth);
    ui->m_pComSwitch->setBaseHeight(kToolBarHeight);
    ui->scrollArea->setBaseHeight(kScrollAreaHeight);
    ui->m_pControlBar->setBackgroundColor(ColorManager::getColor(ColorManager::CN_WIDGET_BOTTOM_CONTROL_BG));

    connectToolBar();

    if (customerFlag(kCustomerWebLink)) {
        const QString address = QString::fromLatin1(kCustomerWebAddress);
        ui->m_pLablink->setOpenExternalLinks(false);
        ui->m_pLablink->setTextFormat(Qt::RichText);
        ui->m_pLablink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
        ui->m_pLablink->show();
    } else {
        ui->m_pLablink->hide();
    }
    if (customerFlag(kCustomerNoTour)) {
        ui->m_pBtnAutoSwitchScreen->hide();
        ui->m_pComSwitch->hide();
    }

    m_aliveToken = QSharedPointer<tnconRef>::create();
    m_aliveToken->owner = this;
    connectPageOps();

    resetToolBar();
    refreshStyleSheet();
}

zqpreview::~zqpreview()
{
    if (m_aliveToken) {
        m_aliveToken->notify.storeRelease(0);
        m_aliveToken->cancelled.storeRelease(1);
        m_aliveToken->owner = nullptr;
        m_aliveToken.reset();
    }
    if (m_bTourRunning)
        OnSwitchBtnClick();
    delete m_pLayoutMenu;
    m_pLayoutMenu = nullptr;
    delete m_pSwitchScale;
    m_pSwitchScale = nullptr;
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->removeReceiver(this);
    // The wall has no parent while it is detached to full screen.
    if (m_pVideoScreen && !m_pVideoScreen->parent())
        delete m_pVideoScreen;
    delete ui;
}

void zqpreview::setServiceLookup(std::function<zqcruiseplans *()> cruisePlans,
                                 std::function<DeviceIteminfo *()> curDevice)
{
    services().cruisePlans = std::move(cruisePlans);
    services().curDevice = std::move(curDevice);
}

DeviceIteminfo *zqpreview::currentDevice() { return services().curDevice ? services().curDevice() : nullptr; }

double zqpreview::scaleFactor() const { return currentScale() > 0 ? currentScale() : 1.0; }

bool zqpreview::levelPopupShown(const zqvolumewidget *popup)
{
    return popup && popup->property("shownFlag").toBool();
}

void zqpreview::setLevelPopupShown(zqvolumewidget *popup, bool shown)
{
    if (popup)
        popup->setProperty("shownFlag", shown);
}

void zqpreview::buildLeftPanel()
{
    m_pDevList = new PreviewDevList(this);
    if (g_loginMode == kLocalLoginMode) {
        m_pViewTree = new previewtreelist(this);
        m_pDevTree = new zqcustomtreewidget(kDevTreeFilter, kTreeKind, this);
        ui->m_pLeftWidget->addItem(getLangText(kDevTreeTitle), m_pDevTree);
        m_pCustomGroupTree = new zqcustomtreewidget(kGroupTreeFilter, kTreeKind, this);
        m_pCustomGroupTree->hide();
        ui->m_pLeftWidget->addItem(getLangText(kGroupTreeTitle), m_pCustomGroupTree);
        ui->m_pLeftWidget->addItem(getLangText(kViewTreeTitle), m_pViewTree);
    } else {
        m_pDevTree = new zqcustomtreewidget(kDevTreeFilter, kTreeKind, this);
        ui->m_pLeftWidget->addItem(getLangText(kDevTreeTitle), m_pDevTree);
    }
    m_pSideBar = new zqdocksidebar(this);
    ui->horizontalLayout_9->removeWidget(ui->m_pLeftWidget);
    m_pSideBar->setContentWidget(ui->m_pLeftWidget);
    ui->horizontalLayout_9->insertWidget(0, m_pSideBar);
}

void zqpreview::setToolBarIcons()
{
    if (customerFlag(kCustomerAlarmIconsOn))
        m_bAlarmIconsShown = true;
    struct IconRow
    {
        zqclientsvgpushbtn *button;
        const char *icon;
        int tip;
    };
    const int autoSwitchTip = customerFlag(kCustomerDovrel) ? 630 : 812;
    const IconRow rows[] = {
        {ui->m_pBtnVolume, "preview/sound_off", 253},
        {ui->m_pBtnSdHd, "preview/SD", 2950},
        {ui->m_pBtnOpenAll, "preview/PlayAll", 955},
        {ui->m_pBtnDevTalk, "preview/DevTalkOff", -1},
        {ui->m_pBtnStopAll, "preview/stop", 956},
        {ui->m_peasyMode, m_bAlarmIconsShown ? "preview/AlarmIcon_off" : "preview/AlarmIcon", 1317},
        {ui->m_pBtnSaveView, "preview/SaveView", 961},
        {ui->m_pBtnLayout, "preview/Clip", 960},
        {ui->m_pBtnFullScreen, "preview/Full", 99},
        {ui->m_pShowAiAlarmPage, "preview/AiAlarmHide", 2231},
        {ui->m_pBtnManual, "preview/ManualAlarm", 2115},
        {ui->m_pBtnDevInfo, "preview/dev_info", 1647},
        {ui->m_pBtnSwitchScale, "preview/SwitchScale", 2575},
        {ui->m_pBtnAutoSwitchScreen, "preview/auto-switch-screen", autoSwitchTip},
        {ui->m_pBtnFirst, "faceID/first", 2714},
        {ui->m_pBtnPrve, "faceID/prev", 958},
        {ui->m_pBtnNext, "faceID/next", 959},
        {ui->m_pBtnLast, "faceID/last", 2715},
    };
    for (const IconRow &row : rows) {
        row.button->setIcon(getSvgPath(QLatin1String(row.icon)), QString(), kSpriteStates, kSpriteSideBySide);
        if (row.tip >= 0)
            row.button->setToolTip(getLangText(row.tip));
    }
    ui->m_pBtnVolume->setEnabled(false);
}

void zqpreview::connectVideoScreen()
{
    zqvideoscreen *wall = m_pVideoScreen;
    // The wall's device talk request goes to the talk code.
    connect(wall, &zqvideoscreen::updatePageInfoRequest, this, &zqpreview::onUpdatePageInfo);
    connect(wall, &zqvideoscreen::ChangeScreenLayoutRequest, this, &zqpreview::onChangeScreenLayout);
    connect(wall, &zqvideoscreen::changeCurLayoutIndex, this, [this](int index) { m_nCurLayoutIndex = index; });
    if (m_pDevTree)
        connect(wall, SIGNAL(syncGroupTreeRequest(QModelIndex)), m_pDevTree, SLOT(RefreshView(QModelIndex)));
    if (m_pCustomGroupTree)
        connect(wall, SIGNAL(syncGroupTreeRequest(QModelIndex)), m_pCustomGroupTree, SLOT(RefreshView(QModelIndex)));
    // curVideoStatusChanged, updateStreamBtnStatusReq, updateDevStalkStatus, talkSound and changeCurStreamType
    // go to the channel, stream and talk code.
    connect(wall, &zqvideoscreen::curVideoStatusChanged, this, &zqpreview::followSelectedAbilities);
    connect(wall, &zqvideoscreen::ChangeRegionFocusState, this, &zqpreview::ChangeRegionFocusStateRsp);
    connect(wall, &zqvideoscreen::sendHideFinished, ui->m_peasyMode, [this]() { ui->m_peasyMode->setEnabled(true); });
    connect(wall, &zqvideoscreen::ActivatePreview, this, [this]() { activateWindow(); });
    connect(wall, &zqvideoscreen::previewStart, this, &zqpreview::onPreviewStart);
    connect(wall, &zqvideoscreen::stopAllPreviewClicked, this, [this]() {
        ui->m_pBtnStopAll->click();
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kStopAllMessage));
    });
    connect(wall, &zqvideoscreen::openViewPreview, this, &zqpreview::openViewDbClick);
    connect(wall, &zqvideoscreen::DelayOpenViewOverSig, this, &zqpreview::openCruiseForViewOver);
}

void zqpreview::connectToolBar()
{
    if (m_pViewTree)
        connect(m_pViewTree, &previewtreelist::openview, this, &zqpreview::openViewDbClick);
    // The trees' group and channel clicks go to the channel code.
    connect(ui->m_pBtnLayout, &QPushButton::clicked, this, &zqpreview::showLayoutMenu);
    connect(m_pLayoutMenu, &zqVideoScreenLayoutMenu::currentIndexChanged, this, [this](int index) {
        switchScreenLayout(index);
        HideLayoutMenu();
    });
    connect(ui->m_pBtnSwitchScale, &QPushButton::clicked, this, &zqpreview::OnSwitchScaleClicked);
    connect(m_pSwitchScale, &zqswitchscale::switchScale, this, &zqpreview::OnSwitchScaleChange);
    connect(ui->m_pBtnFullScreen, &QPushButton::clicked, m_pVideoScreen, &zqvideoscreen::dofullOrRestoreScreen);
    connect(ui->m_pBtnNext, &QPushButton::clicked, m_pVideoScreen, &zqvideoscreen::nextScreenPage);
    connect(ui->m_pBtnPrve, &QPushButton::clicked, m_pVideoScreen, &zqvideoscreen::prevScreenPage);
    connect(ui->m_pBtnFirst, &QPushButton::clicked, m_pVideoScreen, &zqvideoscreen::firstScreenPage);
    connect(ui->m_pBtnLast, &QPushButton::clicked, m_pVideoScreen, &zqvideoscreen::lastScreenPage);
    connect(ui->m_pBtnSaveView, &QPushButton::clicked, this, &zqpreview::OnAddViewClicked);
    connect(ui->m_pBtnAutoSwitchScreen, &QPushButton::clicked, this, &zqpreview::OnSwitchBtnClick);
    connect(this, &zqpreview::SwitchViewStopAllOverSig, this, &zqpreview::SwitchViewStopAllOverSlot);
    connect(this, &zqpreview::OpenViewDbClickStopAllOverSig, this, &zqpreview::OpenViewDbClickStopAllOverSlot);
    // Open all, the stream buttons, stop all, sound, the device's first open, the door, the device information
    // button, the cloud answers and the strip are connected by their own code.
    connect(this, &zqpreview::deletePreviewSig, this, &QObject::deleteLater, Qt::QueuedConnection);
}

void zqpreview::resetToolBar()
{
    if (m_pPanoramaPopup && m_pPanoramaPopup->isVisible())
        showPanoramaPopup(false);
    ui->m_pBtnVolume->setEnabled(false);
    ui->m_pBtnSdHd->hide();
    ui->m_pBtnSdHd->setEnabled(true);
    ui->m_pBtnManual->hide();
    // The strip is bound to no channel by the strip's own code.
}

void zqpreview::postAliveWork(std::function<void()> onGuiThread)
{
    QSharedPointer<tnconRef> token = m_aliveToken;
    if (!token)
        return;
    // Runs on the GUI thread after the worker has carried out every item posted before; the token is only
    // read and written there, so a page destroyed meanwhile is never touched.
    auto continueOnGui = [token, onGuiThread]() {
        if (token->notify.loadAcquire() == 1)
            onGuiThread();
    };
    zqdevthread *worker = PreviewVideo::workThread();
    if (!worker || !worker->isThreadRunning()) {
        QMetaObject::invokeMethod(qApp, continueOnGui, Qt::QueuedConnection);
        return;
    }
    worker->postWork(
        [continueOnGui]() {
            QMetaObject::invokeMethod(qApp, continueOnGui, Qt::QueuedConnection);
            return true;
        },
        QSharedPointer<tnconRef>());
}

void zqpreview::customEvent(QEvent *event)
{
    // The light state (1027, 1028) is handled by its own code.
    if (handleDeviceTalkEvent(event))
        return;
    zqclientbaseframe::customEvent(event);
}

void zqpreview::closeEvent(QCloseEvent *event)
{
    ui->m_pBtnStopAll->click();
    postAliveWork([this]() { emit deletePreviewSig(); });
    event->accept();
}

void zqpreview::showEvent(QShowEvent *event) { zqclientbaseframe::showEvent(event); }

void zqpreview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        if (previewTalkWidget::getInstance()->talkWidgetParent() == m_pVideoScreen)
            closeCHTalk();
    }
    zqclientbaseframe::changeEvent(event);
}

void zqpreview::resizeEvent(QResizeEvent *event)
{
    if (m_pDevInfoPopup)
        m_pDevInfoPopup->setFixedSize(size());
    zqclientbaseframe::resizeEvent(event);
}

void zqpreview::on_m_pLablink_linkActivated(const QString &link)
{
    QDesktopServices::openUrl(QUrl(link));
}

void zqpreview::forceRelayout()
{
    // Shrinking by a pixel and back makes every layout of the page run again at the new screen size.
    const QSize current = size();
    resize(current - QSize(1, 1));
    resize(current);
}
