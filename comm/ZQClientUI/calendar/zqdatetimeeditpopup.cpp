#include "zqdatetimeeditpopup.h"

#include "colormanager.h"
#include "zqcalendar.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientbasetimeedit.h"
#include "zqdateformat.h"
#include "zqlanguagetable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kHalfHours = 48;
constexpr int kHalfHourSeconds = 1800;
} // namespace

zqDateTimeEditPopup::zqDateTimeEditPopup(QWidget *parent)
    : zqclientbaseframe(parent)
{
    m_calendar = new zqcalendar(this);
    m_caption = new zqclientbaselabel(getLangText(kCaptionText));
    m_caption->setBaseHeight(28);
    m_caption->hide();
    m_list = new zqclientbaselistwidget;
    m_list->setFocusPolicy(Qt::NoFocus);
    QTime t(0, 0, 0);
    for (int i = 0; i < kHalfHours; ++i) {
        m_list->addItem(formatTime(t, QStringLiteral("hh:mm:ss")));
        t = t.addSecs(kHalfHourSeconds);
    }
    connect(m_list, &QListWidget::currentItemChanged, this, &zqDateTimeEditPopup::currentItemChanged);
    m_timeEdit = new zqclientbasetimeedit;
    m_timeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_sidePanel = new zqclientbaseframe;
    m_sidePanel->setBaseWidth(100);
    auto *side = new QVBoxLayout(m_sidePanel);
    side->setContentsMargins(0, 8, 0, 8);
    side->setSpacing(0);
    side->addWidget(m_caption);
    side->addWidget(m_list);
    side->addWidget(m_timeEdit);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(m_calendar);
    row->addWidget(m_sidePanel);
    setShadow();
    if (auto *inner = qobject_cast<zqclientbaseframe *>(row->parentWidget()))
        inner->setBackgroundColor(ColorManager::getColor(ColorManager::CN_CALENDAR_BACKGROUND));
    m_lastHidden = QDateTime::currentDateTime();
    connect(m_calendar, &zqcalendar::monthChanged, this, &zqDateTimeEditPopup::monthChanged);
    connect(m_calendar, &zqcalendar::monthChanged, this, &zqDateTimeEditPopup::yesResponse);
    connect(m_calendar, &zqcalendar::dateChanged, this, &zqDateTimeEditPopup::yesResponse);
    connect(m_timeEdit, &QTimeEdit::timeChanged, this, &zqDateTimeEditPopup::yesResponse);
}

void zqDateTimeEditPopup::setDateOnly(bool on)
{
    m_dateOnly = on;
    if (on)
        m_sidePanel->hide();
}

QDateTime zqDateTimeEditPopup::compose(const QDate &date, bool withTime) const
{
    QString s = formatDate(date, QStringLiteral("yyyy-M-d"));
    if (!withTime)
        return QDateTime::fromString(s, QStringLiteral("yyyy-M-d"));
    s += QLatin1Char(' ') + formatTime(m_timeEdit->time(), QStringLiteral("hh:mm:ss"));
    return QDateTime::fromString(s, QStringLiteral("yyyy-M-d hh:mm:ss"));
}

void zqDateTimeEditPopup::yesResponse()
{
    const QList<QDate> dates = m_calendar->selectedDates();
    if (dates.isEmpty())
        return;
    emit currentDateTimeChanged(compose(dates.first(), !m_dateOnly));
}

void zqDateTimeEditPopup::currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    if (!current)
        return;
    {
        const QSignalBlocker block(m_timeEdit);
        m_timeEdit->setTime(QTime::fromString(current->text(), QStringLiteral("hh:mm:ss")));
    }
    const QList<QDate> dates = m_calendar->selectedDates();
    if (dates.isEmpty())
        return;
    emit currentDateTimeChanged(compose(dates.first(), true));
}

void zqDateTimeEditPopup::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}

void zqDateTimeEditPopup::hideEvent(QHideEvent *event)
{
    m_lastHidden = QDateTime::currentDateTime();
    zqclientbaseframe::hideEvent(event);
}
