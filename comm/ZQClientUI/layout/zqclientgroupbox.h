#pragma once

#include "iwidgetbase.h"

#include <QGroupBox>
#include <QMap>

class QLayout;

// The themed group box: a thin rounded border, the title set into it and the kit's check pictures.
class zqclientgroupbox : public QGroupBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientgroupbox(QWidget *parent = nullptr);

    void setLayoutMargins(const QMargins &margins);
    void setLayoutSpacing(int spacing, int verticalSpacing);

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    QString m_textColour;
    QString m_borderColour;
    double m_radius = 4;
    double m_titleMargin = 8;
    double m_borderWidth = 1;
    double m_indicator = 20;
    QMap<QLayout *, LayoutMetrics> m_records;
};
