#include "zqdateformat.h"

#include "zqclientconfig.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QLocale &usLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

bool persianInUse() { return isPersianLanguage(); }

} // namespace

bool isPersianLanguage()
{
    const zqClientConfig *config = zqClientConfig::instance();
    return config && readIntSetting(config->languageCurrent) == kLanguagePersian;
}

QString formatDateTime(const QDateTime &dateTime, const QString &format) { return usLocale().toString(dateTime, format); }
QString formatDate(const QDate &date, const QString &format) { return usLocale().toString(date, format); }

QString formatTime(const QTime &time, const QString &format)
{
    // An empty format would otherwise print nothing useful; the time in the locale's short form is.
    return format.isEmpty() ? usLocale().toString(time, QLocale::ShortFormat) : usLocale().toString(time, format);
}

QString formatDateTimeLocale(const QDateTime &dateTime, const QString &format)
{
    const QString text = formatDateTime(dateTime, format);
    return persianInUse() ? formatCalendarDateTime(text, format) : text;
}

QString formatDateLocale(const QDate &date, const QString &format)
{
    const QString text = formatDate(date, format);
    return persianInUse() ? formatCalendarDateTime(text, format) : text;
}

QString toPersianDateIfNeeded(const QString &text, const QString &format)
{
    return persianInUse() ? formatCalendarDateTime(text, format) : text;
}

QString toPersianDateTimeIfNeeded(const QString &text, const QString &format)
{
    return persianInUse() ? toPersianDateTimeText(text, format) : text;
}

QDateTime clampDayShift(const QDateTime &dateTime, qint64 seconds)
{
    if (!dateTime.isValid())
        return QDateTime();
    const QDateTime shifted = dateTime.addSecs(-seconds);
    if (shifted.date() == dateTime.date())
        return shifted;
    QDateTime midnight = dateTime;
    midnight.setTime(QTime(0, 0));
    return midnight;
}

QString toPersianDateTimeText(const QString &text, const QString &format) { return formatCalendarDateTime(text, format); }
