#pragma once

#include "iwidgetbase.h"

#include <QListWidget>

// Themed list with its own items, optionally checkable or with item widgets.
class zqclientbaselistwidget : public QListWidget, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaselistwidget(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color) { m_background = color.name(QColor::HexArgb); }
    void setHoverColor(const QColor &color) { m_hoverBackground = color.name(QColor::HexArgb); }
    void setItemHeight(double height) { m_itemHeight = height; }
    void setItemPaddingLeft(int padding) { m_paddingLeft = padding; }
    void setBaseIconSize(const QSize &size) { m_baseIconSize = size; }
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    double m_itemHeight = 20;
    QString m_background;
    QString m_text;
    QString m_hoverBackground;
    QString m_hoverText;
    QString m_alternate;
    QSize m_baseIconSize{20, 20};
    int m_paddingLeft = 0;
    double m_scale = 0;
};
