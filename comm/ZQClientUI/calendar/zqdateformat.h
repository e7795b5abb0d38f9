#pragma once

#include "jalalidate.h"

#include <QString>

class QDate;
class QDateTime;
class QTime;

// Dates and times are always written with an English (United States) locale, whatever the interface
// language, and turned to the Persian calendar only when the language in use is Persian.
QString formatDateTime(const QDateTime &dateTime, const QString &format);
QString formatDate(const QDate &date, const QString &format);
QString formatTime(const QTime &time, const QString &format);
QString formatDateTimeLocale(const QDateTime &dateTime, const QString &format);
QString formatDateLocale(const QDate &date, const QString &format);
QString toPersianDateIfNeeded(const QString &text, const QString &format);
QString toPersianDateTimeIfNeeded(const QString &text, const QString &format);
QDateTime clampDayShift(const QDateTime &dateTime, qint64 seconds);

// Gregorian text in the given format rewritten in the Persian calendar (see formatCalendarDateTime).
QString toPersianDateTimeText(const QString &text, const QString &format);

constexpr unsigned int kLanguagePersian = 2097152;

// The language setting asks for Persian, and with it the Persian calendar.
bool isPersianLanguage();
