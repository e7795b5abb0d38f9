#pragma once

#include "iwidgetbase.h"

#include <QDialog>

class QMovie;
class zqclientbaselabel;

// The small rounded, dark, translucent box with a loading animation that zqwaitingdialog shows.
class WaitingDialog : public QDialog, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit WaitingDialog(QWidget *parent = nullptr);
    ~WaitingDialog() override;

    void startMovie();
    void stopMovie();
    bool movieStopped() const { return m_movieStopped; }
    QMovie *movie() const { return m_movie; }
    zqclientbaselabel *imageLabel() const { return m_image; }

    void setScale(double scale) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QMovie *m_movie = nullptr;
    bool m_movieStopped = true;
    zqclientbaselabel *m_image = nullptr;
};

// Shared by the busy boxes: the box's rounded shape and its fill.
void kitApplyRoundMask(QWidget *widget, double radius);
void kitPaintBusyBox(QWidget *widget);
