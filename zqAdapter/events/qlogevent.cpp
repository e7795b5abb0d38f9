#include "qlogevent.h"

#include "zqeventtypes.h"

#include <utility>

static_assert(QlogEvent::kType == zqEventType::kLogRows, "one number for the log search answer");

zqlogbaseclass::~zqlogbaseclass() = default;

QlogEvent::QlogEvent(Records records, QObject *receiver)
    : QEvent(QEvent::Type(kType))
    , m_records(std::move(records))
    , m_receiver(receiver)
{
}

QlogEvent::~QlogEvent() = default;

QlogEvent::Records QlogEvent::takeRecords() { return std::exchange(m_records, Records()); }
