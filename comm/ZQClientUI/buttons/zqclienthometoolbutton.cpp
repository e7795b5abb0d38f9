#include "zqclienthometoolbutton.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

zqclienthometoolbutton::zqclienthometoolbutton(int kind, QWidget *parent)
    : QFrame(parent)
    , m_kind(kind)
{
    const bool large = kind == kLargeTile;
    if (large)
        setBaseSize(144, 144);
    else
        setBaseSize(0, 44);
    m_spacing = large ? 0 : 6;
    m_margins = large ? QMargins(0, 12, 0, 6) : QMargins(8, 8, 6, 8);
    m_colors = QStringList{ColorManager::getColorName(ColorManager::CN_HOMEPAGE_TOOLBTN_BORDER),
                           ColorManager::getColorName(ColorManager::CN_HOMEPAGE_TOOLBTN_BG_NORMAL),
                           ColorManager::getColorName(ColorManager::CN_HOMEPAGE_TOOLBTN_BG_HOVER)};
    m_captionLabel = new zqclientbaselabel(this);
    m_captionLabel->setFontPixelSize(14);
    m_captionLabel->setWordWrap(true);
    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_picture = new zqclientbaselabel(this);
    if (large) {
        m_captionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_picture, 0, Qt::AlignHCenter);
        layout->addWidget(m_captionLabel, 1);
        m_layout = layout;
    } else {
        m_captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_picture->setBaseSize(28, 28);
        m_captionLabel->setBaseHeight(20);
        m_arrow = new zqclientbaselabel(this);
        m_arrow->setImage(getPngPath(QStringLiteral("home/controlPanel/right_arrow")));
        m_arrow->setBaseSize(20, 20);
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(m_picture, 0, Qt::AlignVCenter);
        layout->addWidget(m_captionLabel, 0, Qt::AlignVCenter);
        layout->addWidget(m_arrow, 0, Qt::AlignVCenter);
        m_layout = layout;
    }
    m_layout->setSpacing(m_spacing);
    m_layout->setContentsMargins(m_margins);
}

void zqclienthometoolbutton::setIcon(const QString &path)
{
    if (path.isEmpty())
        return;
    m_picture->setImage(path, QRect());
    if (m_kind == kLargeTile)
        m_picture->setBaseSize(0, 0);
    else
        m_picture->setBaseSize(28, 28);
}

void zqclienthometoolbutton::setText(const QString &text)
{
    m_caption = text;
    m_captionLabel->setText(text);
}

void zqclienthometoolbutton::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, QStringLiteral(".zqclienthometoolbutton{border:%1px solid %3;border-radius:%2px;"
                                            "background:%4;}")
                                     .arg(s * m_borderWidth)
                                     .arg(s * m_borderRadius)
                                     .arg(m_colors[0], m_colors[1]) +
                                 QStringLiteral(".zqclienthometoolbutton:hover{background:%1;}").arg(m_colors[2]));
}

void zqclienthometoolbutton::setScale(double s)
{
    if (!kitIsZero(baseHeight())) {
        setFixedHeight(int(baseHeight() * s));
        if (!kitIsZero(baseWidth()))
            setFixedWidth(int(baseWidth() * s));
    }
    m_picture->setScale(s);
    m_captionLabel->setScale(s);
    if (m_arrow)
        m_arrow->setScale(s);
    m_layout->setContentsMargins(qRound(m_margins.left() * s), qRound(m_margins.top() * s),
                                 qRound(m_margins.right() * s), qRound(m_margins.bottom() * s));
    m_layout->setSpacing(int(m_spacing * s));
    updateStyleSheet(s);
}

void zqclienthometoolbutton::resizeEvent(QResizeEvent *event)
{
    if (m_kind == kLargeTile) {
        const int side = width() * 72 / 144;
        m_picture->setFixedSize(side, side);
    }
    QFrame::resizeEvent(event);
}

void zqclienthometoolbutton::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->pos()))
        emit mouseClicked(m_id, m_caption);
    QFrame::mouseReleaseEvent(event);
}
