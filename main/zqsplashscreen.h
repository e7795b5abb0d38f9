#pragma once

#include <QWidget>

// The start splash shown while the main window starts.
class zqsplashscreen : public QWidget
{
    Q_OBJECT
public:
    explicit zqsplashscreen(QWidget *parent = nullptr);
    void finish(QWidget *mainWindow);
};
