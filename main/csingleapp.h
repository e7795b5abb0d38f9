#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>

class QLocalServer;

// The application object; at construction it finds out whether this user already runs the client.
class CSingleApp : public QApplication
{
    Q_OBJECT
public:
    CSingleApp(int &argc, char **argv);
    ~CSingleApp() override;

    // The local socket name: per user, in the user's private runtime folder when there is one.
    static QString serverName();

    bool m_bRunning = false;
    QWidget *m_pMainWindow = nullptr;

private slots:
    void newLocalSocketConnection();

private:
    QLocalServer *m_pLocalServer = nullptr;
};

// Native event filter; nothing of X11 or Wayland needs to be swallowed.
class MyFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};
