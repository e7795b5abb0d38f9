#pragma once

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>

// A database result handed to an object on another thread.
class QDataBaseEvent : public QEvent
{
public:
    QDataBaseEvent(int type, int operation, bool success, QObject *owner);
    QDataBaseEvent(int type, int operation, bool success, QObject *owner, const QList<qint64> &list);
    QDataBaseEvent(int type, int operation, bool success, const QString &text, QObject *owner);

    int operation() const { return m_operation; }
    bool success() const { return m_success; }
    QObject *owner() const { return m_owner; }
    QString text() const { return m_text; }
    QList<qint64> list() const { return m_list; }

private:
    int m_operation;
    bool m_success;
    QObject *m_owner;
    QString m_text;
    QList<qint64> m_list;
};

// Event numbers and operation codes of the table results.
namespace zqDbEvent {
constexpr int kDevices = 1030;
constexpr int kGroups = 1031;
constexpr int kChannels = 1032;
constexpr int kUpdate = 1;
constexpr int kDelete = 2;
constexpr int kQuery = 3;
constexpr int kAdd = 4;
} // namespace zqDbEvent

// Posts one QDataBaseEvent to the receiver; called inside jobs. A list wins over a text; a receiver that
// is gone by then gets nothing.
void postDataBaseEvent(int type, int operation, bool success, const QPointer<QObject> &receiver,
                       const char *text = nullptr, const QList<qint64> &list = QList<qint64>());
