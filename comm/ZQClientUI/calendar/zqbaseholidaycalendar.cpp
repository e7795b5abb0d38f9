#include "zqbaseholidaycalendar.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclienttoolbutton.h"
#include "zqholidaycalendarbutton.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kSundayText = 1214; // 1214 Sunday .. 1220 Saturday
constexpr int kMonthNameFirstText = 509;
} // namespace

zqbaseholidaycalendar::zqbaseholidaycalendar(const QDate &current, QWidget *parent)
    : zqclientbaseframe(parent)
    , m_current(current)
    , m_lower(2000, 1, 1)
    , m_upper(2050, 12, 31)
{
    for (int i = 0; i < 12; ++i)
        m_monthNames << getLangText(kMonthNameFirstText + i);
    buildForm();
}

void zqbaseholidaycalendar::buildForm()
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_CALENDAR_BACKGROUND));
    setBorderRadius(6);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    auto arrow = [this](const char *name, const char *icon) {
        auto *b = new zqclienttoolbutton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(getPngPath(QLatin1String(icon)));
        b->setBaseSize(20, 20);
        b->setBaseIconSize(QSize(20, 20));
        return b;
    };
    auto label = [this](const char *name) {
        auto *l = new zqclientbaselabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_monthLeft = arrow("toolButton_monL", "playback/lastMonth");
    m_labelMonth = label("label_mon");
    m_monthRight = arrow("toolButton_monR", "playback/nextMonth");
    m_yearLeft = arrow("toolButton_yearL", "playback/lastYear");
    m_labelYear = label("label_year");
    m_yearRight = arrow("toolButton_yearR", "playback/nextYear");
    title->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(m_monthLeft), static_cast<QWidget *>(m_labelMonth),
                       static_cast<QWidget *>(m_monthRight), static_cast<QWidget *>(m_yearLeft),
                       static_cast<QWidget *>(m_labelYear), static_cast<QWidget *>(m_yearRight)})
        title->addWidget(w);
    title->addStretch();
    column->addLayout(title);

    m_grid = new QGridLayout;
    m_grid->setSpacing(2);
    const QColor weekText = ColorManager::getColor(ColorManager::CN_HOLIDAY_CALENDAR_WEEK_LAB_TEXT);
    for (int c = 0; c < 7; ++c) {
        auto *week = label(c == 0 ? "label7" : QStringLiteral("label%1").arg(c).toLatin1().constData());
        week->setTextColor(weekText);
        week->setText(getLangText(kSundayText + c));
        m_grid->addWidget(week, 0, c);
        m_weekLabels << week;
    }
    for (int i = 0; i < kDayCells; ++i) {
        auto *cell = new zqHolidayCalendarButton(i, this);
        m_grid->addWidget(cell, 1 + i / 7, i % 7);
        m_cells << cell;
    }
    column->addLayout(m_grid, 1);
    setStyleSheet(QString());
    const QString text = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    const QString other = ColorManager::getColorName(ColorManager::CN_CALENDAR_CALBTN_TEXT_PREV_OR_NEXT);
    const QString selectedText = ColorManager::getColorName(ColorManager::CN_CALENDAR_CALBTN_TEXT_SELECT);
    const QString selected = ColorManager::getColorName(ColorManager::CN_CALENDAR_CALBTN_BACKGROUND_SELECT);
    const QString weekend = ColorManager::getColorName(ColorManager::CN_THEME);
    for (zqHolidayCalendarButton *cell : qAsConst(m_cells))
        cell->setStatusRules(QStringLiteral("zqHolidayCalendarButton{color: %1;}"
                                           "zqHolidayCalendarButton[status=\"1\"]{color: %2;}"
                                           "zqHolidayCalendarButton[status=\"2\"]{color: %3;background-color: %4;}"
                                           "zqHolidayCalendarButton[status=\"3\"]{color: %5;}")
                                .arg(text, weekend, selectedText, selected, other));
}

zqclientbaselabel *zqbaseholidaycalendar::weekLabel(int column) const { return m_weekLabels.value(column); }
QString zqbaseholidaycalendar::monthText() const { return m_labelMonth->getText(); }
QString zqbaseholidaycalendar::yearText() const { return m_labelYear->getText(); }

void zqbaseholidaycalendar::setDateLimits(const QDate &lower, const QDate &upper)
{
    m_lower = lower;
    m_upper = upper;
}

void zqbaseholidaycalendar::setHolidays(const QList<zqHoliday> &holidays)
{
    m_holidays = holidays;
    updateDays();
}

QString zqbaseholidaycalendar::getHolidayName(const QDate &date) const
{
    for (const zqHoliday &h : m_holidays) {
        QDate start = h.start;
        if (!start.isValid() || h.days <= 0)
            continue;
        if (h.repeatYearly && date.year() >= start.year()) {
            start = QDate(date.year(), start.month(), start.day());
            if (!start.isValid())
                continue; // 29 February in a common year
        }
        if (date >= start && date <= start.addDays(h.days - 1))
            return h.name;
    }
    return QString();
}

void zqbaseholidaycalendar::currentDateChanged()
{
    auto *cell = qobject_cast<zqHolidayCalendarButton *>(sender());
    if (!cell)
        return;
    const QDate date = cell->date();
    if (!date.isValid() || date < m_lower || date > m_upper)
        return;
    m_current = date;
    updateDays();
}

bool zqbaseholidaycalendar::moveTo(const QDate &candidate, bool forward)
{
    if (!candidate.isValid())
        return false;
    if (forward && m_upper.isValid() && candidate > m_upper)
        return false;
    if (!forward && m_lower.isValid() && candidate < m_lower)
        return false;
    m_current = candidate;
    updateDays();
    return true;
}

void zqbaseholidaycalendar::ToPrevMonth() { moveTo(m_current.addMonths(-1), false); }
void zqbaseholidaycalendar::ToNextMonth() { moveTo(m_current.addMonths(1), true); }
void zqbaseholidaycalendar::ToPrevYear() { moveTo(m_current.addYears(-1), false); }
void zqbaseholidaycalendar::ToNextYear() { moveTo(m_current.addYears(1), true); }

// The Gregorian layout; the week starts on the calendar's first day.
void zqbaseholidaycalendar::updateDays()
{
    if (!m_current.isValid())
        return;
    m_labelYear->setText(QString::number(m_current.year()));
    m_labelMonth->setText(m_monthNames.value(m_current.month() - 1));
    const QDate first(m_current.year(), m_current.month(), 1);
    const int lead = (first.dayOfWeek() - m_firstDayOfWeek % 7 + 7) % 7;
    const QDate start = first.addDays(-lead);
    for (int i = 0; i < kDayCells; ++i) {
        zqHolidayCalendarButton *cell = m_cells.at(i);
        const QDate d = start.addDays(i);
        cell->setDate(d);
        cell->clearHolidayName();
        int status = d.dayOfWeek() >= 6 ? 1 : 0;
        if (d.month() != first.month())
            status = 3;
        else if (d == m_current)
            status = 2;
        cell->setStatus(status);
        if (status != 3)
            cell->setHolidayName(getHolidayName(d));
    }
    emit dateChanged(m_current);
}
