#pragma once

#include "iwidgetbase.h"
#include "zqkitcommon.h"

#include <QTimeEdit>

// The kit's time of day input, "hh:mm" unless the display format is changed.
class zqclientbasetimeedit : public QTimeEdit, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasetimeedit(QWidget *parent = nullptr);

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    QMargins m_baseMargins{5, 0, 5, 0};
    KitSpinStyle m_style;
};
