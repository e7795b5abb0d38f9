#include "zqfisheyemodewidget.h"

#include "colormanager.h"
#include "zqclientbaseframe.h"
#include "zqclientbaseradiobtn.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int kTabIndicatorSide = 56;
constexpr int kTabBarHeight = 56;
constexpr int kColumns = 3;

struct ModeLook
{
    const char *picture;
    int textId;
};

// By FISHEYE_COMB_TYPE_E value.
const ModeLook kModeLooks[FISHEYE_COMB_NONE] = {
    {"fisheye/Fisheye", 88},          {"fisheye/VR", 1278},          {"fisheye/Cylinder", 1279},
    {"fisheye/panorama360", 1286},    {"fisheye/panorama180", 1283}, {"fisheye/2ptz", 1280},
    {"fisheye/4ptz", 1281},           {"fisheye/360_ptz", 1287},     {"fisheye/360_3ptz", 1288},
    {"fisheye/360_6ptz", 1289},       {"fisheye/360_8ptz", 1290},    {"fisheye/3ptz", 1291},
    {"fisheye/8ptz", 1292},
    {"fisheye/Fisheye", 88},          {"fisheye/VR", 1278},          {"fisheye/Cylinder", 1279},
    {"fisheye/panorama360", 1286},    {"fisheye/panorama180", 1283}, {"fisheye/4ptz", 1281},
    {"fisheye/360_ptz", 1287},        {"fisheye/360_3ptz", 1288},    {"fisheye/360_6ptz", 1289},
    {"fisheye/360_8ptz", 1290},       {"fisheye/3ptz", 1291},        {"fisheye/8ptz", 1292},
    {"fisheye/Fisheye", 88},          {"fisheye/VR", 1278},          {"fisheye/panorama", 1282},
    {"fisheye/4ptz", 1281},           {"fisheye/panorama180_3ptz", 1284}, {"fisheye/panorama180_8ptz", 1285},
    {"fisheye/3ptz", 1291},           {"fisheye/8ptz", 1292},
    {"fisheye/Fisheye", 88},          {"fisheye/VR", 1278},          {"fisheye/panorama", 1282},
    {"fisheye/4ptz", 1281},           {"fisheye/panorama180_3ptz", 1284}, {"fisheye/panorama180_8ptz", 1285},
    {"fisheye/3ptz", 1291},           {"fisheye/8ptz", 1292},
};

// The value of each page's buttons in object-name order; the numbers do not follow the buttons.
const QList<int> kCeilValues{0, 1, 2, 5, 6, 4, 3, 7, 8, 9, 10, 11, 12};
const QList<int> kDesktopValues{13, 14, 15, 18, 17, 16, 19, 20, 21, 22, 23, 24};
const QList<int> kWallValues{25, 26, 27, 28, 29, 30, 31, 32};
const QList<int> kTiltValues{33, 34, 35, 36, 37, 38, 39, 40};

zqclientbaseradiobtn *makeTab(QWidget *parent, const char *name, const QString &picture, int textId)
{
    auto *tab = new zqclientbaseradiobtn(parent);
    tab->setObjectName(QLatin1String(name));
    tab->setIconSize(QSize(32, 32));
    tab->setIndicatorImages(getSvgPath(picture), getSvgPath(picture + QStringLiteral("_on")), kTabIndicatorSide);
    tab->setToolTip(getLangText(textId));
    return tab;
}
} // namespace

zqfisheyemodewidget::zqfisheyemodewidget(QWidget *parent)
    : zqclientbasewidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqfisheyemodewidget"));
    resize(230, 340);
    setWindowTitle(QStringLiteral("Form"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new zqclientbasewidget(this);
    body->setObjectName(QStringLiteral("m_pFisheyeWidget"));
    outer->addWidget(body);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    m_pTabBar = new zqclientbaseframe(body);
    m_pTabBar->setObjectName(QStringLiteral("m_pTabBar"));
    auto *tabLayout = new QHBoxLayout(m_pTabBar);
    tabLayout->setSpacing(0);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabButtons << makeTab(m_pTabBar, "m_pBtnCeil", QStringLiteral("fisheye/ceil"), 1274)
               << makeTab(m_pTabBar, "m_pBtnWall", QStringLiteral("fisheye/wall"), 1276)
               << makeTab(m_pTabBar, "m_pBtnDesktop", QStringLiteral("fisheye/desktop"), 1275)
               << makeTab(m_pTabBar, "m_pBtnTilt", QStringLiteral("fisheye/tile"), 1277);
    auto *tabGroup = new QButtonGroup(this);
    for (zqclientbaseradiobtn *tab : qAsConst(tabButtons)) {
        tabLayout->addWidget(tab);
        tabGroup->addButton(tab);
    }
    bodyLayout->addWidget(m_pTabBar);

    m_stackedWidget = new zqclientstackedwidget(body);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_stackedWidget->addWidget(buildPage(QStringLiteral("m_pCeilWidget"), QStringLiteral("m_pBtnCeil"), kCeilValues, ceilButtons));
    m_stackedWidget->addWidget(buildPage(QStringLiteral("m_pWallWidget"), QStringLiteral("m_pBtnWall"), kWallValues, wallButtons));
    m_stackedWidget->addWidget(
        buildPage(QStringLiteral("m_pDesktopWidget"), QStringLiteral("m_pBtnDesktop"), kDesktopValues, desktopButtons));
    m_stackedWidget->addWidget(buildPage(QStringLiteral("m_pTileWidget"), QStringLiteral("m_pBtnTilt"), kTiltValues, tiltButtons));
    bodyLayout->addWidget(m_stackedWidget);

    setBackgroundColor(ColorManager::getColor(ColorManager::CN_DEVICE_TREE_BG));
    m_pTabBar->setBackgroundColor(ColorManager::getColor(ColorManager::CN_WIDGET_BOTTOM_CONTROL_BG));
    m_pTabBar->setBaseHeight(kTabBarHeight);

    for (int page = 0; page < tabButtons.size(); ++page) {
        connect(tabButtons.at(page), &QAbstractButton::clicked, m_stackedWidget,
                [this, page] { m_stackedWidget->setCurrentIndex(page); });
    }
    for (auto it = modeButtons.cbegin(); it != modeButtons.cend(); ++it) {
        zqclientsvgpushbtn *button = it.value();
        const int value = it.key();
        button->setCheckable(true);
        connect(button, &QAbstractButton::clicked, this, [this, value](bool checked) { onModeClicked(value, checked); });
    }
    tabButtons.first()->click();
    for (zqclientsvgpushbtn *button : qAsConst(modeButtons)) {
        const QSignalBlocker block(button);
        button->setChecked(button->isChecked());
    }
}

zqclientbasewidget *zqfisheyemodewidget::buildPage(const QString &name, const QString &prefix, const QList<int> &values,
                                                   QList<zqclientsvgpushbtn *> &pageButtons)
{
    auto *page = new zqclientbasewidget(m_stackedWidget);
    page->setObjectName(name);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->setContentsMargins(12, 12, 12, 12);
    pageLayout->addLayout(grid);
    auto *group = new QButtonGroup(page);
    group->setExclusive(false);
    for (int i = 0; i < values.size(); ++i) {
        const int value = values.at(i);
        auto *button = new zqclientsvgpushbtn(page);
        button->setObjectName(prefix + QString::number(i + 1));
        button->setIconSize(QSize(40, 40));
        button->setIcon(getPngPath(QLatin1String(kModeLooks[value].picture)), QString(), 4, 2);
        button->setToolTip(getLangText(kModeLooks[value].textId));
        grid->addWidget(button, i / kColumns, i % kColumns);
        group->addButton(button);
        pageButtons << button;
        modeButtons.insert(value, button);
    }
    const int lastRow = (values.size() + kColumns - 1) / kColumns;
    grid->addItem(new QSpacerItem(0, 40, QSizePolicy::Expanding, QSizePolicy::Minimum), lastRow, 0, 1, kColumns);
    grid->setRowStretch(lastRow, 1);
    return page;
}

void zqfisheyemodewidget::onModeClicked(int value, bool checked)
{
    auto *clicked = qobject_cast<zqclientsvgpushbtn *>(sender());
    if (!clicked)
        return;
    for (zqclientsvgpushbtn *button : qAsConst(modeButtons)) {
        if (button != clicked)
            button->setChecked(false);
    }
    qDebug() << "FISHEYE_COMB_TYPE_E index :" << value << "bchecked:" << checked;
    emit setFisheyeModeReq(checked ? FISHEYE_COMB_TYPE_E(value) : FISHEYE_COMB_NONE);
}

void zqfisheyemodewidget::setFisheyeMode(FISHEYE_COMB_TYPE_E value)
{
    for (zqclientsvgpushbtn *button : qAsConst(modeButtons))
        button->setChecked(false);
    zqclientsvgpushbtn *button = modeButtons.value(int(value));
    if (!button)
        return;
    int tab = 0;
    if (value >= FISHEYE_COMB_TILT_FIRST)
        tab = 3;
    else if (value >= FISHEYE_COMB_WALL_FIRST)
        tab = 1;
    else if (value >= FISHEYE_COMB_DESKTOP_FIRST)
        tab = 2;
    tabButtons.at(tab)->click();
    button->click();
    button->updateCheckState();
}

void zqfisheyemodewidget::resetToDefault()
{
    for (const QList<zqclientsvgpushbtn *> *page : {&ceilButtons, &wallButtons, &desktopButtons, &tiltButtons})
        page->first()->setChecked(true);
    tabButtons.first()->click();
}

void zqfisheyemodewidget::hideEvent(QHideEvent *event)
{
    emit hideFisheye();
    zqclientbasewidget::hideEvent(event);
}
