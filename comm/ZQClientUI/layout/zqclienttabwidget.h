#pragma once

#include "iwidgetbase.h"

#include <QTabWidget>

class ZQClientTabBar;

// The themed tab widget of the pages: text tabs with a coloured underline under the selected one.
class zqclienttabwidget : public QTabWidget, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclienttabwidget(QWidget *parent = nullptr);

    void setTabWidth(double width);
    void setSelectedColor(const QColor &color);
    ZQClientTabBar *clientTabBar() const { return m_tabBar; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    QString m_selectedColor;
    ZQClientTabBar *m_tabBar = nullptr;
};
