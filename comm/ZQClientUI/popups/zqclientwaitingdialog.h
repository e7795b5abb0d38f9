#pragma once

#include "iwidgetbase.h"
#include "zqkitmodal.h"

#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QMovie;
class QTimer;
class zqclientbaselabel;
class zqclientbasewidget;
class zqclienttoolbutton;

// A busy box a page owns: loading animation, optional close button, optional darkening veil over a
// chosen widget, its own time-out, and signals that tell how the wait ended.
class ZQClientWaitingDialog : public QDialog, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    ZQClientWaitingDialog(QWidget *parent, QWidget *veilTarget, int timeoutSeconds, bool showCloseButton);
    ~ZQClientWaitingDialog() override;

    bool isRunning() const { return m_running; }
    QWidget *veil() const { return m_veil; }
    QTimer *timeoutTimer() const { return m_timer; }
    zqclienttoolbutton *closeButton() const { return m_closeBtn; }

    void setScale(double scale) override;

public slots:
    void StartWaiting();
    void StopWaiting();

signals:
    void CloseBtnStopSig();
    void TimeOutStopSig();
    void StopWaitingSig();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_running = false;
    double m_radius = 8;
    QTimer *m_timer = nullptr;
    bool m_hasTimeout = true;
    QMovie *m_movie = nullptr;
    zqclientbaselabel *m_gifLabel = nullptr;
    QPointer<QWidget> m_veil;
    QPointer<QWidget> m_veilTarget;
    zqclientbaselabel *m_emptyLabel = nullptr;
    zqclienttoolbutton *m_closeBtn = nullptr;
    zqclientbasewidget *m_gifWidget = nullptr;
    QHBoxLayout *m_btnLayout = nullptr;
    zqKitModalRun m_run;
};
