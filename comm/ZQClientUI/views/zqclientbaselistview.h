#pragma once

#include "iwidgetbase.h"

#include <QListView>

// Themed list over a page's model, with kit scroll bars and per-pixel scrolling.
class zqclientbaselistview : public QListView, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaselistview(QWidget *parent = nullptr);

    void setBackgroundColor(const QColor &color) { m_background = color.name(QColor::HexArgb); }
    void setHoverColor(const QColor &color) { m_hoverBackground = color.name(QColor::HexArgb); }
    void setItemHeight(double height) { m_itemHeight = height; }
    void setBorderWidth(int width) { m_borderWidth = width; }
    void setItemPaddingLeft(int padding) { m_paddingLeft = padding; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    double m_itemHeight = 20;
    QString m_background;
    QString m_text;
    QString m_hoverBackground;
    QString m_hoverText;
    int m_borderRadius = 0;
    int m_borderWidth = 0;
    int m_paddingLeft = 0;
    QString m_borderColor;
};
