#pragma once

#include "zqclientbaseframe.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QTimer;
class zqclientbaselabel;
class zqclienticonpushbtn;

// One row of a kit menu: icon, text and sub-menu arrow, or a thin divider.
class ActionWidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    ActionWidget(const QString &text, const QString &icon, bool separator, QAction *action, QWidget *parent = nullptr);

    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }
    void setSubMenu(QMenu *menu);
    QMenu *subMenu() const { return m_subMenu; }
    QTimer *hoverTimer() const { return m_hoverTimer; }
    zqclientbaselabel *label() const { return m_label; }
    zqclienticonpushbtn *iconButton() const { return m_iconButton; }
    zqclienticonpushbtn *arrowButton() const { return m_arrowButton; }
    // Where a sub-menu of the given width opens: right of the row, or left of it when it would leave the screen.
    QPoint subMenuPosition(int menuWidth) const;

    static constexpr int kSubMenuDelayMs = 200;
    static constexpr int kHoverCheckMs = 100;

signals:
    void toggled(bool checked);
    void triggered(bool checked = true);

public slots:
    void OnHovered();
    void OnToggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

public:
    void updateStyleSheet(double scale) override;

private:
    void checkHover();

    QString m_iconName;
    QMenu *m_subMenu = nullptr;
    QTimer *m_hoverTimer = nullptr;
    QAction *m_action = nullptr;
    zqclienticonpushbtn *m_iconButton = nullptr;
    zqclientbaselabel *m_label = nullptr;
    zqclienticonpushbtn *m_arrowButton = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
