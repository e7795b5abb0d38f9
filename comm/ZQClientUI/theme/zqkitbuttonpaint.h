#pragma once

// Painting shared by the kit check box and radio button: indicator, icon and a label elided to its space.
#include <QStyle>

class QAbstractButton;
class QStyleOptionButton;

void kitPaintIndicatorButton(QAbstractButton *button, const QStyleOptionButton &option, QStyle::SubElement indicator,
                             QStyle::SubElement contents, QStyle::PrimitiveElement primitive);
