#pragma once

#include "iwidgetbase.h"

#include <QDialog>
#include <QMargins>
#include <functional>

class QPropertyAnimation;
class QScreen;
class QTimer;
class QVBoxLayout;
class zqDialogBaseTitleBar;
class zqclientbaselabel;
class zqclientbasewidget;
class zqclienticonpushbtn;
class zqfacepicwidget;

// The one application-wide message pop-up: slides up at the bottom right of the main window's screen,
// shows a message for some seconds, fades during its last second and closes itself. Types 1 to 5 carry
// the path of a file the client has just written.
class zqclientmsgpopup : public QDialog, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    static zqclientmsgpopup *getInstance();
    ~zqclientmsgpopup() override;

    // flag (success or failure) and value are not shown; seconds 0 or 1 keep it until closed.
    void showMessage(const QString &text, bool flag = false, int type = 0, int value = 0, quint8 seconds = 6);
    void setMessage(const QString &text, int type, bool flag, quint8 seconds);
    // The label's text: the message itself or the caption of a file message.
    QString text() const;
    QString message() const { return m_message; }
    int messageType() const { return m_type; }
    quint8 displaySeconds() const { return m_seconds; }
    quint8 tickCount() const { return m_ticks; }
    double currentScale() const { return m_scale; }
    zqDialogBaseTitleBar *titleBar() const { return m_titleBar; }
    zqclienticonpushbtn *openFileButton() const { return m_btnOpenFile; }
    zqfacepicwidget *pictureTile() const { return m_labImg; }
    zqclientbaselabel *textLabel() const { return m_labText; }
    QTimer *autoCloseTimer() const { return m_timer; }
    QPropertyAnimation *fadeAnimation() const { return m_fade; }

    // Where the main window's local player takes a file; without one, playing does nothing.
    static void setLocalPlayer(std::function<void(const QString &)> player);
    // Only a file message for an existing regular file may be shown in the file manager.
    static bool canShowInFolder(int type, const QString &path);
    // The screen the pop-up shows on and its place there, for a window of the given size and scale.
    static QScreen *targetScreen();
    static QRect placement(const QRect &availableGeometry, const QSize &size, double scale);

    void setScale(double scale) override;

    static constexpr int kTitleText = 1268;
    static constexpr int kFileTitleText = 3357;
    static constexpr int kOpenFileText = 3046;

public slots:
    void show();
    bool close();
    void OpenFolder();
    void OpenPlayWidget();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    zqclientmsgpopup();
    void onTick();
    void stopTimers();
    void showPicture(const QString &path);

    int m_type = 0;
    quint8 m_ticks = 0;
    quint8 m_seconds = 6;
    QTimer *m_timer = nullptr;
    QString m_message;
    QPropertyAnimation *m_slide = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QMargins m_shadowMargins{8, 8, 0, 0};
    double m_radius = 8;
    QString m_contentBackground;
    QString m_titleBackground;
    bool m_shadow = true;
    double m_scale = 0.1;

    QVBoxLayout *m_shadowLayout = nullptr;
    zqDialogBaseTitleBar *m_titleBar = nullptr;
    zqclientbasewidget *m_dialogWidget = nullptr;
    QVBoxLayout *m_dialogLayout = nullptr;
    zqfacepicwidget *m_labImg = nullptr;
    zqclientbaselabel *m_labText = nullptr;
    zqclienticonpushbtn *m_btnOpenFile = nullptr;
};
