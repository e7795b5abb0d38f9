#pragma once

#include "iwidgetbase.h"

#include <QTabBar>

// The tab bar of zqclienttabwidget: tabs at least a minimum width wide, widened to their title measured at
// 16 px Medium, with themed scroll arrows.
class ZQClientTabBar : public QTabBar, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit ZQClientTabBar(QWidget *parent = nullptr);

    void setTabWidth(double width) { m_tabWidth = width; }
    double tabWidth() const { return m_tabWidth; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    QSize tabSizeHint(int index) const override;

private:
    QFont m_measureFont;
    double m_tabWidth = 200;
    double m_scale = 1.0;
};
