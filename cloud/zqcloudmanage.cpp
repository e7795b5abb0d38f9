#include "zqcloudmanage.h"

#include "zqtracesink.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
QString &logDir()
{
    static QString dir;
    return dir;
}
} // namespace

void setCloudLogDirectory(const QString &dir) { logDir() = dir; }
QString cloudLogDirectory() { return logDir(); }

zqcloudmanage *zqcloudmanage::getInstance()
{
    static zqcloudmanage session;
    return &session;
}

zqcloudmanage::zqcloudmanage() = default;

bool zqcloudmanage::Init(const QDate &day)
{
    const QString dir = cloudLogDirectory();
    if (dir.isEmpty()) {
        zqTraceSink::clear();
        return false;
    }
    const QString path = QDir(dir).filePath(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".Glog"));
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "a+");
    zqTraceSink::set(file);
    return file != nullptr;
}

void zqcloudmanage::shutdownCloud()
{
    zqTraceSink::clear();
    m_loggedIn = false;
    m_email.clear();
    m_name.clear();
}

void zqcloudmanage::LogoutCloud(bool emitLogout)
{
    if (!m_loggedIn)
        return;
    m_loggedIn = false;
    m_email.clear();
    m_name.clear();
    emit sendcloudloginstatussig(false);
    if (emitLogout)
        emit sendcloudlogoutsig();
}
