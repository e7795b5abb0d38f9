#include "perioddatetimepopup.h"

#include "zqcalendar.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
bool harlinEdition()
{
    const zqClientConfig *config = zqClientConfig::instance();
    return config && config->isCustomer(CUSTOMER_HARLIN);
}
} // namespace

periodDateTimePopup::periodDateTimePopup(QWidget *parent, bool withDate)
    : QFrame(parent)
    , m_withDate(withDate)
{
    m_startCaption = new QLabel(getLangText(kStartText), this);
    m_endCaption = new QLabel(getLangText(kEndText), this);
    m_calendar = new zqcalendar(this);
    m_start = new QTimeEdit(this);
    m_end = new QTimeEdit(this);
    m_start->setMinimumHeight(35);
    m_end->setMinimumHeight(35);
    m_layout = new QVBoxLayout(this);
    if (withDate)
        m_layout->addWidget(m_calendar);
    else
        m_calendar->hide();
    m_layout->addWidget(m_startCaption);
    m_layout->addWidget(m_start);
    m_layout->addWidget(m_endCaption);
    m_layout->addWidget(m_end);
    if (harlinEdition()) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        setStyleSheet(QStringLiteral("periodDateTimePopup{border: 0px;}"));
    }
    m_start->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_end->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_start->setTime(QTime(0, 0, 0));
    m_end->setTime(QTime(23, 59, 59));
    m_calendar->setSelectedDate(QDate::currentDate());
    setWindowFlag(Qt::Popup);
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, &periodDateTimePopup::onChanged);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, &periodDateTimePopup::onChanged);
    connect(m_calendar, &zqcalendar::dateChanged, this, &periodDateTimePopup::onChanged);
}

void periodDateTimePopup::onChanged()
{
    const QDate day = m_calendar->selectedDate();
    if (m_withDate)
        emit curDateTimeChange(QDateTime(day, m_start->time()), QDateTime(day, m_end->time()));
    else
        emit curTimeChange(m_start->time(), m_end->time());
}

void periodDateTimePopup::closeEvent(QCloseEvent *event)
{
    const QDate day = m_calendar->selectedDate();
    if (m_withDate)
        emit periodDateTimeClose(QDateTime(day, m_start->time()), QDateTime(day, m_end->time()));
    else
        emit periodTimeClose(m_start->time(), m_end->time());
    QFrame::closeEvent(event);
}
