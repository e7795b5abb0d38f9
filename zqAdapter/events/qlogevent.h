#pragma once

#include <QEvent>

#include <memory>
#include <vector>

class QObject;

// A row of a log search; each log table derives its own record.
class zqlogbaseclass
{
public:
    virtual ~zqlogbaseclass();
};

// The answer of every log-table search, posted to the object that asked. The event keeps the records until
// the receiver takes them, so an answer whose receiver is gone before delivery frees them with itself.
class QlogEvent : public QEvent
{
public:
    static constexpr int kType = 1040;
    using Records = std::vector<std::unique_ptr<zqlogbaseclass>>;

    QlogEvent(Records records, QObject *receiver);
    ~QlogEvent() override;
    QlogEvent(const QlogEvent &) = delete;
    QlogEvent &operator=(const QlogEvent &) = delete;

    QObject *receiver() const { return m_receiver; }
    int count() const { return int(m_records.size()); }
    // The records in search order; the event is empty afterwards.
    Records takeRecords();

private:
    Records m_records;
    QObject *m_receiver;
};
