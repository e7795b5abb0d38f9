#include "zqhomepagedevinfowidget.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqlanguagetable.h"

#include <QVBoxLayout>

namespace {

struct KindLook
{
    int title;
    int text;
    int background;
    int border;
};

const KindLook kLooks[] = {
    {1535, ColorManager::CN_HOMEPAGE_DEVINFO_TEXT_TOTAL, ColorManager::CN_HOMEPAGE_DEVINFO_BG_TOTAL,
     ColorManager::CN_HOMEPAGE_DEVINFO_BORDER_TOTAL},
    {1688, ColorManager::CN_HOMEPAGE_DEVINFO_TEXT_ONLINE, ColorManager::CN_HOMEPAGE_DEVINFO_BG_ONLINE,
     ColorManager::CN_HOMEPAGE_DEVINFO_BORDER_ONLINE},
    {1006, ColorManager::CN_HOMEPAGE_DEVINFO_TEXT_OFFLINE, ColorManager::CN_HOMEPAGE_DEVINFO_BG_OFFLINE,
     ColorManager::CN_HOMEPAGE_DEVINFO_BORDER_OFFLINE},
};

// An invalid colour is transparent rather than Qt's black.
QString argbName(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("#00000000");
}

} // namespace

zqhomepagedevinfowidget::zqhomepagedevinfowidget(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBaseSize(kBaseWidth, kBaseHeight);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    m_title = new zqclientbaselabel(this);
    m_title->setObjectName(QStringLiteral("m_labTitle"));
    m_title->setFontPixelSize(13);
    m_title->setBaseHeight(20);
    m_title->setAlignment(Qt::AlignCenter);
    m_count = new zqclientbaselabel(this);
    m_count->setObjectName(QStringLiteral("m_labCount"));
    m_count->setFontPixelSize(22);
    m_count->setFontWeight(QFont::Bold);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setText(QStringLiteral("0"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_count);
    layout->addStretch();
    setKind(KindTotal);
}

bool zqhomepagedevinfowidget::applyKindLook(int kind, bool withTitle)
{
    if (kind < KindTotal || kind > KindOffline)
        return false;
    const KindLook &look = kLooks[kind];
    if (withTitle)
        m_title->setText(getLangText(look.title));
    applyColors(ColorManager::getColor(look.text), ColorManager::getColor(look.background),
                ColorManager::getColor(look.border));
    return true;
}

void zqhomepagedevinfowidget::applyColors(const QColor &text, const QColor &background, const QColor &border)
{
    m_title->setTextColor(text);
    m_count->setTextColor(text);
    m_title->refreshStyleSheet();
    m_count->refreshStyleSheet();
    m_background = argbName(background);
    m_border = argbName(border);
    updateStyleSheet(m_scale);
}

void zqhomepagedevinfowidget::setKind(int kind)
{
    if (applyKindLook(kind, true))
        m_kind = kind;
}

void zqhomepagedevinfowidget::setInfo(int kind, const QString &title, const QColor &text, const QColor &background,
                                      const QColor &border)
{
    m_title->setText(title);
    if (kind == KindCustom)
        applyColors(text, background, border);
    else
        applyKindLook(kind, false);
}

void zqhomepagedevinfowidget::setCount(int count) { m_count->setText(QString::number(count)); }

int zqhomepagedevinfowidget::getCount() const { return m_count->getText().toInt(); }

QString zqhomepagedevinfowidget::title() const { return m_title->getText(); }

void zqhomepagedevinfowidget::setScale(double scale)
{
    m_scale = scale;
    if (baseHeight() != 0)
        setFixedHeight(int(baseHeight() * scale));
    if (baseWidth() != 0)
        setFixedWidth(int(baseWidth() * scale));
    for (QWidget *child : findChildren<QWidget *>()) {
        if (IWidgetBase *kit = kitWidgetBase(child))
            kit->setScale(scale);
    }
    updateStyleSheet(scale);
}

void zqhomepagedevinfowidget::updateStyleSheet(double scale)
{
    setStyleSheet(QStringLiteral("zqhomepagedevinfowidget{border: %1px solid %2;border-radius: %3px;background-color: %4;}")
                      .arg(scale)
                      .arg(m_border)
                      .arg(4 * scale)
                      .arg(m_background));
}
