#include "zqlayoutpicker.h"

#include "colormanager.h"
#include "zqclientbaseframe.h"
#include "zqclientsvgpushbtn.h"
#include "zqcustomlayouts.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "zqvideoscreenlayout.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
constexpr int kCustomTextId = 919;
constexpr int kIconSide = 36;
constexpr int kSpriteStates = 4;
constexpr int kSideBySide = 2;

struct FixedLayout
{
    const char *name;
    const char *icon;
    int windows;
    int row;
    int column;
};

// Layout index = position in this table.
const FixedLayout kFixed[] = {
    {"m_pBtn1", "preview/layout1", 1, 0, 0},       {"m_pBtn4", "preview/layout4", 4, 0, 1},
    {"m_pBtn6", "preview/layout6", 6, 0, 2},       {"m_pBtn8", "preview/layout8", 8, 0, 3},
    {"m_pBtn9", "preview/layout9", 9, 0, 4},       {"m_pBtn10", "preview/layout10", 10, 0, 5},
    {"m_pBtn101", "preview/layout10_1", 10, 1, 0}, {"m_pBtn13", "preview/layout13", 13, 1, 1},
    {"m_pBtn131", "preview/layout13_1", 13, 1, 2}, {"m_pBtn14", "preview/layout14", 14, 1, 3},
    {"m_pBtn16", "preview/layout16", 16, 1, 4},    {"m_pBtn17", "preview/layout17", 17, 1, 5},
    {"m_pBtn19", "preview/layout19", 19, 2, 0},    {"m_pBtn22", "preview/layout22", 22, 2, 1},
    {"m_pBtn25", "preview/layout25", 25, 2, 2},    {"m_pBtn32", "preview/layout32", 32, 2, 3},
    {"m_pBtn48", "preview/layout48", 48, 2, 4},    {"m_pBtn64", "preview/layout64", 64, 2, 5},
    {"m_pBtn128", "preview/layout128", 128, 3, 0},
};

zqclientsvgpushbtn *makeButton(QWidget *parent, const QString &name, const QString &icon, const QString &text = {})
{
    auto *button = new zqclientsvgpushbtn(parent);
    button->setObjectName(name);
    button->setIconSize(QSize(kIconSide, kIconSide));
    button->setIcon(getSvgPath(icon), text, kSpriteStates, kSideBySide);
    return button;
}
} // namespace

zqVideoScreenLayoutMenu::zqVideoScreenLayoutMenu(QWidget *parent)
    : zqclientbasewidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqVideoScreenLayoutMenu"));
    resize(634, 205);
    setWindowTitle(QStringLiteral("Form"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(4, 4, 4, 4);
    m_Frame = new zqclientbaseframe(this);
    m_Frame->setObjectName(QStringLiteral("m_Frame"));
    outer->addWidget(m_Frame);
    m_grid = new QGridLayout(m_Frame);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setHorizontalSpacing(24);
    m_grid->setVerticalSpacing(16);
    m_grid->setContentsMargins(12, 8, 12, 8);

    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_Frame->setBackgroundColor(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));
    m_Frame->setBorderRadius(6);

    int index = 0;
    for (const FixedLayout &fixed : kFixed) {
        auto *button = makeButton(m_Frame, QLatin1String(fixed.name), QLatin1String(fixed.icon));
        m_grid->addWidget(button, fixed.row, fixed.column);
        fixedButtons.insert(button, qMakePair(fixed.windows, index++));
        connect(button, &QPushButton::clicked, this, &zqVideoScreenLayoutMenu::LayoutResponse);
    }
    m_pBtnEdit = makeButton(m_Frame, QStringLiteral("m_pBtnEdit"), QStringLiteral("preview/CustomEdit"),
                            getLangText(kCustomTextId));
    m_grid->addWidget(m_pBtnEdit, 4, 0);
    connect(m_pBtnEdit, &QPushButton::clicked, this, &zqVideoScreenLayoutMenu::CustomEdit);
    for (int k = 0; k < kCustomButtonCount; ++k) {
        auto *button = makeButton(m_Frame, QStringLiteral("m_pbtnCustom%1").arg(k + 1),
                                  QStringLiteral("preview/CustomLayout"));
        m_grid->addWidget(button, 4, k + 1);
        connect(button, &QPushButton::clicked, this, &zqVideoScreenLayoutMenu::CustombtnResponse);
        m_customButtons << button;
        button->hide();
    }
    m_pBtnEdit->hide();
}

void zqVideoScreenLayoutMenu::setMaxLayout(int maxWindows)
{
    for (auto it = fixedButtons.cbegin(); it != fixedButtons.cend(); ++it)
        it.key()->setVisible(it->first <= maxWindows);
}

void zqVideoScreenLayoutMenu::updateCustomButtons()
{
    for (zqclientsvgpushbtn *button : qAsConst(m_customButtons))
        button->hide();
    customButtons.clear();
    m_pBtnEdit->show();
    const QMap<int, zqCustomLayout> &store = customLayoutStore();
    int k = 0;
    for (auto it = store.cbegin(); it != store.cend() && k < kCustomButtonCount; ++it, ++k) {
        zqclientsvgpushbtn *button = m_customButtons.at(k);
        button->setIcon(getSvgPath(QStringLiteral("preview/CustomLayout")), it->name, kSpriteStates, kSideBySide);
        button->setToolTip(it->name);
        button->show();
        customButtons.insert(button, it.key());
    }
}

void zqVideoScreenLayoutMenu::LayoutResponse()
{
    const auto it = fixedButtons.constFind(qobject_cast<zqclientsvgpushbtn *>(sender()));
    emit currentIndexChanged(it == fixedButtons.cend() ? 0 : it->second);
}

void zqVideoScreenLayoutMenu::CustombtnResponse()
{
    const auto it = customButtons.constFind(qobject_cast<zqclientsvgpushbtn *>(sender()));
    if (it != customButtons.cend() && *it < kLayoutLimit)
        emit currentIndexChanged(*it);
}

void zqVideoScreenLayoutMenu::CustomEdit()
{
    hide();
    // The layout editor writes the store; the layouts follow whatever it holds now.
    applyCustomLayouts(zqVideoScreenLayoutManager::instance());
}
