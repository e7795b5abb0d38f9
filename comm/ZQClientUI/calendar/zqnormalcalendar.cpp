#include "zqnormalcalendar.h"

zqnormalcalendar::zqnormalcalendar(const QDate &selected, QWidget *parent)
    : zqbasecalendar(selected, parent)
{
    initWeekLabels();
    initConnections();
    updateDays(m_shownMonth, true);
}

zqnormalcalendar::zqnormalcalendar(QWidget *parent)
    : zqnormalcalendar(QDate::currentDate(), parent)
{
}

void zqnormalcalendar::monthRange(QDate &first, QDate &last) const
{
    first = m_shownMonth;
    last = QDate(m_shownMonth.year(), m_shownMonth.month(), m_shownMonth.daysInMonth());
}

void zqnormalcalendar::initWeekLabels()
{
    QStringList days{QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
                     QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su")};
    for (int i = 0; i < m_firstDayOfWeek - 1; ++i)
        days.append(days.takeFirst());
    setWeekLabelTexts(days);
}

void zqnormalcalendar::initConnections() { connectCommon(false); }
