#include "zqdoublecheckpross.h"

#include "zqclientconfig.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>

namespace {
const int kLocalP2pPort = 59529;
const int kStopWaitMs = 3000;
} // namespace

int getLocalP2pPort() { return kLocalP2pPort; }

void stopWebProxyHelper() {}

zqdoublecheckpross::zqdoublecheckpross() = default;

zqdoublecheckpross::~zqdoublecheckpross() { ExitCurP2pPross(); }

QString zqdoublecheckpross::helperProgram() { return getProgramDir() + QStringLiteral("/zqp2phelper"); }

void zqdoublecheckpross::StartPross()
{
    if (m_process)
        return;
    const QString program = helperProgram();
    if (!QFileInfo(program).isExecutable()) {
        qWarning() << "zqdoublecheckpross::StartPross: no P2P helper at" << program;
        return;
    }
    m_process = new QProcess;
    m_process->setProgram(program);
    m_process->setArguments({QStringLiteral("--port"), QString::number(kLocalP2pPort)});
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->start();
    if (!m_process->waitForStarted(kStopWaitMs)) {
        qWarning() << "zqdoublecheckpross::StartPross: helper did not start:" << m_process->errorString();
        delete m_process;
        m_process = nullptr;
    }
}

void zqdoublecheckpross::ExitCurP2pPross()
{
    if (!m_process)
        return;
    m_process->disconnect();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kStopWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopWaitMs);
        }
    }
    delete m_process;
    m_process = nullptr;
}

bool zqdoublecheckpross::isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }
