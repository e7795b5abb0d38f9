#pragma once

#include "zqclientbaseframe.h"

#include <QMap>
#include <QPoint>
#include <QVariant>

class QActionGroup;
class QButtonGroup;
class QHBoxLayout;
class QMimeData;
class ZQClientBaseAction;
class zqclientbaselabel;
class zqclientbasemenu;
class zqclientsvgpushbtn;
class zqclienttoolbutton;
class zqtitlebartabbtn;

// The strip at the top of every window: icon and caption, the page tabs with their add and overflow
// buttons, and the session and window buttons. It lays its tabs out itself, reorders them by dragging,
// reports a tab dragged out, accepts tabs dropped from any window of this process and moves the window.
class TitleBar : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent = nullptr);

    void addTab(int index, const QString &normalIcon, const QString &checkedIcon, const QString &text,
                const QVariant &page);
    void removeTab(int index, bool animate);
    QVariant tabData(int index) const;
    QString tabIcon(int index, bool checked) const;
    QString tabText(int index) const;
    QString tabTextOfPage(QWidget *page) const;
    int tabCount() const { return m_tabs.size(); }
    int currentIndex() const { return m_currentIndex; }
    int visibleTabCount() const { return m_visibleCount; }
    zqtitlebartabbtn *tabButton(int index) const { return m_tabs.value(index); }
    void setCurrentIndex(int index);
    void setCurrentPage(const QVariant &page);
    void setFirstTabFixed(bool fixed) { m_firstTabFixed = fixed; }
    bool isFirstTabFixed() const { return m_firstTabFixed; }
    void hideSessionEntries();
    void setDragFormat(const QString &format) { m_dragFormat = format; }
    QString dragFormat() const { return m_dragFormat; }
    void setTitleIcon(const QString &path);
    void setTitleText(const QString &text);
    void refreshUserName();
    void setNormalLook();
    void setMaximisedLook();
    bool isMaximisedLook() const { return m_maximisedLook; }
    bool isCloudLoggedIn() const { return m_cloudLoggedIn; }
    // The drop index for a drag hovering at x (bar coordinates).
    int dropIndexAt(int x) const;
    int tabIndexAt(int x) const;
    bool moveTab(int from, int to);
    // Applies the login mode's entries (cloud mode: no current user, mode switch, add or cloud button).
    void applyLoginMode();
    ZQClientBaseAction *sizeAction() const { return m_action1280; }
    zqclientbasemenu *userMenu() const { return m_userMenu; }
    zqclientbasemenu *overflowMenu() const { return m_overflowMenu; }
    zqclientsvgpushbtn *overflowButton() const { return m_btnOverflow; }
    zqclientsvgpushbtn *addButton() const { return m_btnAdd; }

    void setScale(double scale) override;

    static constexpr int kBaseHeight = 40;
    static constexpr int kTabMinWidth = 150;
    static constexpr int kHomeTabMinWidth = 60;
    static constexpr int kTabTop = 4;
    static constexpr int kTabMargin = 8;

signals:
    void minRequest();
    void closeRequest();
    void showMinRequest();
    void showMaxRequest();
    void moveWindowRequest(QPoint offset);
    void currentChanged(int index);
    void tabCloseRequested(int index);
    void tabLeave(int index);
    void dragIn(int index, const QMimeData *data);
    void pressWindowRequest();
    void lockApp();
    void show1280800();
    void SendUpgradePopSig();

public slots:
    void switchUser();
    void RestoreAlarm();
    void openlock();
    // Re-lays the tabs after a resize or a scale change.
    void relayTabs();

private slots:
    void popupMenu();
    void addPreviewWnd();
    void menuClicked();
    void moveTabRespose(QPoint globalPos);
    void presseTabRespose(QPoint globalPos);
    void removeTabRespose();
    void btnTextChanged();
    void switchUserMenu();
    void openAbout();
    void logout();
    void buttonPressedSlot();
    void setCloudStatus(bool loggedIn);
    void onCloudLoginClicked();
    void switchMode();
    void switchCloudAccount();
    void showCurCloudAccount();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildForm();
    void updateVisibleTabs();
    void layoutTabs(bool animate);
    void lineStates();
    void relayout();
    bool acceptsDrag(const QDropEvent *event) const;
    void updateAddButton();
    double scale() const;

    int m_currentIndex = -1;
    int m_visibleCount = 0;
    int m_tabGap = 0;
    int m_dropIndex = 0;
    bool m_windowDragPressed = false;
    QPoint m_lastGlobalPos;
    QPoint m_lastTabDragPos;
    bool m_firstTabFixed = true;
    bool m_tabsMovable = true;
    bool m_tabsClosable = true;
    bool m_cloudLoggedIn = false;
    bool m_maximisedLook = false;
    QString m_dragFormat;
    QList<zqtitlebartabbtn *> m_tabs;
    QMap<zqtitlebartabbtn *, QWidget *> m_pages;
    QButtonGroup *m_buttonGroup = nullptr;

    QHBoxLayout *m_MainLayout = nullptr;
    zqclientbaseframe *m_LeftFrame = nullptr;
    zqclientbaselabel *m_LabIcon = nullptr;
    zqclientbaselabel *m_LabTitle = nullptr;
    zqclientbaseframe *m_MidFrame = nullptr;
    zqclientbaseframe *m_RightFrame = nullptr;
    zqclienttoolbutton *m_BtnLoginCloud = nullptr;
    zqclientsvgpushbtn *m_BtnDownLoad = nullptr;
    zqclientsvgpushbtn *m_BtnSwitchUser = nullptr;
    zqclientsvgpushbtn *m_BtnMin = nullptr;
    zqclientsvgpushbtn *m_BtnRestore = nullptr;
    zqclientsvgpushbtn *m_BtnMax = nullptr;
    zqclientsvgpushbtn *m_BtnClose = nullptr;
    zqclientsvgpushbtn *m_btnOverflow = nullptr;
    zqclientsvgpushbtn *m_btnAdd = nullptr;
    zqclientbasemenu *m_overflowMenu = nullptr;
    zqclientbasemenu *m_sizeMenu = nullptr;
    zqclientbasemenu *m_userMenu = nullptr;
    zqclientbasemenu *m_cloudMenu = nullptr;
    QActionGroup *m_sizeGroup = nullptr;
    ZQClientBaseAction *m_action1280 = nullptr;
    ZQClientBaseAction *m_actLock = nullptr;
    ZQClientBaseAction *m_actAbout = nullptr;
    ZQClientBaseAction *m_actUser = nullptr;
    ZQClientBaseAction *m_actLogout = nullptr;
    ZQClientBaseAction *m_actMode = nullptr;
    ZQClientBaseAction *m_actCloudAccount = nullptr;
    ZQClientBaseAction *m_actCloudSwitch = nullptr;
};
