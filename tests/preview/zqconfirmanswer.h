#pragma once

// Answers a confirmation box that a modal exec is about to show.

#include "widget_confirmbox.h"
#include "zqdialogbase.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>

// Answers the next confirmation with yes or cancel once it shows; counts the boxes it saw.
inline void zqAnswerNextConfirmation(bool yes, int *shown)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, yes, shown] {
        auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
        auto *box = dialog ? dialog->findChild<Widget_ConfirmBox *>() : nullptr;
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        ++*shown;
        QMetaObject::invokeMethod(box, yes ? "yesRequest" : "cancelRequest");
    });
    timer->start();
}
