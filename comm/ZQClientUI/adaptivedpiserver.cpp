#include "adaptivedpiserver.h"

#include <QApplication>
#include <QEvent>

adaptiveDpiServer *adaptiveDpiServer::instance()
{
    static adaptiveDpiServer *server = [] {
        auto *s = new adaptiveDpiServer;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, s, &QObject::deleteLater);
        return s;
    }();
    return server;
}

adaptiveDpiServer::adaptiveDpiServer() = default;

void adaptiveDpiServer::watchScreens()
{
    if (m_watching)
        return;
    m_watching = true;
    qApp->installEventFilter(this);
}

bool adaptiveDpiServer::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}
