#include "zqsplashscreen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

zqsplashscreen::zqsplashscreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    auto *name = new QLabel(QCoreApplication::applicationName(), this);
    name->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    resize(480, 270);
}

void zqsplashscreen::finish(QWidget *mainWindow)
{
    Q_UNUSED(mainWindow)
    hide();
}
