#include "zqdatetimeedit.h"

#include "zqcalendar.h"
#include "zqclienticonpushbtn.h"
#include "zqclientbasetimeedit.h"
#include "zqdatetimeeditpopup.h"
#include "zqdateformat.h"
#include "zqthemepath.h"

#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QSignalBlocker>

zqdatetimeedit::zqdatetimeedit(QWidget *parent)
    : zqclientbaselineedit(parent)
{
    setBaseWidth(0);
    setReadOnly(true);
    m_date = QDate::currentDate();
    m_dateTime = QDateTime::currentDateTime();
    m_time = QTime(0, 0, 0);
    QLineEdit::setText(formatDateLocale(m_date, QStringLiteral("yyyy-MM-dd")));
    setToolTip(zqclientbaselineedit::text());

    m_button = new zqclienticonpushbtn(this);
    m_button->setIcon(getSvgPath(QStringLiteral("common/datetime-drop-down")));
    m_button->setBackgroundColor(QColor(0, 0, 0, 0));
    m_button->setCursor(Qt::PointingHandCursor);
    setTextMargins(10, 0, int(m_button->baseWidth() + 4), 0);
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_button);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 4, 0);

    m_popup = new zqDateTimeEditPopup;
    connect(m_popup, SIGNAL(currentDateTimeChanged(QDateTime)), this, SLOT(currentDateTimeChanged(QDateTime)));
    connect(m_popup, &zqDateTimeEditPopup::monthChanged, this, &zqdatetimeedit::monthChanged);
    connect(m_button, &QPushButton::clicked, this, &zqdatetimeedit::popupShow);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { setToolTip(text); });
}

zqdatetimeedit::~zqdatetimeedit() { delete m_popup; }

void zqdatetimeedit::setDateTime(const QDateTime &value)
{
    m_dateTime = value;
    m_time = value.time();
    m_date = value.date();
    QLineEdit::setText(formatDateTimeLocale(value, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void zqdatetimeedit::setDate(const QDate &date)
{
    m_date = date;
    m_dateTime = QDateTime(date, m_dateTime.time(), Qt::LocalTime);
    QLineEdit::setText(formatDateLocale(date, QStringLiteral("yyyy-MM-dd")));
}

void zqdatetimeedit::setDateOnly(bool on)
{
    m_dateOnly = on;
    if (!on)
        return;
    m_popup->setDateOnly(true);
    QLineEdit::setText(formatDateLocale(QDate::currentDate(), QStringLiteral("yyyy-MM-dd")));
}

void zqdatetimeedit::markDay(const QDate &day) { m_popup->calendar()->markDay(day); }
void zqdatetimeedit::unmarkDay(const QDate &day) { m_popup->calendar()->unmarkDay(day); }
void zqdatetimeedit::clearDayMarks() { m_popup->calendar()->clearDayMarks(); }
bool zqdatetimeedit::isSelectedDateMarked() const { return m_popup->calendar()->isSelectedDateMarked(); }
zqcalendar *zqdatetimeedit::calendar() const { return m_popup->calendar(); }

void zqdatetimeedit::currentDateTimeChanged(const QDateTime &value)
{
    m_dateTime = value;
    m_date = value.date();
    m_time = value.time();
    if (m_dateOnly)
        QLineEdit::setText(formatDateLocale(m_date, QStringLiteral("yyyy-MM-dd")));
    else
        QLineEdit::setText(formatDateTimeLocale(value, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    emit dateChangeEvent(value);
}

void zqdatetimeedit::popupShow()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (m_popup->lastHidden().msecsTo(QDateTime::currentDateTime()) <= kReopenGuardMs)
        return;
    QPoint p = mapToGlobal(rect().topRight());
    const int w = m_popup->width();
    const int h = m_popup->height();
    const int d = m_popup->shadowWidth();
    if (p.y() > screen.height() / 2)
        p.setY(p.y() + height() - h + d);
    else
        p.setY(p.y() - d);
    if (p.x() + w > screen.width())
        p.setX(p.x() - w);
    m_popup->move(p);
    {
        // Opening only shows the field's value; it changes nothing to report.
        const QSignalBlocker blockTime(m_popup->timeEdit());
        const QSignalBlocker blockCalendar(m_popup->calendar());
        m_popup->timeEdit()->setTime(m_dateTime.time());
        m_popup->calendar()->setSelectedDate(m_dateTime.date());
    }
    m_popup->show();
    emit monthChanged(m_popup->calendar()->shownMonth());
}

void zqdatetimeedit::setScale(double s)
{
    zqclientbaselineedit::setScale(s);
    if (QLayout *l = layout())
        l->setContentsMargins(0, 0, qRound(4 * s), 0);
    m_button->setScale(s);
    m_popup->setScale(s);
}
