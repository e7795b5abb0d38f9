#include "sspushbutton.h"

#include <QEvent>
#include <QPixmap>

SSPushButton::SSPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

QStringList SSPushButton::borderSlices(const QSize &sprite, int stripLayout, int frameSize)
{
    const int w = sprite.width(), h = sprite.height(), s = frameSize;
    int count = 1;
    if (s > 0 && (stripLayout == 1 || stripLayout == 2))
        count = h / s;
    else if (s > 0 && (stripLayout == 3 || stripLayout == 4))
        count = w / s;
    QStringList slices;
    for (int i = 0; i < count; ++i) {
        int top = 0, right = 0, bottom = 0, left = 0;
        switch (stripLayout) {
        case 1:
            top = s * i;
            bottom = h - s * (i + 1);
            break;
        case 2:
            top = h - s * (i + 1);
            bottom = s * i;
            break;
        case 3:
            left = s * i;
            right = w - s * (i + 1);
            break;
        case 4:
            right = s * i;
            left = w - s * (i + 1);
            break;
        default:
            break;
        }
        slices << QStringLiteral("%1 %2 %3 %4").arg(top).arg(right).arg(bottom).arg(left);
    }
    return slices;
}

void SSPushButton::setBorderImageStyle(const QString &spritePath, int stripLayout, int frameSize, int styleKind, int firstSlice)
{
    const QPixmap sprite(spritePath);
    m_normal = spritePath;
    const QStringList slices = borderSlices(sprite.size(), stripLayout, frameSize);
    auto slice = [&](int k) { return slices.value(k); };
    auto rule = [&](const char *templ, int k) { return QString::fromLatin1(templ).arg(spritePath, slice(k)); };
    const char *normal = "QPushButton{border-image:url(%1) %2;}";
    const char *hover = "QPushButton:hover{border-image:url(%1) %2;}";
    const char *pressed = "QPushButton:pressed{border-image:url(%1) %2; padding: 1px; margin: 1px;}";
    const char *disabled = "QPushButton:disabled{border-image:url(%1) %2;}";
    const int k = firstSlice;
    switch (styleKind) {
    case 0:
        setStyleSheet(rule(normal, k));
        break;
    case 1:
        setStyleSheet(rule(hover, k));
        break;
    case 2:
        setStyleSheet(rule(pressed, k));
        break;
    case 3:
        setStyleSheet(rule(normal, k) + rule(hover, k + 1));
        break;
    case 4:
        setStyleSheet(rule(normal, k) + rule(hover, k + 1) + rule(pressed, k + 2));
        break;
    case 5:
        setStyleSheet(rule(normal, k) + rule(hover, k + 1) + rule(disabled, k + 2));
        break;
    case 6:
        setStyleSheet(rule(normal, k) + rule(hover, k + 1) + rule(pressed, k + 2) + rule(disabled, k + 3));
        break;
    default:
        break;
    }
}

bool SSPushButton::eventFilter(QObject *watched, QEvent *event)
{
    const bool enabled = isEnabled();
    if (event->type() == QEvent::HoverEnter && enabled && !isChecked()) {
        if (!m_hover.isEmpty())
            setIcon(QIcon(m_hover));
    } else if (event->type() == QEvent::HoverLeave && enabled && !isChecked()) {
        if (!m_normal.isEmpty())
            setIcon(QIcon(m_normal));
    } else if (enabled && ((isChecked() && !m_checkedShown) || event->type() == QEvent::MouseButtonPress)) {
        if (!m_checkedImage.isEmpty())
            setIcon(QIcon(m_checkedImage));
        else if (!m_hover.isEmpty())
            setIcon(QIcon(m_hover));
        m_checkedShown = true;
    } else if (isCheckable() && !isChecked() && m_checkedShown) {
        setIcon(QIcon(m_normal));
        m_checkedShown = false;
    }
    return QObject::eventFilter(watched, event);
}
