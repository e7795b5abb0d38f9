#include "zqemailmanager.h"

#include "databasewrap.h"
#include "zqcredentials.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QPointer>
#include <QSqlQuery>

#include <atomic>

namespace {

const char *const kBase = "base";
const QString kCreate = QStringLiteral(
    "CREATE TABLE EMailTable(ID INTEGER,Switch INTEGER,Encryption INTEGER,Port INTEGER,Server TEXT,UserName TEXT,"
    "Password TEXT,Sender TEXT,Receiver1 TEXT,Receiver2 TEXT,Receiver3 TEXT,Interval INTEGER);");
const QString kInsert = QStringLiteral("INSERT INTO EMailTable VALUES(1,0,0,25,'','','','','','','',0);");
const QString kSelect = QStringLiteral("SELECT * FROM EMailTable LIMIT 1;");
const QString kUpdate = QStringLiteral(
    "UPDATE EMailTable SET Switch = ?, Encryption = ?, Port = ?, Server = ?, UserName = ?, Password = ?, "
    "Sender = ?, Receiver1 = ?, Receiver2 = ?, Receiver3 = ?, Interval = ?");
constexpr int kReceivers = 3;

std::atomic<bool> g_enabled{false};
QMutex g_instanceMutex;
zqemailmanager *g_instance = nullptr;

bool ensureTable(zqdatabase *db)
{
    if (db->tableExists(QStringLiteral("EMailTable")))
        return true;
    return db->exec(kCreate) && db->exec(kInsert);
}

} // namespace

void zqemailmanager::setEnabled(bool enabled) { g_enabled = enabled; }

bool zqemailmanager::isEnabled() { return g_enabled; }

zqemailmanager *zqemailmanager::instance()
{
    if (!g_enabled)
        return nullptr;
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance)
        g_instance = new zqemailmanager;
    return g_instance;
}

void zqemailmanager::release()
{
    QMutexLocker lock(&g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

zqemailmanager::zqemailmanager() { loadConfig(); }

int zqemailmanager::intervalMs() const
{
    return m_settings.interval < kReceivers ? kIntervalMs[m_settings.interval] : kIntervalMs[0];
}

void zqemailmanager::loadConfig()
{
    DataBaseWrap *base = DataBaseWrap::getDataBase(QLatin1String(kBase));
    if (!base) {
        m_loaded = true;
        return;
    }
    QPointer<zqemailmanager> self(this);
    base->postSql([self](zqdatabase *db) {
        MailInfo info;
        bool found = false;
        if (db && ensureTable(db) && db->exec(kSelect) && db->getQuery().next()) {
            const QSqlQuery &q = db->getQuery();
            info.switchOn = q.value(1).toInt() == 1;
            info.encryption = quint8(q.value(2).toUInt());
            info.port = quint16(q.value(3).toUInt());
            info.server = q.value(4).toString();
            info.userName = q.value(5).toString();
            const QString stored = q.value(6).toString();
            info.password = stored.isEmpty() ? QString() : decodeDeviceText(stored);
            info.sender = q.value(7).toString();
            for (int i = 0; i < kReceivers; ++i)
                info.receivers << q.value(8 + i).toString();
            info.interval = quint8(q.value(11).toUInt());
            found = true;
        }
        QMetaObject::invokeMethod(qApp, [self, info, found] {
            if (!self)
                return;
            if (found)
                self->m_settings = info;
            self->m_loaded = true;
            emit self->GetDataFromDBOver();
        }, Qt::QueuedConnection);
    });
}

bool zqemailmanager::saveConfig(const MailInfo &info)
{
    DataBaseWrap *base = DataBaseWrap::getDataBase(QLatin1String(kBase));
    if (!base)
        return false;
    QString stored;
    if (!info.password.isEmpty()) {
        if (!zqCredentials::fitsStoredField(info.password)) {
            qWarning() << "zqemailmanager::saveConfig: the account password is too long to be stored";
            return false;
        }
        stored = encodeDeviceText(info.password);
        if (stored.isEmpty()) {
            qWarning() << "zqemailmanager::saveConfig: the account password could not be protected";
            return false;
        }
    }
    QVariantList values{int(info.switchOn), int(info.encryption), int(info.port), info.server, info.userName,
                        stored, info.sender};
    for (int i = 0; i < kReceivers; ++i)
        values << info.receivers.value(i);
    values << int(info.interval);
    bool written = false;
    const bool ran = base->sendSql([&written, &values](zqdatabase *db) {
        written = db && ensureTable(db) && db->exec(kUpdate, values);
    });
    if (!ran || !written) {
        qWarning() << "zqemailmanager::saveConfig: the e-mail settings were not written";
        return false;
    }
    m_settings = info;
    while (m_settings.receivers.size() > kReceivers)
        m_settings.receivers.removeLast();
    return true;
}
