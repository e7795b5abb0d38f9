#pragma once

#include "iwidgetbase.h"
#include "zqkitcommon.h"

#include <QDoubleSpinBox>

// The kit's decimal input.
class zqclientbasedoublespinbox : public QDoubleSpinBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasedoublespinbox(QWidget *parent = nullptr);

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    QMargins m_baseMargins{5, 0, 5, 0};
    KitSpinStyle m_style;
};
