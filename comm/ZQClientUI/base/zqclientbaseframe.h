#pragma once

#include "iwidgetbase.h"

#include <QFrame>
#include <QMap>

class QLayout;

// Themed QFrame base: background, border and radius from a generated style sheet, scaled layouts and an
// optional soft drop shadow that turns it into a frameless translucent pop-up.
class zqclientbaseframe : public QFrame, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaseframe(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setBorderRadius(int radius);
    void setBorderWidth(int width);
    void refreshStyleSheet();

    void setShadow();
    bool hasShadow() const { return m_shadow; }
    int shadowWidth() const;
    void adjustSizeToContents();
    void setLayoutSpacing(int spacing, int verticalSpacing);
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The frame rule of updateStyleSheet, for subclasses that add rules of their own.
    QString frameStyleSheet(double scale) const;

private:
    bool m_shadow = false;
    QList<int> m_metrics{0, 0};                                   // border width, border radius
    QStringList m_colors{QStringLiteral("#00000000"), QStringLiteral("#00000000")}; // border, background
    QMap<QLayout *, LayoutMetrics> m_layoutRecords;
    double m_scale = 0;
};
