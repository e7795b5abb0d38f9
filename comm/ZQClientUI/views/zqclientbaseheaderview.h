#pragma once

#include "iwidgetbase.h"

#include <QHeaderView>

// Base of the client's header views: kit Medium font and minimum section size that follow the scale.
class ZQClientBaseHeaderView : public QHeaderView, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    ZQClientBaseHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Square of side iconSide (96-dpi) at the right end of a section, centred vertically.
    QRect sectionIconRect(int logicalIndex, double iconSide) const;
    double scale() const { return m_scale; }

    void setScale(double scale) override;

protected:
    double m_scale = 1.0;
    QFont m_baseFont;
};
