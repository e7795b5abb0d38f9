#include "zqkitbuttonpaint.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWindow>

void kitPaintIndicatorButton(QAbstractButton *button, const QStyleOptionButton &option, QStyle::SubElement indicator,
                             QStyle::SubElement contents, QStyle::PrimitiveElement primitive)
{
    QPainter painter(button);
    QStyle *style = button->style();
    QStyleOptionButton copy = option;
    copy.rect = style->subElementRect(indicator, &option, button);
    style->proxy()->drawPrimitive(primitive, &copy, &painter, button);

    copy.rect = style->subElementRect(contents, &option, button);
    int alignment = QStyle::visualAlignment(copy.direction, Qt::AlignLeft | Qt::AlignVCenter);
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, &copy, button))
        alignment |= Qt::TextHideMnemonic;
    QRect textRect = copy.rect;
    if (!option.icon.isNull()) {
        QWindow *window = button->window()->windowHandle();
        const QPixmap pix = option.icon.pixmap(window, option.iconSize,
                                               button->isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        style->proxy()->drawItemPixmap(&painter, copy.rect, alignment, pix);
        const int shift = pix.width() / int(pix.devicePixelRatio()) + 4;
        if (option.direction == Qt::RightToLeft)
            textRect.setRight(textRect.right() - shift);
        else
            textRect.setLeft(textRect.left() + shift);
    }
    if (!option.text.isEmpty()) {
        const QString elided = option.fontMetrics.elidedText(option.text, Qt::ElideRight, textRect.width());
        if (elided == option.text) {
            if (!button->toolTip().isEmpty())
                button->setToolTip(QString());
        } else if (button->toolTip() != option.text) {
            button->setToolTip(option.text);
        }
        style->proxy()->drawItemText(&painter, textRect, alignment | Qt::TextShowMnemonic, option.palette,
                                     button->isEnabled(), elided, QPalette::WindowText);
    }
}
