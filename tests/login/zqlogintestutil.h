#pragma once

// Helpers of the dialog tests of the login area: children by object name and nested dialogs.

#include "zqclientbaselabel.h"
#include "zqdialogbase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline QString labelText(QWidget *parent, const char *name)
{
    return child<zqclientbaselabel>(parent, name)->getText();
}

inline void click(QWidget *parent, const char *name) { child<QAbstractButton>(parent, name)->click(); }

// Replaces the field's text by typing.
inline void type(QObject *parent, const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(parent, name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Runs fn on the content of the dialog that is shown next (inside its exec).
template <typename Content> void whenShown(const std::function<void(Content *)> &fn)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<zqdialogbase *>(widget);
            Content *content = dialog && dialog->isVisible() ? dialog->findChild<Content *>() : nullptr;
            if (content) {
                timer->stop();
                timer->deleteLater();
                fn(content);
                return;
            }
        }
    });
    timer->start(20);
}
