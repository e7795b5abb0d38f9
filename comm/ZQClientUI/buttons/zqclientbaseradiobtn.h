#pragma once

#include "iwidgetbase.h"

#include <QRadioButton>

// The kit radio button: theme indicator pictures, kit font and scaling, and a label elided to its space.
class zqclientbaseradiobtn : public QRadioButton, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaseradiobtn(QWidget *parent = nullptr);

    // Full picture paths; an empty path or a side of 0 keeps the present one.
    void setIndicatorImages(const QString &unchecked, const QString &checked, int side);
    QFont getBaseFont() const { return m_baseFont; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_baseFont;
    QString m_textColor;
    QString m_uncheckedImage;
    QString m_checkedImage;
    double m_indicatorSide = 20;
};
