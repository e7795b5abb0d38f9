#pragma once

#include "iwidgetbase.h"

#include <QProgressBar>

// Rounded progress bar with theme track, chunk and text colours.
class zqclientbaseprogressbar : public QProgressBar, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaseprogressbar(QWidget *parent = nullptr);

    void setBorderRadius(int radius) { m_radius = radius; }
    void setColors(const QColor &background, const QColor &chunk);
    void setTextColor(const QColor &color) { m_textColor = color.name(QColor::HexArgb); }
    void setBaseFont(const QFont &font) { m_baseFont = font; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    int m_radius = 4;
    QString m_background;
    QString m_chunk;
    QString m_textColor;
    QFont m_baseFont;
};
