#include "zqclientbaseheaderview.h"

#include "ifontconfig.h"

ZQClientBaseHeaderView::ZQClientBaseHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_baseFont.setFamily(IFontConfig::getInstance()->getFontFamily(QFont::Medium));
}

void ZQClientBaseHeaderView::setScale(double s)
{
    m_scale = s;
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    setMinimumSectionSize(int(s * 20));
}

QRect ZQClientBaseHeaderView::sectionIconRect(int logicalIndex, double iconSide) const
{
    const double d = iconSide * m_scale;
    return QRect(int(sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex) - d), int((height() - d) * 0.5),
                 int(d), int(d));
}
