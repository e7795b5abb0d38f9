#include "zqdiagnostics.h"

#include "zqcrash.h"
#include "zqtracesink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

// All on until start-up reads "debug.ini".
std::atomic<bool> g_debug{true};
std::atomic<bool> g_info{true};
std::atomic<bool> g_warning{true};

QString exeBaseName()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(exe).completeBaseName();
}

} // namespace

void installMessageHandler() { qInstallMessageHandler(messageHandler); }

void setLogLevels(bool debug, bool info, bool warning)
{
    g_debug = debug;
    g_info = info;
    zqTraceSink::setEnabled(info);
    g_warning = warning;
}

QByteArray formatLogMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QString message = QString::fromLocal8Bit(text.toLocal8Bit());
    const QString file = QString::fromLocal8Bit(context.file ? context.file : "");
    const QString function = QString::fromLocal8Bit(context.function ? context.function : "");
    QString out;
    switch (type) {
    case QtDebugMsg:
        if (g_debug)
            out = QStringLiteral("\033[0m Debug:[%1] %2 (%3:%4, %5)\033[0m\n")
                      .arg(stamp, message, file, QString::number(context.line), function);
        break;
    case QtInfoMsg:
        if (g_info)
            out = QStringLiteral("\033[31m Info:[%1] %2 (%3:%4, %5)\033[0m\n")
                      .arg(stamp, message, file, QString::number(context.line), function);
        break;
    case QtWarningMsg:
        if (g_warning)
            out = QStringLiteral("\033[33m Warning:[%1] %2\033[0m\n").arg(stamp, message);
        break;
    case QtCriticalMsg:
        out = QStringLiteral("Critical:[%1] %2\n").arg(stamp, message);
        break;
    case QtFatalMsg:
        out = QStringLiteral("Fatal:[%1] %2\n").arg(stamp, message);
        break;
    }
    return out.toLocal8Bit();
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QByteArray line = formatLogMessage(type, context, text);
    if (!line.isEmpty()) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
}

MiniDumper::MiniDumper(bool reportFailures)
    : m_reportFailures(reportFailures)
{
    const QString dir = reportDir();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!zqosInstallCrashHandler(QFile::encodeName(dir).constData(), exeBaseName().toLocal8Bit().constData())
        && m_reportFailures)
        std::fputs("-----------MiniDumper-----------\ncannot install the crash handler\n", stderr);
}

MiniDumper::~MiniDumper() = default;

QString MiniDumper::reportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + exeBaseName()
           + QStringLiteral("/crash");
}

void MiniDumper::setDumpEnabled(bool enabled) { zqosSetCrashReportEnabled(enabled); }
