#pragma once

#include "iwidgetbase.h"

#include <QPushButton>

// The themed push button: text and/or theme icon, colours per state, radii, padding and border, all in
// one generated style sheet. By default it looks like the client's primary button.
class zqclienticonpushbtn : public QPushButton, public IWidgetBase, public IStyleSheetBase, public IiconBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    zqclienticonpushbtn(const QString &text, QWidget *parent = nullptr);
    explicit zqclienticonpushbtn(QWidget *parent = nullptr);

    void setIcon(const QString &path) override;
    virtual void setIconWithSize(const QString &path, const QSize &baseSize);
    void setTextColors(const QColor &normal, const QColor &disabled, const QColor &checked);
    void setBackgroundColors(const QColor &normal, const QColor &hover, const QColor &disabled, const QColor &checked);
    void setBackgroundColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setBoxMetrics(double radius, double padding, double pressedMargin, double borderWidth);
    void setCornerRadius(double topLeft, double topRight, double bottomRight, double bottomLeft);
    void setBaseFont(const QFont &font) { m_baseFont = font; }
    QFont getBaseFont() const { return m_baseFont; }
    void adjustWidthToText(int margin);
    QString iconPath() const { return m_iconPath; }
    double currentScale() const { return m_scale; }
    void refreshStyleSheet() { updateStyleSheet(m_scale); }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    void init();

    bool m_customBackgrounds = false;
    QSize m_iconBaseSize{16, 16};
    QString m_iconPath;
    QFont m_baseFont;
    QStringList m_colors;   // text normal, disabled, checked; background normal, hover, checked, disabled; border
    QList<double> m_metrics{4, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1, -1};
    double m_scale = 0;
};
