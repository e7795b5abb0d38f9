#include "zqdbtransaction.h"

#include "zqdatabase.h"

#include <QDebug>

namespace {
QString savepointName(int level) { return QStringLiteral("zq_level_%1").arg(level); }
} // namespace

zqdbtransaction::zqdbtransaction(zqdatabase *db)
    : m_db(db)
{
    if (!m_db)
        return;
    m_level = m_db->transactionDepth();
    const QString sql =
        m_level == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + savepointName(m_level);
    m_begun = m_db->exec(sql);
    if (!m_begun) {
        qDebug() << "zqdbtransaction: begin failed:" << m_db->lastError();
        return;
    }
    m_db->setTransactionDepth(m_level + 1);
}

zqdbtransaction::~zqdbtransaction() { commit(); }

bool zqdbtransaction::inOne(zqdatabase *db, const std::function<bool()> &work)
{
    if (!db)
        return false;
    zqdbtransaction transaction(db);
    if (!transaction.isBegun())
        return false;
    if (!work()) {
        transaction.rollback();
        return false;
    }
    return transaction.commit();
}

bool zqdbtransaction::commit()
{
    if (!m_begun || m_finished)
        return m_begun;
    m_finished = true;
    const bool ok =
        m_db->exec(m_level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepointName(m_level));
    if (ok) {
        m_db->setTransactionDepth(m_level);
        return true;
    }
    qDebug() << "zqdbtransaction: commit failed:" << m_db->lastError();
    // A transaction left open would swallow every later statement of the connection.
    m_finished = false;
    rollback();
    return false;
}

void zqdbtransaction::rollback()
{
    if (!m_begun || m_finished)
        return;
    m_finished = true;
    if (m_level == 0) {
        if (!m_db->exec(QStringLiteral("ROLLBACK")))
            qWarning() << "zqdbtransaction: rollback failed:" << m_db->lastError();
    } else {
        const QString name = savepointName(m_level);
        if (!m_db->exec(QStringLiteral("ROLLBACK TO ") + name) || !m_db->exec(QStringLiteral("RELEASE ") + name))
            qWarning() << "zqdbtransaction: rollback failed:" << m_db->lastError();
    }
    m_db->setTransactionDepth(m_level);
}
