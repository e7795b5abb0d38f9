#pragma once

#include "iwidgetbase.h"

#include <QMenu>

class ZQClientBaseAction;
class zqclientbaselabel;

// The kit pop-up menu: widget-action rows with icon, text and sub-menu arrow, a rounded background with
// a soft shadow, spacer rows above and below, a width fitted to the longest entry at the first show and
// sub-menus opened by its own hover logic.
class zqclientbasemenu : public QMenu, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasemenu(QWidget *parent = nullptr);

    ZQClientBaseAction *addAction(const QString &text);
    void addClientAction(QAction *action);
    ZQClientBaseAction *addSeparator();
    void clearActions();
    void setActionSpacing(int spacing);
    double currentScale() const { return m_scale; }
    zqclientbaselabel *topSpacer() const { return m_topSpacer; }
    zqclientbaselabel *bottomSpacer() const { return m_bottomSpacer; }

    static constexpr double kDefaultBaseWidth = 250;
    static constexpr int kWidthAllowance = 8;
    static constexpr int kTextAllowance = 72;

    void setScale(double scale) override;
    void setBaseWidth(double width) override;
    void updateStyleSheet(double scale) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void actionEvent(QActionEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_firstShowDone = false;
    zqclientbaselabel *m_topSpacer = nullptr;
    zqclientbaselabel *m_bottomSpacer = nullptr;
    double m_scale = 1.0;
};
