#include "zqclientbaselabel.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

zqclientbaselabel::zqclientbaselabel(QWidget *parent)
    : QLabel(parent)
{
    init();
}

zqclientbaselabel::zqclientbaselabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    init();
}

void zqclientbaselabel::init()
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_textColor = ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT);
}

zqclientbaselabel::~zqclientbaselabel() { delete m_pixmap; }

void zqclientbaselabel::setFontWeight(int weight) { m_baseFont.setFamily(IFontConfig::getInstance()->getFontFamily(weight)); }

void zqclientbaselabel::refreshFont()
{
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * m_scale));
    setFont(f);
}

void zqclientbaselabel::updateStyleSheet(double s)
{
    const QString sheet = QStringLiteral("QLabel{background: %1;border-radius:%2px;padding: %3px;}")
                              .arg(m_background.name(QColor::HexArgb))
                              .arg(s * m_metrics[0])
                              .arg(s * m_metrics[1]) +
                          QStringLiteral("QLabel::enabled{color: %1;}").arg(m_textColor.name(QColor::HexArgb)) +
                          QStringLiteral("QLabel::disabled{color: %1;}")
                              .arg(ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT_DISABLE));
    kitApplyStyleSheet(this, sheet);
}

void zqclientbaselabel::setScale(double s)
{
    if (kitIsZero(s))
        return;
    m_scale = s;
    refreshFont();
    if (!kitIsZero(m_baseMaxWidth))
        m_scaledMaxWidth = m_baseMaxWidth * s;
    if (!kitIsZero(baseHeight())) {
        setFixedHeight(int(baseHeight() * s));
        if (!kitIsZero(baseWidth()))
            setFixedWidth(int(baseWidth() * s));
    }
    updateStyleSheet(s);
}

void zqclientbaselabel::setText(const QString &text)
{
    m_fullText = text;
    QLabel::setText(text);
    if (!wordWrap() && m_elide && !text.isEmpty() && !m_notShown)
        QMetaObject::invokeMethod(this, [this] { updateElidedText(); }, Qt::QueuedConnection);
}

void zqclientbaselabel::setElideText(bool on, Qt::TextElideMode mode, double maxWidth)
{
    m_elide = on;
    m_elideMode = mode;
    m_baseMaxWidth = maxWidth;
    if (on) {
        QSizePolicy policy = sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        setSizePolicy(policy);
    }
}

void zqclientbaselabel::updateElidedText()
{
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_fullText);
    const int limit = kitIsZero(m_baseMaxWidth) ? width() : int(m_scaledMaxWidth);
    if (textWidth > limit) {
        QLabel::setText(metrics.elidedText(m_fullText, m_elideMode, limit, 0));
        setToolTip(m_fullText);
    } else {
        QLabel::setText(m_fullText);
        setToolTip(QString());
    }
}

void zqclientbaselabel::setImage(const QString &path, const QRect &viewBox)
{
    if (path.isEmpty()) {
        delete m_pixmap;
        m_pixmap = nullptr;
        delete m_svg;
        m_svg = nullptr;
        setBaseSize(0, 0);
    } else if (path.contains(QLatin1String(".svg"))) {
        if (!m_svg)
            m_svg = new QSvgRenderer(this);
        if (m_svg->load(path)) {
            if (viewBox.isValid()) {
                m_svg->setViewBox(viewBox);
                setBaseSize(viewBox.width(), viewBox.height());
            } else {
                setBaseSize(m_svg->viewBoxF().width(), m_svg->viewBoxF().height());
            }
        }
    } else {
        if (!m_pixmap)
            m_pixmap = new QPixmap;
        if (m_pixmap->load(path)) {
            if (viewBox.isValid()) {
                *m_pixmap = m_pixmap->copy(viewBox);
                setBaseSize(viewBox.width(), viewBox.height());
            } else {
                setBaseSize(m_pixmap->width(), m_pixmap->height());
            }
        }
    }
    m_imagePath = path;
    update();
}

void zqclientbaselabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_svg && m_svg->isValid()) {
        QPainter painter(this);
        m_svg->render(&painter, rect());
    } else if (m_pixmap && !m_pixmap->isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), *m_pixmap);
    }
}

void zqclientbaselabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!wordWrap() && m_elide && !m_fullText.isEmpty())
        updateElidedText();
}

void zqclientbaselabel::showEvent(QShowEvent *event)
{
    m_notShown = false;
    QLabel::showEvent(event);
}
