#include "zqclientsvgpushbtn.h"

#include "ifontconfig.h"
#include "zqkitcommon.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

zqclientsvgpushbtn::zqclientsvgpushbtn(QWidget *parent)
    : QPushButton(parent)
{
    setBaseSize(48, 48);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

zqclientsvgpushbtn::~zqclientsvgpushbtn() { delete m_pixmap; }

void zqclientsvgpushbtn::setIcon(const QString &path, const QString &text, int frameCount, int stripLayout)
{
    m_frameCount = frameCount;
    m_stripLayout = stripLayout;
    m_text = text;
    m_font = IFontConfig::getInstance()->getDefaultFont();
    bool loaded;
    if (path.contains(QLatin1String(".svg"))) {
        if (!m_svg)
            m_svg = new QSvgRenderer(this);
        loaded = m_svg->load(path);
        if (loaded)
            m_spriteRect = m_svg->viewBoxF();
    } else {
        if (!m_pixmap)
            m_pixmap = new QPixmap;
        loaded = m_pixmap->load(path);
        if (loaded)
            m_spriteRect = QRectF(m_pixmap->rect());
    }
    if (loaded && frameCount > 0) {
        if (stripLayout == 2 || stripLayout == 3) {
            m_frameWidth = m_spriteRect.width() / frameCount;
            m_frameHeight = m_spriteRect.height();
        } else {
            m_frameWidth = m_spriteRect.width();
            m_frameHeight = m_spriteRect.height() / frameCount;
        }
        m_state = (isCheckable() && isChecked()) ? Pressed : (isEnabled() ? Normal : Disabled);
        updateFrameRect();
    }
    setBaseSize(m_frameWidth, m_frameHeight);
}

void zqclientsvgpushbtn::setCheckable(bool on)
{
    if (on == isCheckable())
        return;
    QPushButton::setCheckable(on);
    if (on)
        connect(this, &QAbstractButton::toggled, this, &zqclientsvgpushbtn::updateCheckState);
    else
        disconnect(this, &QAbstractButton::toggled, this, &zqclientsvgpushbtn::updateCheckState);
}

void zqclientsvgpushbtn::setChecked(bool on)
{
    QPushButton::setChecked(on);
    updateCheckState();
}

void zqclientsvgpushbtn::updateCheckState()
{
    if (isCheckable() && isChecked())
        m_state = Pressed;
    else if (isEnabled())
        m_state = Normal;
    updateFrameRect();
}

void zqclientsvgpushbtn::updateFrameRect()
{
    int index = (m_state >= Normal && m_state <= Pressed) ? m_state : Disabled;
    if (index >= m_frameCount)
        index = m_frameCount - 1;
    const double w = m_frameWidth;
    const double h = m_frameHeight;
    const double W = m_spriteRect.width();
    const double H = m_spriteRect.height();
    switch (m_stripLayout) {
    case 2:
        m_frameRect = QRectF(index * w, 0, w, h);
        break;
    case 3:
        m_frameRect = QRectF(W - (index + 1) * w, 0, w, h);
        break;
    case 0:
        m_frameRect = QRectF(0, index * h, w, h);
        break;
    case 1:
        m_frameRect = QRectF(0, H - (index + 1) * h, w, h);
        break;
    default:
        break;
    }
    update();
}

QSize zqclientsvgpushbtn::sizeHint() const { return QSize(int(m_frameWidth), int(m_frameHeight)); }

void zqclientsvgpushbtn::setScale(double s)
{
    m_scale = s;
    if (!m_text.isEmpty()) {
        QFont f = m_font;
        f.setPixelSize(int(m_font.pixelSize() * s));
        setFont(f);
    }
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
}

void zqclientsvgpushbtn::enterEvent(QEvent *event)
{
    m_hovered = true;
    if (isCheckable() && isChecked()) {
        m_state = Pressed;
        updateFrameRect();
    } else if (isEnabled() && m_state != Pressed) {
        m_state = Hovered;
        updateFrameRect();
    }
    if (m_leaveTimer && !m_leaveTimer->isActive())
        m_leaveTimer->start();
    QPushButton::enterEvent(event);
}

void zqclientsvgpushbtn::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (isCheckable() && isChecked()) {
        m_state = Pressed;
        updateFrameRect();
    } else if (isEnabled()) {
        m_state = Normal;
        updateFrameRect();
    }
    if (m_leaveTimer)
        m_leaveTimer->stop();
    QPushButton::leaveEvent(event);
}

void zqclientsvgpushbtn::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled()) {
        m_state = Pressed;
        updateFrameRect();
    }
    QPushButton::mousePressEvent(event);
}

void zqclientsvgpushbtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (isCheckable() && isChecked()) {
        m_state = Pressed;
        updateFrameRect();
    } else if (isEnabled()) {
        m_state = m_hovered ? Hovered : Normal;
        updateFrameRect();
    }
    QPushButton::mouseReleaseEvent(event);
}

void zqclientsvgpushbtn::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && isEnabled())
        updateCheckState();
    QPushButton::changeEvent(event);
}

void zqclientsvgpushbtn::paintEvent(QPaintEvent *event)
{
    if (!isEnabled() && m_state != Disabled) {
        m_state = Disabled;
        updateFrameRect();
        return;
    }
    if (isEnabled() && m_state == Disabled) {
        m_state = Normal;
        updateFrameRect();
        return;
    }
    if (!m_svg && !m_pixmap && m_text.isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (m_svg && m_svg->isValid()) {
        m_svg->setViewBox(m_frameRect);
        m_svg->render(&painter, QRectF(rect()));
    } else if (m_pixmap && !m_pixmap->isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(0, 0, width(), height()), *m_pixmap, m_frameRect);
    }
    if (!m_text.isEmpty()) {
        painter.setPen(Qt::red);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }
}

void zqclientsvgpushbtn::startLeaveCheck()
{
    if (!m_leaveTimer) {
        m_leaveTimer = new QTimer(this);
        m_leaveTimer->setSingleShot(true);
        m_leaveTimer->setInterval(1000);
    }
    connect(m_leaveTimer, &QTimer::timeout, this, &zqclientsvgpushbtn::checkLeave, Qt::UniqueConnection);
}

void zqclientsvgpushbtn::checkLeave()
{
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(this, &leave);
    }
}
