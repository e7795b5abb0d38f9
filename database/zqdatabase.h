#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// One open SQLite connection, used only on its worker thread.
class zqdatabase
{
public:
    zqdatabase() = default;
    ~zqdatabase();
    zqdatabase(const zqdatabase &) = delete;
    zqdatabase &operator=(const zqdatabase &) = delete;

    void setUser(const QString &user, const QString &password);
    bool open(const QString &connectionName, const QString &filePath, bool createKey);
    void close();
    bool isOpen() const;
    QSqlDatabase getDatabase() const;

private:
    QString m_user;
    QString m_password;
    QString m_connectionName;
};

// A job run on a connection's worker thread; an empty job asks the worker to finish its batch.
typedef std::function<void(zqdatabase *)> sqlCallback;
