#include "zqkitmodal.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

void zqKitModalRun::run(QWidget *window)
{
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    m_loops.append(&loop);
    loop.exec(QEventLoop::DialogExec);
    m_loops.removeOne(&loop);
}

void zqKitModalRun::stopAll()
{
    for (QEventLoop *loop : qAsConst(m_loops))
        loop->exit();
}

QWidget *kitMainWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->inherits("MainWindow"))
            return w;
    }
    return nullptr;
}
