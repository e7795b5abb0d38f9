#include "csingleapp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QWidget>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const int kConnectWaitMs = 500;

// A socket is ours only when the process behind it runs as this user.
bool peerIsSameUser(const QLocalSocket &socket)
{
    struct ucred cred{};
    socklen_t len = sizeof cred;
    const int fd = int(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

} // namespace

QString CSingleApp::serverName()
{
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString name = QStringLiteral("%1.%2").arg(file).arg(::getuid());
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

CSingleApp::CSingleApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    const QString name = serverName();
    {
        QLocalSocket socket;
        socket.connectToServer(name, QIODevice::ReadWrite);
        if (socket.waitForConnected(kConnectWaitMs) && peerIsSameUser(socket))
            m_bRunning = true;
    }
    if (!m_bRunning) {
        m_pLocalServer = new QLocalServer(this);
        m_pLocalServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_pLocalServer, &QLocalServer::newConnection, this, &CSingleApp::newLocalSocketConnection);
        if (!m_pLocalServer->listen(name) && m_pLocalServer->serverError() == QAbstractSocket::AddressInUseError) {
            // Left behind by a crashed instance.
            QLocalServer::removeServer(name);
            m_pLocalServer->listen(name);
        }
    }
    m_pMainWindow = nullptr;
}

CSingleApp::~CSingleApp()
{
    delete m_pLocalServer;
    m_pLocalServer = nullptr;
}

void CSingleApp::newLocalSocketConnection()
{
    QLocalSocket *socket = m_pLocalServer->nextPendingConnection();
    const bool ours = socket && peerIsSameUser(*socket);
    delete socket;
    if (!ours || !m_pMainWindow)
        return;
    QRect desktop;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    m_pMainWindow->move((desktop.width() - m_pMainWindow->width()) / 2,
                        (desktop.height() - m_pMainWindow->height()) / 2);
    m_pMainWindow->activateWindow();
    m_pMainWindow->showNormal();
}

bool MyFilter::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}
