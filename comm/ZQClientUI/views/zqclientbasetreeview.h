#pragma once

#include "iwidgetbase.h"

#include <QTreeView>

// The themed tree from which the client's trees derive: kit scroll bars, per-pixel scrolling, branch and
// check pictures of the theme, item height and indentation that follow the scale.
class zqclientbasetreeview : public QTreeView, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasetreeview(QWidget *parent = nullptr);

    // Written into the style sheet as given, not scaled.
    void setBorderWidth(double width) { m_borderWidth = width; }
    void setBorderRadius(double radius) { m_borderRadius = radius; }
    void setItemHeight(double height) { m_itemHeight = height; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QFont m_baseFont;
    QSize m_baseIconSize{20, 20};
    double m_itemHeight = 35;
    double m_indentation = 12;
    QString m_background;
    QString m_text;
    QString m_hover;
    QString m_border;
    double m_borderWidth = 0;
    double m_borderRadius = 0;
};
