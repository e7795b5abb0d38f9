#include "zqclienticonpushbtn.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"

#include <QFontMetricsF>
#include <QtMath>

zqclienticonpushbtn::zqclienticonpushbtn(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setBaseHeight(32);
    init();
}

zqclienticonpushbtn::zqclienticonpushbtn(QWidget *parent)
    : QPushButton(parent)
{
    setBaseHeight(28);
    init();
}

void zqclienticonpushbtn::init()
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_baseFont.setFamily(IFontConfig::getInstance()->getFontFamily(QFont::Medium));
    m_colors = QStringList{ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_DISABLE),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_CHECK),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE),
                           ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND)};
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

void zqclienticonpushbtn::setTextColors(const QColor &normal, const QColor &disabled, const QColor &checked)
{
    m_colors[0] = normal.name(QColor::HexArgb);
    m_colors[1] = disabled.name(QColor::HexArgb);
    m_colors[2] = checked.name(QColor::HexArgb);
}

void zqclienticonpushbtn::setBackgroundColors(const QColor &normal, const QColor &hover, const QColor &disabled,
                                              const QColor &checked)
{
    m_colors[3] = normal.name(QColor::HexArgb);
    m_colors[4] = hover.name(QColor::HexArgb);
    m_colors[6] = disabled.name(QColor::HexArgb);
    m_colors[5] = checked.name(QColor::HexArgb);
    m_customBackgrounds = true;
}

void zqclienticonpushbtn::setBackgroundColor(const QColor &color)
{
    setBackgroundColors(color, color, color, color);
    m_colors[7] = color.name(QColor::HexArgb);
    const bool transparent = color.red() == 0 && color.green() == 0 && color.blue() == 0 && color.alpha() == 0;
    m_colors[6] = transparent ? color.name(QColor::HexArgb)
                              : ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE);
}

void zqclienticonpushbtn::setBorderColor(const QColor &color) { m_colors[7] = color.name(QColor::HexArgb); }

void zqclienticonpushbtn::setBoxMetrics(double radius, double padding, double pressedMargin, double borderWidth)
{
    m_metrics[0] = radius;
    m_metrics[1] = padding;
    m_metrics[2] = pressedMargin;
    m_metrics[3] = borderWidth;
}

void zqclienticonpushbtn::setCornerRadius(double topLeft, double topRight, double bottomRight, double bottomLeft)
{
    m_metrics[4] = topLeft;
    m_metrics[5] = topRight;
    m_metrics[6] = bottomRight;
    m_metrics[7] = bottomLeft;
    m_metrics[0] = -1;
}

void zqclienticonpushbtn::adjustWidthToText(int margin)
{
    const QFontMetricsF metrics(m_baseFont);
    setBaseWidth(metrics.horizontalAdvance(text()) + 2 * (margin + m_metrics[1]));
}

void zqclienticonpushbtn::updateStyleSheet(double s)
{
    QStringList c = m_colors;
    if (!icon().isNull() && !m_customBackgrounds) {
        c[3] = ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_V2);
        c[4] = ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK_V2);
        c[5] = ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK_V2);
        c[6] = ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE_V2);
    }
    const QList<double> &m = m_metrics;
    const QString radius =
        m[0] < 0 ? QStringLiteral("border-top-left-radius: %1px;border-top-right-radius: %2px;"
                                  "border-bottom-right-radius: %3px;border-bottom-left-radius: %4px;")
                       .arg(s * m[4])
                       .arg(s * m[5])
                       .arg(s * m[6])
                       .arg(s * m[7])
                 : QStringLiteral("border-radius: %1px;").arg(s * m[0]);
    const QString border = m[3] < 0 ? QStringLiteral("border-top:%1px solid %2;border-left:%3px solid %4;"
                                                     "border-right:%5px solid %6;border-bottom:%7px solid %8;")
                                          .arg(s * m[8])
                                          .arg(c[7])
                                          .arg(s * m[9])
                                          .arg(c[7])
                                          .arg(s * m[10])
                                          .arg(c[7])
                                          .arg(s * m[11])
                                          .arg(c[7])
                                    : QStringLiteral("border:%1px solid %2;").arg(s * m[3]).arg(c[7]);
    const QString sheet =
        QStringLiteral("QPushButton{%1padding: %2px;color: %8;background-color: %4;%7}QPushButton:hover{outline: "
                       "none;color: %8;background-color: %5;}QPushButton:pressed{margin: %3px;}QPushButton:disabled{"
                       "background-color: %6;color: %9;}QPushButton:checked{background-color: %10;color: %11;}")
            .arg(radius, QString::number(int(std::floor(s * m[1]))), QString::number(int(std::floor(s * m[2]))), c[3],
                 c[4], c[6], border, c[0], c[1])
            .arg(c[5], c[2]);
    kitApplyStyleSheet(this, sheet);
}

void zqclienticonpushbtn::setScale(double s)
{
    m_scale = s;
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    if (!m_iconPath.isEmpty()) {
        const QSize size = scaleSize(m_iconBaseSize, s);
        setIconSize(size);
        if (m_iconPath.contains(QLatin1String(".svg")))
            QPushButton::setIcon(QIcon(m_iconPath));
        else
            QPushButton::setIcon(QPixmap(m_iconPath).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else {
        QFont f = m_baseFont;
        f.setPixelSize(int(m_baseFont.pixelSize() * s));
        setFont(f);
    }
    updateStyleSheet(s);
}

void zqclienticonpushbtn::setIcon(const QString &path)
{
    m_iconPath = path;
    if (path.isEmpty()) {
        QPushButton::setIcon(QIcon());
        return;
    }
    const QPixmap pixmap(path);
    setBaseSize(pixmap.width(), pixmap.height());
    m_iconBaseSize = pixmap.size();
    const QSize size = scaleSize(m_iconBaseSize, m_scale);
    setIconSize(size);
    if (path.contains(QLatin1String(".svg")))
        QPushButton::setIcon(QIcon(path));
    else
        QPushButton::setIcon(pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void zqclienticonpushbtn::setIconWithSize(const QString &path, const QSize &baseSize)
{
    m_iconPath = path;
    if (path.isEmpty())
        return;
    setBaseSize(baseSize.width(), baseSize.height());
    m_iconBaseSize = baseSize;
    const QSize size = scaleSize(baseSize, m_scale);
    setIconSize(size);
    if (path.contains(QLatin1String(".svg")))
        QPushButton::setIcon(QIcon(path));
    else
        QPushButton::setIcon(QPixmap(path).scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
}
