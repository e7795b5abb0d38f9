#pragma once

#include "tnright.h"
#include "zqclientmsgpopup.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqrighttable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

// Driving the account and rights pages through their real widgets over a real "base".
namespace zqAccountsTest {

// Once per program: the encrypted "base" is slow to open.
inline bool openDatabases(const QString &dir)
{
    qRegisterMetaType<ResultType>("ResultType");
    zqDbTestInit();
    return zqOpenFreshDatabases(dir);
}

// No accounts, no channel rights, no groups but the built-in one.
inline bool clearAccountTables()
{
    const QString base = QStringLiteral("base");
    return zqExec(base, QStringLiteral("DELETE FROM TUser")) && zqExec(base, QStringLiteral("DELETE FROM TChannelRight"))
        && zqExec(base, QStringLiteral("DELETE FROM TRight WHERE ID <> 1"));
}

// A rights group stored in TRight; its ID.
inline qint64 addGroup(const QString &name, quint64 bits = 0)
{
    TNRight group;
    group.name = name;
    group.right = bits;
    zqrighttable().addRight(group);
    return group.id;
}

template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline void type(QObject *parent, const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(parent, name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The pop-up keeps its last message; a marker stands for none.
inline QString noPopup() { return QStringLiteral("(no message)"); }

inline QString popupText()
{
    const QString message = zqclientmsgpopup::getInstance()->message();
    return message == noPopup() ? QString() : message;
}

inline void clearPopup()
{
    zqclientmsgpopup::getInstance()->showMessage(noPopup(), false, 0, 0, 0);
    zqclientmsgpopup::getInstance()->close();
}

// Runs fn on the content of the next dialog that shows one of that class (inside its exec).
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

} // namespace zqAccountsTest
