#pragma once

#include "widget_dialogbase.h"

#include <QPoint>

class IUserCredentialVerifier;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;

// The strip a locked window shows in its title bar's place; the logged-in session's password unlocks.
class Widget_Account_Lock : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kPasswordText = 174;
    static constexpr int kUnlockText = 2166;
    static constexpr int kWrongPasswordText = 853;
    static constexpr int kButtonMargin = 8;

    explicit Widget_Account_Lock(QWidget *parent = nullptr);

    // Checks the password of a client that is not logged in with a local account (cloud account, single
    // device); set by the code of that login. Without one such a client cannot be unlocked.
    static void setSessionVerifier(const IUserCredentialVerifier *verifier);

    void clearPassword();
    // Detached windows show only the picture: the main window's strip is the one that unlocks.
    void hidePasswordInput();

signals:
    void UnlockApp();
    void moveWindowRequest(QPoint offset);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void login();

private:
    static bool passwordMatches(const QString &typed);

    zqclientbaselabel *m_pLabPic = nullptr;
    zqclientbaselabel *label_2 = nullptr;
    zqclientpasswordlineedit *m_pEdtPassword = nullptr;
    zqclienticonpushbtn *m_pBtnLogin = nullptr;
    bool m_dragging = false;
    QPoint m_lastGlobalPos;
};
