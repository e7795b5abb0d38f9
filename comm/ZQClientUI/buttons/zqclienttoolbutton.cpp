#include "zqclienttoolbutton.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"

#include <QtMath>

zqclienttoolbutton::zqclienttoolbutton(QWidget *parent)
    : QToolButton(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    const QString text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_textColors = QStringList{text, text, text, ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT_DISABLE)};
    m_backgrounds = QStringList{ColorManager::getColorName(ColorManager::CN_TOOLBTN_BACKGROUND_NORMAL),
                                ColorManager::getColorName(ColorManager::CN_TOOLBTN_BACKGROUND_HOVER),
                                ColorManager::getColorName(ColorManager::CN_TOOLBTN_BACKGROUND_HOVER),
                                ColorManager::getColorName(ColorManager::CN_TOOLBTN_BACKGROUND_DISABLE)};
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

zqclienttoolbutton::~zqclienttoolbutton() { delete m_pixmap; }

void zqclienttoolbutton::setDefaultColors()
{
    m_backgrounds = QStringList{ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND),
                                ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK),
                                ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK),
                                ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE)};
    const QString text = ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT);
    m_textColors = QStringList{text, text, text, ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_DISABLE)};
    setBaseHeight(28);
    m_borderRadius = 4;
    m_baseFont.setPixelSize(14);
    m_baseFont.setFamily(IFontConfig::getInstance()->getFontFamily(QFont::Medium));
    m_iconButtonLook = true;
}

void zqclienttoolbutton::setBackgroundColors(const QColor &normal, const QColor &hover, const QColor &pressed,
                                             const QColor &disabled)
{
    const QColor h = hover.isValid() ? hover : normal;
    const QColor p = pressed.isValid() ? pressed : h;
    m_backgrounds = QStringList{normal.name(QColor::HexArgb), h.name(QColor::HexArgb), p.name(QColor::HexArgb),
                                disabled.isValid()
                                    ? disabled.name(QColor::HexArgb)
                                    : ColorManager::getColorName(ColorManager::CN_TOOLBTN_BACKGROUND_DISABLE)};
}

void zqclienttoolbutton::setPadding(double normal, double pressed)
{
    m_padding[0] = normal;
    m_padding[1] = pressed;
}

void zqclienttoolbutton::setMargin(double normal, double pressed)
{
    m_margin[0] = normal;
    m_margin[1] = pressed;
}

void zqclienttoolbutton::updateStyleSheet(double s)
{
    QStringList bg = m_backgrounds;
    QStringList tx = m_textColors;
    if (!icon().isNull() && m_iconButtonLook) {
        const QString check = ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_CHECK_V2);
        bg = QStringList{ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_V2), check, check,
                         ColorManager::getColorName(ColorManager::CN_ICONBTN_BACKGROUND_DISABLE_V2)};
        const QString textCheck = ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_CHECK_V2);
        tx = QStringList{ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_V2), textCheck, textCheck,
                         ColorManager::getColorName(ColorManager::CN_ICONBTN_TEXT_DISABLE_V2)};
    }
    QString sheet = QStringLiteral("QToolButton{background-color: %1;color:%2;border:%3px solid %7;border-radius: "
                                   "%4px;padding: %5px;margin: %6px;}")
                        .arg(bg[0], tx[0], QString::number(s * m_borderWidth, 'g', 6),
                             QString::number(s * m_borderRadius, 'g', 6),
                             QString::number(int(std::floor(s * m_padding[0]))),
                             QString::number(int(std::floor(s * m_margin[0]))), m_borderColor);
    sheet += QStringLiteral("QToolButton:hover{background-color:%1;color:%2;}").arg(bg[1], tx[1]);
    sheet += QStringLiteral("QToolButton:pressed{background-color:%1;color: %2;padding: %3px;margin: %4px;}")
                 .arg(bg[2], tx[2], QString::number(int(std::floor(s * m_padding[1]))),
                      QString::number(int(std::floor(s * m_margin[1]))));
    sheet += QStringLiteral("QToolButton:disabled{border: 0px;background-color: %1;color: %2;}").arg(bg[3], tx[3]);
    kitApplyStyleSheet(this, sheet);
}

void zqclienttoolbutton::setIcon(const QString &path)
{
    if (path.endsWith(QLatin1String(".svg"))) {
        QToolButton::setIcon(QIcon(path));
        delete m_pixmap;
        m_pixmap = nullptr;
        return;
    }
    if (!m_pixmap)
        m_pixmap = new QPixmap(path);
    m_pixmap->load(path);
    m_iconBaseSize = m_pixmap->size();
    const QSize size = scaleSize(m_iconBaseSize, m_scale);
    setIconSize(size);
    QToolButton::setIcon(m_pixmap->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void zqclienttoolbutton::setScale(double s)
{
    m_scale = s;
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    const QSize size = scaleSize(m_iconBaseSize, s);
    setIconSize(size);
    if (m_pixmap)
        QToolButton::setIcon(m_pixmap->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    updateStyleSheet(s);
}
