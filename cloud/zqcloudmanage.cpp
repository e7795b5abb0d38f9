#include "zqcloudmanage.h"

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

void zqcloudmanage::shutdownCloud()
{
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
