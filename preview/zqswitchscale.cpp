#include "zqswitchscale.h"

#include "zqclientconfig.h"
#include "zqclientsvgpushbtn.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QHBoxLayout>

namespace {
constexpr int kButtonSide = 28;
constexpr int kSpriteStates = 4;
constexpr int kSpriteSideBySide = 2;
} // namespace

zqswitchscale::zqswitchscale(QWidget *parent)
    : zqclientbaseframe(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("zqswitchscale"));
    resize(193, 45);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(8, 8, 8, 8);

    auto make = [this](const char *name, const char *sprite, int tip, void (zqswitchscale::*slot)()) {
        auto *button = new zqclientsvgpushbtn(this);
        button->setObjectName(QLatin1String(name));
        button->setBaseSize(kButtonSide, kButtonSide);
        button->setFixedSize(kButtonSide, kButtonSide);
        button->setIcon(getSvgPath(QLatin1String(sprite)), QString(), kSpriteStates, kSpriteSideBySide);
        button->setToolTip(getLangText(tip));
        horizontalLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_pBtnStretch = make("m_pBtnStretch", "preview/Stretch", kStretchTip, &zqswitchscale::onStretchClicked);
    m_pBtnOriginal = make("m_pBtnOriginal", "preview/Original", kOriginalTip, &zqswitchscale::onOriginalClicked);
    m_pBtnScale43 = make("m_pBtnScale43", "preview/Scale43", kScale43Tip, &zqswitchscale::onScale43Clicked);
    m_pBtnScale169 = make("m_pBtnScale169", "preview/Scale169", kScale169Tip, &zqswitchscale::onScale169Clicked);
    if (zqClientConfig::customerFlagSet(CUSTOMER_DOVREL)) {
        m_pBtnScale43->hide();
        m_pBtnScale169->hide();
    }
    setShadow();
}

zqclientsvgpushbtn *zqswitchscale::button(Mode mode) const
{
    switch (mode) {
    case Stretch: return m_pBtnStretch;
    case Original: return m_pBtnOriginal;
    case Scale43: return m_pBtnScale43;
    case Scale169: return m_pBtnScale169;
    }
    return nullptr;
}

void zqswitchscale::onStretchClicked() { emit switchScale(Stretch); }
void zqswitchscale::onOriginalClicked() { emit switchScale(Original); }
void zqswitchscale::onScale43Clicked() { emit switchScale(Scale43); }
void zqswitchscale::onScale169Clicked() { emit switchScale(Scale169); }
